#include "platform/clock.h"

namespace platform {

QDateTime SystemClock::now() const
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = ms >= 0 ? ms / 1000 : -((999 - ms) / 1000);
    if (!m_known || second != m_second) {
        m_offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(second * 1000).offsetFromUtc()) * 1000;
        m_second = second;
        m_known = true;
    }
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms + m_offsetMs, Qt::UTC);
    return wallClock(local.date(), local.time());
}

} // namespace platform
