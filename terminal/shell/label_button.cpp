/*
 * A label that acts as a button. A left-button release inside its rectangle is a click, entering
 * or moving over it emits hovered, and leaving emits left.
 */
#include "terminal/shell/label_button.h"

#include <QMouseEvent>

namespace marvane {

LabelButton::LabelButton(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // Mouse tracking brings move events without a held button, so hovered fires on every move over
    // the label.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void LabelButton::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Checking where the mouse is released lets the operator cancel a click by dragging off the
    // label before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void LabelButton::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    emit hovered();
}

void LabelButton::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    emit hovered();
}

void LabelButton::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    emit left();
}

} // namespace marvane
