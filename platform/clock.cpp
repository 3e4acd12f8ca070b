/*
 * Turns epoch milliseconds into local wall-clock date-times, keeping the zone offset of the last
 * second read.
 */
#include "platform/clock.h"

namespace platform {

QDateTime WallClockReading::at(qint64 msSinceEpoch)
{
    // Floor division, so a negative instant maps to the second that holds it: -1 ms gives
    // -((999+1)/1000) = -1, and -1001 ms gives -2.
    const qint64 second = msSinceEpoch >= 0 ? msSinceEpoch / 1000 : -((999 - msSinceEpoch) / 1000);
    if (!m_known || second != m_second) {
        m_offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(second * 1000).offsetFromUtc()) * 1000;
        m_second = second;
        m_known = true;
    }
    // Shifting by the offset and reading in UTC yields the local date and time fields without a
    // second zone lookup.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msSinceEpoch + m_offsetMs, Qt::UTC);
    return wallClock(local.date(), local.time());
}

} // namespace platform
