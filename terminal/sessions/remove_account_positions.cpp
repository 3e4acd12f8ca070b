#include "terminal/sessions/remove_account_positions.h"

namespace marvane {

// The position views fill this in with their rows; the callers already call it in their order.
void RemoveAccountPositions(Terminal &, bool, qint32) {}

} // namespace marvane
