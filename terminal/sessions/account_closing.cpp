#include "terminal/sessions/account_closing.h"

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/shell/journal_lines.h"

namespace marvane {

namespace {

void tellRefusal(Terminal &terminal, const QString &text, qint32 account)
{
    terminal.journalLines().Add(text, account, true);
    ShowMessage(text, DefaultMessageTitle, false);
}

} // namespace

void SayAccountNotConnected(Terminal &terminal, const QString &request, qint32 account)
{
    tellRefusal(terminal,
                request + QStringLiteral(", account ") + platform::numberText(account) +
                    QStringLiteral(" is not connected"),
                account);
}

void CloseManagedPosition(Terminal &terminal, qint32 ticket, double amount, qint32 account)
{
    const QString ticketText = platform::numberText(ticket);
    // Made only when there is something to tell: the usual close says nothing.
    const auto unable = [&ticketText] { return QStringLiteral("Unable to close position #") + ticketText; };
    CClientAPIManager *session = terminal.frmMain().Clients().TradingSession(account);
    if (!session) {
        SayAccountNotConnected(terminal, unable(), account);
        return;
    }
    const orbiton::CallingResultsEnum code =
        session->ClientAPIF().CloseMarketOrder(ticketText, platform::numberText(amount), QString());
    if (code != orbiton::NoPrivilegeResult && code != orbiton::InvalidAmountResult)
        return;
    const QString position = unable();
    if (code == orbiton::NoPrivilegeResult)
        tellRefusal(terminal,
                    position + QStringLiteral(", account ") + platform::numberText(account) +
                        QStringLiteral(" does not have privilege"),
                    account);
    else if (code == orbiton::InvalidAmountResult)
        tellRefusal(terminal,
                    position + QStringLiteral(", The amount: ") + platform::numberText(amount) +
                        QStringLiteral(" is invalid"),
                    account);
}

} // namespace marvane
