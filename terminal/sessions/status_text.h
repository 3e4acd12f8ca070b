#pragma once
// Writes into a pane of the main window's status bar, found by its identifier. Nothing happens
// while the main window's shell (and with it the status bar) is not built.

#include <QString>

namespace marvane {

class Terminal;

void SetStatusText(Terminal &terminal, int paneId, const QString &text);
// The pane's text; empty when there is no such pane.
QString StatusText(Terminal &terminal, int paneId);

} // namespace marvane
