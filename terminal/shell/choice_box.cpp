/*
 * Sends every kind of change of an editable combo box to one optional handler: an item activated,
 * text typed, and text or index set by code through setText or setListIndex.
 */
#include "terminal/shell/choice_box.h"

#include <QLineEdit>

namespace marvane {

ChoiceBox::ChoiceBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this] { changed(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { changed(); });
}

void ChoiceBox::setText(const QString &text)
{
    // Unchanged text sets nothing and runs no handler, unlike setListIndex, which runs it in both
    // branches.
    if (text == currentText())
        return;
    setEditText(text);
    changed();
}

int ChoiceBox::listIndex() const
{
    return findItem(currentText());
}

void ChoiceBox::setListIndex(int index)
{
    // An index outside 0..count-1 clears both the selection and the edit text.
    if (index < 0 || index >= count()) {
        setCurrentIndex(-1);
        setEditText(QString());
    } else {
        setCurrentIndex(index);
        setEditText(itemText(index));
    }
    changed();
}

int ChoiceBox::findItem(const QString &text) const
{
    return findText(text, Qt::MatchFixedString); // fixed string: whole text, letter case ignored
}

void ChoiceBox::changed()
{
    if (m_handler)
        m_handler();
}

} // namespace marvane
