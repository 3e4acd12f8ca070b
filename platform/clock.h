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

class SystemClock final : public Clock
{
public:
    QDateTime now() const override
    {
        const QDateTime local = QDateTime::currentDateTime();
        return wallClock(local.date(), local.time());
    }
};

} // namespace platform
