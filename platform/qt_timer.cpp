/*
 * Runs a QTimer only while enabled with a positive interval, raising tick on each timeout.
 */
#include "platform/qt_timer.h"

namespace platform {

QtTimer::QtTimer()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick.raise(); });
}

void QtTimer::setInterval(int msec)
{
    m_interval = msec;
    if (m_enabled)
        apply();
}

void QtTimer::setEnabled(bool on)
{
    m_enabled = on;
    apply();
}

void QtTimer::apply()
{
    // An interval of zero or below keeps the timer stopped even while enabled.
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

} // namespace platform
