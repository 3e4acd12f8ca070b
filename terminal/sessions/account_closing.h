#pragma once
// Closing for one account at a time, for the panes that work across accounts: the account's
// session is found in the session collection by its account number.

#include "client_api/facade/api_enums.h"
#include "terminal/sessions/remove_account_positions.h"
#include "terminal/sessions/request_refusals.h"

#include <QString>

namespace marvane {

class CClientAPIManager;
class CClientAPIManagers;
class Terminal;

// Closes one open position at market through a session that acts for the account, one that
// knows the position first. Every refusal (by the client API, or for want of such a session,
// when nothing is sent) is journalled under the account and joins the message of what the
// terminal is handling now.
void CloseManagedPosition(Terminal &terminal, qint32 ticket, double amount, qint32 account);

// The client API's immediate answer to a request that went out through `session`: a request
// taken waits for the server's answer (a lost connection tells it as not confirmed); a refused
// one is journalled and joins the message, in `refusal`'s words when it has them, else in the
// words of the code ("account 101: Invalid Ticket").
void RequestCalled(CClientAPIManagers &sessions, CClientAPIManager &session, orbiton::CallingResultsEnum code,
                   RequestRefusals::Refusal refusal);

} // namespace marvane
