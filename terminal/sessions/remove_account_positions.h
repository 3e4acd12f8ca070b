#pragma once
// Takes an account that logs out, or whose account was refused, out of the open-positions and
// net-positions views.

#include <QtGlobal>

namespace marvane {

class Terminal;

// Does nothing when skip is true.
void RemoveAccountPositions(Terminal &terminal, bool skip, qint32 account);

} // namespace marvane
