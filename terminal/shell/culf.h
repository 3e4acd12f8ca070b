#pragma once
// The hover look of labels used as buttons: lit, a label shows the "on" colour in bold at
// 10 points; unlit, the "off" colour at 8 points without bold.

#include <QColor>

class QLabel;

namespace marvane {

class Culf
{
public:
    QColor DockFormLabelButtonOn() const { return m_on; }
    void setDockFormLabelButtonOn(const QColor &colour) { m_on = colour; }
    QColor DockFormLabelButtonOff() const { return m_off; }
    void setDockFormLabelButtonOff(const QColor &colour) { m_off = colour; }

    void LightONButton(QLabel &label) const;
    void LightOFFButton(QLabel &label) const;

private:
    QColor m_on;
    QColor m_off;
};

} // namespace marvane
