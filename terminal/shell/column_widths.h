#pragma once
// Column widths of report lists as comma lists of percentages of the list's width
// ("20,12,67"). The rules work in twips; the list functions convert at the list's resolution.

#include <QList>
#include <QString>

class QTreeView;

namespace marvane {

// The new widths (twips) of a list `listTwips` wide with these current widths. A list of 300
// twips or less keeps them; empty text gives every column listTwips / columns - 50; otherwise
// column i takes the leading number of item i as percent, and the first column without an item
// keeps its width, as do all after it.
QList<double> columnWidthsFor(double listTwips, const QList<double> &current, const QString &widths);
// The widths as percentages of listTwips, joined with ","; empty without columns.
QString columnWidthsText(double listTwips, const QList<double> &columnTwips);

// Sizes the list's columns to `widths`, each at least as wide as its caption and texts need.
// When the columns then come out wider than the list shows, the `yielding` column (none when
// -1) gives back what it holds beyond its own need, so that the list fits its pane.
void ApplyColumnWidths(QTreeView &list, const QString &widths, int yielding = -1);
QString GetColumnWidths(const QTreeView &list);

} // namespace marvane
