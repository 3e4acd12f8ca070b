#include "platform/dates.h"

#include "platform/fault.h"

#include <cmath>

namespace platform {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kMsecsPerDay = kSecondsPerDay * 1000;
// 1 January 100 and the day after 31 December 9999, as day numbers.
constexpr double kFirstDayNumber = -657434;
constexpr double kEndDayNumber = 2958466;

// Floor division: a negative count of seconds belongs to the days before.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

QDateTime wallClock(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
}

int widenYear(int year)
{
    if (year >= 0 && year < 30)
        return 2000 + year;
    if (year >= 30 && year < 100)
        return 1900 + year;
    return year;
}

QDate dateSerial(int year, int month, int day)
{
    int y = widenYear(year);
    // Months from 1: shift to 0-based, floor-divide for negatives.
    int m0 = month - 1;
    y += (m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12));
    m0 = ((m0 % 12) + 12) % 12;
    return QDate(y, m0 + 1, 1).addDays(qint64(day) - 1);
}

QDateTime dateTimeSerial(int year, int month, int day, int hour, int minute, int second)
{
    // The time of day and the whole days it rolls over are kept apart, so no clock change
    // between midnight and the time can move it.
    const qint64 seconds = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    const qint64 days = floorDiv(seconds, kSecondsPerDay);
    const QDate d = dateSerial(year, month, day).addDays(days);
    return wallClock(d, QTime::fromMSecsSinceStartOfDay(int((seconds - days * kSecondsPerDay) * 1000)));
}

double toDayNumber(const QDateTime &value)
{
    const double days = double(kDayZero.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Negative day numbers keep the time as a positive fraction away from zero.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromDayNumber(double days)
{
    if (!(days >= kFirstDayNumber && days < kEndDayNumber))
        throw Fault(FaultKind::Overflow, QStringLiteral("%1 is no date").arg(days));
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    QDate d = kDayZero.addDays(qint64(whole));
    qint64 msecs = std::llround(fraction * double(kMsecsPerDay));
    // A fraction that rounds up to a whole day is the next midnight.
    if (msecs >= kMsecsPerDay) {
        d = d.addDays(1);
        msecs = 0;
    }
    return wallClock(d, QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

} // namespace platform
