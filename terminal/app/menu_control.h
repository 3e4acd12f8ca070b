#pragma once
// The look-up of a command-bar control whose state a caller sets.

#include <QtGlobal>

class QAction;

namespace marvane {

class Terminal;

// The control of command controlId on the main window's command bars: in the context menu
// barId, else in the command bar barId, else in any command bar (sub-menus included); nullptr
// when none. A failure on the way shows its description in the platform's message box and
// answers what was found so far.
QAction *FindMenuControl(Terminal &terminal, qint32 barId, qint32 controlId);

} // namespace marvane
