#pragma once
// A combo box with free text, whose click (an item chosen) and change (text typed, an item set
// by code) run one handler. It completes nothing and inserts nothing, and it finds items
// without regard to letter case.

#include <QComboBox>

#include <functional>

namespace marvane {

class ChoiceBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ChoiceBox(QWidget *parent = nullptr);

    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }

    QString text() const { return currentText(); }
    void setText(const QString &text);
    // The position (from 0) of the item that the text names, -1 when it names none.
    int listIndex() const;
    // Selects an item (-1: none, the text emptied); runs the handler.
    void setListIndex(int index);
    // The position (from 0) of the item with this text in any letter case; -1 when none.
    int findItem(const QString &text) const;

private:
    void changed();
    std::function<void()> m_handler;
};

} // namespace marvane
