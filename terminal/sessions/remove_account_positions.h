#pragma once
// Takes an account that logs out, or whose account was refused, out of the open-positions and
// net-positions views.

#include <QtGlobal>

namespace marvane {

class Terminal;

// Removes the account's Trade rows and takes its net rows out with their own figures, so that
// the totals lose its share; also when no session knows a row's symbol any more. Does nothing
// when skip is true.
void RemoveAccountPositions(Terminal &terminal, bool skip, qint32 account);

} // namespace marvane
