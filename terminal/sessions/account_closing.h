#pragma once
// Closing for one account at a time, for the panes that work across accounts: the account's
// session is found in the session collection by its account number.

#include "terminal/sessions/remove_account_positions.h"

#include <QString>

namespace marvane {

class Terminal;

// Closes one open position at market through a session that trades the account. A refusal for
// want of privilege or for the amount is journalled and shown; other answers say nothing here.
// With no session trading the account nothing is sent, and that is journalled and shown.
void CloseManagedPosition(Terminal &terminal, qint32 ticket, double amount, qint32 account);

// A request that found no session trading the account: "<request>, account <n> is not
// connected" in the journal and in a message.
void SayAccountNotConnected(Terminal &terminal, const QString &request, qint32 account);

} // namespace marvane
