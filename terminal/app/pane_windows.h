#pragma once
// Which window each docking pane shows. The main window's attach handler asks here for the
// window of a pane it attaches; the window is created on that first use.

class QWidget;

namespace marvane {

class Terminal;

// The window of the pane with that id; none for an id without a window (the alerts pane).
QWidget *paneWindow(Terminal &terminal, int paneId);

} // namespace marvane
