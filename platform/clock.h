#pragma once
// The local clock, as a seam: tests use a manual clock instead of the system's.

#include "platform/dates.h"

#include <QDate>
#include <QDateTime>

namespace platform {

class Clock
{
public:
    virtual ~Clock() = default;
    // The local date and time as the clock shows them, in no zone (see wallClock), so that
    // they compare with every date-time read or built by the platform.
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

// The local wall clock at instants in milliseconds since the epoch, read in order. The zone's
// offset from UTC is looked up once a second: looking it up checks the zone file again, which
// costs many times the rest of a reading (a journal line is written per fault, up to hundreds a
// price wave), and a zone changes its offset only on a whole second.
class WallClockReading
{
public:
    QDateTime at(qint64 msSinceEpoch);

private:
    qint64 m_second = 0;
    qint64 m_offsetMs = 0;
    bool m_known = false;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return m_reading.at(QDateTime::currentMSecsSinceEpoch()); }

private:
    mutable WallClockReading m_reading;
};

} // namespace platform
