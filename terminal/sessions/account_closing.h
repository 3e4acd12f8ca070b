#pragma once
// Closing for one account at a time, for the panes that work across accounts: the account's
// session is found in the session collection by its account number.

#include "terminal/sessions/remove_account_positions.h"

#include <QtGlobal>

namespace marvane {

class Terminal;

// Closes one open position at market through the account's first session. A refusal for want
// of privilege or for the amount is journalled and shown; other answers say nothing here.
// Nothing at all for an account without a session.
void CloseManagedPosition(Terminal &terminal, qint32 ticket, double amount, qint32 account);

} // namespace marvane
