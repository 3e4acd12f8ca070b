#pragma once
// Combo-box and text-box helpers that the order panes, the market watch and the accounts windows
// share.

#include <QString>
#include <QVariant>

class QComboBox;
class QLineEdit;

namespace marvane {

// Selects the first item with exactly that text, appending the text as a new item when the box
// has none, and runs the box's selection handler once: the handlers hang on
// QComboBox::activated, which this raises also when the item was already selected.
void SelectComboItem(QComboBox &combo, const QString &text);
// Selects the whole text of the box.
void SelectAllText(QLineEdit &box);

// The value as number text when it is a number (or text that reads as one), else "".
QString NumericText(const QVariant &value);

} // namespace marvane
