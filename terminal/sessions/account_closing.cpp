#include "terminal/sessions/account_closing.h"

#include "platform/numbers.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/shell.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_lookups.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/journal_lines.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/shell_ids.h"

namespace marvane {

namespace {

void tellRefusal(Terminal &terminal, const QString &text, qint32 account)
{
    terminal.journalLines().Add(text, account, true);
    ShowMessage(text, DefaultMessageTitle, false);
}

} // namespace

void CloseManagedPosition(Terminal &terminal, qint32 ticket, double amount, qint32 account)
{
    const auto &sessions = terminal.frmMain().Clients().SessionsOf(account);
    if (sessions.empty())
        return;
    const QString ticketText = platform::numberText(ticket);
    const orbiton::CallingResultsEnum code =
        sessions.front()->ClientAPIF().CloseMarketOrder(ticketText, platform::numberText(amount), QString());
    if (code != orbiton::NoPrivilegeResult && code != orbiton::InvalidAmountResult)
        return; // the usual case: nothing to tell, so no text is made
    const QString position = QStringLiteral("Unable to close position #") + ticketText;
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

void DeletePendingForAccount(Terminal &terminal, qint32 account, qint32 orderNumber)
{
    const QString sessionKey = GetSessionKey(terminal, account);
    if (sessionKey.isEmpty())
        return;
    const QString rowKey = QStringLiteral("C") + sessionKey;
    ReportModel &rows = terminal.frmlimitorder().lvwConClients;
    const auto session = terminal.frmMain().Clients().Item(rowKey);
    if (!session || rows.position(rowKey) == 0)
        return;

    if (DockingPane *pane = terminal.mainWindow().shell().GetPane(shellid::EntryOrderPane))
        pane->Select();
    rows.setChecked(rows.position(rowKey), true); // so that the result is written into the row
    const QString type = terminal.state().CancelOrderType;
    const QString orders = platform::numberText(orderNumber);
    const bool slTp = type == QLatin1String("Sell(Manage)") || type == QLatin1String("Buy(Manage)");
    const orbiton::CallingResultsEnum code = slTp ? session->ClientAPIF().DeleteSLTPOrder(orders, QString())
                                                  : session->ClientAPIF().DeleteLimitOrder(orders, QString());
    terminal.frmMain().Result(code, rowKey, account);
    if (const int row = rows.position(rowKey))
        rows.setChecked(row, false);
}

} // namespace marvane
