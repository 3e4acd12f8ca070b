// Dates built from their parts keep the clock time they were given on the days a zone with
// daylight saving changes its clocks.

#include "platform/clock.h"
#include "platform/dates.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Puts the process in a zone for the test's life; the old zone comes back afterwards.
class ZoneScope
{
public:
    explicit ZoneScope(const char *zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

bool zoneShifts()
{
    const QDateTime january(QDate(2015, 1, 15), QTime(12, 0));
    const QDateTime july(QDate(2015, 7, 15), QTime(12, 0));
    return january.offsetFromUtc() != july.offsetFromUtc();
}

TEST(DateTimeSerial, ClockTimeOnDaylightSavingDays)
{
    const ZoneScope zone("Europe/London");
    if (!zoneShifts())
        GTEST_SKIP() << "no zone database: Europe/London does not shift";
    const struct
    {
        int day, month, hour, minute, second;
        QDateTime expected;
    } rows[] = {
        {29, 3, 14, 7, 9, {QDate(2015, 3, 29), QTime(14, 7, 9)}},  // clocks went forward at 01:00
        {25, 10, 14, 7, 9, {QDate(2015, 10, 25), QTime(14, 7, 9)}}, // clocks went back at 02:00
        {25, 10, 23, 59, 59, {QDate(2015, 10, 25), QTime(23, 59, 59)}},
        {28, 3, 27, 0, 0, {QDate(2015, 3, 29), QTime(3, 0)}}, // rolls into the next day
        {29, 3, 0, 0, -1, {QDate(2015, 3, 28), QTime(23, 59, 59)}}, // and back into the day before
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.day << "/" << r.month << " " << r.hour << ":" << r.minute);
        const QDateTime built = platform::dateTimeSerial(2015, r.month, r.day, r.hour, r.minute, r.second);
        EXPECT_EQ(built.date(), r.expected.date());
        EXPECT_EQ(built.time(), r.expected.time());
    }
}

// The system clock reads the zone's wall clock, in zones of whole and quarter hours, with or
// without daylight saving, read again and again within a second and on into the next one.
TEST(SystemClockReading, ShowsTheLocalWallClock)
{
    for (const char *name : {"UTC", "Europe/Berlin", "Asia/Kathmandu"}) {
        SCOPED_TRACE(name);
        const ZoneScope zone(name);
        const platform::SystemClock clock;
        const QTime first = clock.now().time();
        bool nextSecond = false;
        for (int reading = 0; reading < 2000 || !nextSecond; ++reading) {
            const QDateTime before = QDateTime::currentDateTime();
            const QDateTime now = clock.now();
            const QDateTime after = QDateTime::currentDateTime();
            const QDateTime shown(now.date(), now.time());
            ASSERT_LE(QDateTime(before.date(), before.time()), shown) << reading;
            ASSERT_LE(shown, QDateTime(after.date(), after.time())) << reading;
            nextSecond = nextSecond || now.time().second() != first.second();
        }
    }
}

// Read in order across the instants a zone changes its clocks, the wall clock jumps at the
// change, not a second or more after it.
TEST(SystemClockReading, FollowsTheZonesChangeAtOnce)
{
    const ZoneScope zone("Europe/Berlin");
    if (!zoneShifts())
        GTEST_SKIP() << "no zone database: Europe/Berlin does not shift";
    const auto utc = [](int month, int day, int hour) {
        return QDateTime(QDate(2026, month, day), QTime(hour, 0), Qt::UTC).toMSecsSinceEpoch();
    };
    const struct
    {
        qint64 ms;
        QTime shown;
    } readings[] = {
        {utc(3, 29, 1) - 1000, QTime(1, 59, 59)},       // clocks go forward at 01:00 UTC
        {utc(3, 29, 1) - 1, QTime(1, 59, 59, 999)},
        {utc(3, 29, 1), QTime(3, 0)},
        {utc(3, 29, 1) + 500, QTime(3, 0, 0, 500)},
        {utc(10, 25, 1) - 1, QTime(2, 59, 59, 999)}, // and back at 01:00 UTC
        {utc(10, 25, 1), QTime(2, 0)},
        {utc(10, 25, 1) + 999, QTime(2, 0, 0, 999)},
    };
    platform::WallClockReading reading;
    for (const auto &r : readings) {
        const QDateTime shown = reading.at(r.ms);
        EXPECT_EQ(shown.time(), r.shown) << r.ms;
    }
}

} // namespace
