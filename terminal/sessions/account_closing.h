#pragma once
// Closing and cancelling for one account at a time, for the panes that work across accounts:
// each finds the account's session in the session collection by its account number.

#include "terminal/sessions/remove_account_positions.h"

#include <QtGlobal>

namespace marvane {

class Terminal;

// Closes one open position at market through the account's first session. A refusal for want
// of privilege or for the amount is journalled and shown; other answers say nothing here.
// Nothing at all for an account without a session.
void CloseManagedPosition(Terminal &terminal, qint32 ticket, double amount, qint32 account);

// Cancels one pending order of the account through its session, with the kind of order held
// in CancelOrderType when the operator was asked; the immediate result shows in the account's
// entry-order row. Nothing for an account without a session or without such a row.
void DeletePendingForAccount(Terminal &terminal, qint32 account, qint32 orderNumber);

} // namespace marvane
