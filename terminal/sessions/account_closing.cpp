/*
 * Closes one position at market for a given account through a trading session that can act for it,
 * and hands the outcome and any refusal to the shared request handling.
 */
#include "terminal/sessions/account_closing.h"

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/request_refusals.h"

namespace marvane {

void CloseManagedPosition(Terminal &terminal, qint32 ticket, double amount, qint32 account)
{
    CClientAPIManagers &sessions = terminal.frmMain().Clients();
    using Refusals = RequestRefusals;
    // The refusal is prepared up front as NotConnected with no words, so the no-session path can
    // report it as it stands.
    Refusals::Refusal refusal{Refusals::Request::ClosePosition, ticket, account, Refusals::Reason::NotConnected, {}};
    // Null when no session both acts for the account and fits the ticket.
    CClientAPIManager *session = sessions.TradingSession(account, CClientAPIManagers::KnowsPosition(ticket));
    if (!session) {
        sessions.Refusals().refuse(refusal);
        return;
    }
    const orbiton::CallingResultsEnum code = session->ClientAPIF().CloseMarketOrder(
        platform::numberText(ticket), platform::numberText(amount), QString());
    // Only these two codes set words, and any other code leaves the refusal's words empty.
    if (code == orbiton::NoPrivilegeResult)
        refusal.words = QStringLiteral("%1 does not have privilege");
    else if (code == orbiton::InvalidAmountResult)
        refusal.words = QStringLiteral("The amount: ") + platform::numberText(amount) + QStringLiteral(" is invalid");
    RequestCalled(sessions, *session, code, refusal);
}

} // namespace marvane
