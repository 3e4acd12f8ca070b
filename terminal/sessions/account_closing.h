#pragma once
// Closing for one account at a time, for the panes that work across accounts: the account's
// session is found in the session collection by its account number.

#include "terminal/sessions/remove_account_positions.h"
#include "terminal/sessions/request_refusals.h"

#include <QString>

namespace marvane {

class CClientAPIManager;
class CClientAPIManagers;
class Terminal;

// Closes one open position at market through a session that acts for the account, one that
// knows the position first. Every refusal (by the client API, or for want of such a session,
// when nothing is sent) is journalled under the account and joins the refusals' window.
void CloseManagedPosition(Terminal &terminal, qint32 ticket, double amount, qint32 account);

} // namespace marvane
