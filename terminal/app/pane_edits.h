#pragma once
// Small edits of the order panes and the market watch that several windows share.

#include <QString>

namespace marvane {

class Terminal;

// Removes the items with exactly that text from the symbol boxes of both order panes.
void RemoveSymbolFromOrderCombos(Terminal &terminal, const QString &symbolName);
// Removes every market-watch row whose symbol no account of the market-order pane sees
// (frmMain::VisibilityFlag(1, ...)), with its items in the order panes' symbol boxes.
void PruneMarketWatch(Terminal &terminal);

} // namespace marvane
