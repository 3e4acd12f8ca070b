#pragma once
// Small edits of the order panes and the market watch that several windows share, and the
// combo-box and text-box helpers they use.

#include <QString>
#include <QVariant>

class QComboBox;
class QLineEdit;

namespace marvane {

class Terminal;

// Removes the items with exactly that text from the symbol boxes of both order panes.
void RemoveSymbolFromOrderCombos(Terminal &terminal, const QString &symbolName);
// Empties the Amount cell of every row of the market-order pane's account list.
void ClearDistributionColumn(Terminal &terminal);
// Removes every market-watch row whose symbol no account of the market-order pane sees
// (frmMain::VisibilityFlag(1, ...)), with its items in the order panes' symbol boxes.
void PruneMarketWatch(Terminal &terminal);

// Selects the first item with exactly that text, appending the text as a new item when the box
// has none, and runs the box's selection handler once: the handlers hang on
// QComboBox::activated, which this raises also when the item was already selected.
void SelectComboItem(QComboBox &combo, const QString &text);
// Selects the whole text of the box.
void SelectAllText(QLineEdit &box);

// The value as number text when it is a number (or text that reads as one), else "".
QString NumericText(const QVariant &value);

} // namespace marvane
