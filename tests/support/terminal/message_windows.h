#pragma once
// The terminal's message windows that are open now (they never block, so a test reads them
// after the call that opened them). The posted events are sent first: a refusal's message waits
// for the end of what the terminal is handling.

#include <QList>
#include <QStringList>

namespace marvane {
class frmMsgBox;
}

namespace testsupport {

// The open message windows, in no fixed order.
QList<marvane::frmMsgBox *> openMessageWindows();

// The texts of the open message windows, in no fixed order.
QStringList openMessages();
// Closes every open message window.
void closeMessages();

} // namespace testsupport
