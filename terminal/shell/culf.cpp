/*
 * Applies the lit or unlit label look by changing the label's own palette text colour, boldness
 * and point size.
 */
#include "terminal/shell/culf.h"

#include <QLabel>

namespace marvane {

namespace {

void paintLabel(QLabel &label, const QColor &colour, bool bold, int pointSize)
{
    // The label's palette and font are read, changed and set back, so their other roles and
    // settings stay as they were.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
    QFont font = label.font();
    font.setBold(bold);
    font.setPointSize(pointSize);
    label.setFont(font);
}

} // namespace

void Culf::LightONButton(QLabel &label) const
{
    paintLabel(label, m_on, true, 10);
}

void Culf::LightOFFButton(QLabel &label) const
{
    paintLabel(label, m_off, false, 8);
}

} // namespace marvane
