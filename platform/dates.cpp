#include "platform/dates.h"

#include <cmath>

namespace platform {

namespace {
const QDate kDayZero(1899, 12, 30);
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
    // Built from the parts: adding elapsed seconds to a midnight would move the clock time by
    // an hour on the days the local zone changes to or from daylight saving.
    constexpr qint64 SecondsPerDay = 86400;
    const qint64 seconds = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    qint64 days = seconds / SecondsPerDay;
    qint64 rest = seconds % SecondsPerDay;
    if (rest < 0) {
        rest += SecondsPerDay;
        --days;
    }
    const QDate d = dateSerial(year, month, day).addDays(days);
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(rest * 1000)));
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
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    const QDate d = kDayZero.addDays(qint64(whole));
    const int msecs = int(std::llround(fraction * 86400000.0));
    return QDateTime(d, QTime(0, 0)).addMSecs(msecs);
}

} // namespace platform
