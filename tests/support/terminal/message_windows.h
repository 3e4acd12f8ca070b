#pragma once
// The terminal's message windows that are open now (they never block, so a test reads them
// after the call that opened them).

#include <QStringList>

namespace testsupport {

// The texts of the open message windows, in no fixed order.
QStringList openMessages();
// Closes every open message window.
void closeMessages();

} // namespace testsupport
