#pragma once
// A label used as a button: it reports clicks and the mouse moving over it.

#include <QLabel>

namespace marvane {

class LabelButton : public QLabel
{
    Q_OBJECT

public:
    explicit LabelButton(const QString &text = {}, QWidget *parent = nullptr);

signals:
    void clicked();
    // The mouse moves over the label (the panes light the label up on it).
    void hovered();
    void left();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

} // namespace marvane
