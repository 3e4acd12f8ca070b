// Dates on the days when daylight saving starts or ends: every clock time of the day, the
// skipped and the repeated hour included, reads and prints as given, whatever the local zone.

#include "trading/infrastructure/format_keep_separators.h"
#include "trading/infrastructure/string_values.h"

#include "platform/dates.h"
#include <QDateTime>
#include "tests/support/time_zone.h"
#include "tests/trading_infra/test_helpers.h"

using namespace kestro;

TEST(DaylightSavingDays, EveryClockTimeReadsAndPrintsAsGiven)
{
    const struct
    {
        const char *zone;
        QDate springForward;
        QDate fallBack;
    } zones[] = {
        {"Europe/Berlin", QDate(2024, 3, 31), QDate(2024, 10, 27)},    // 02:00-03:00 skipped / repeated
        {"America/New_York", QDate(2024, 3, 10), QDate(2024, 11, 3)}, // 02:00-03:00 skipped, 01:00-02:00 repeated
    };
    // Before, in and after both zones' skipped and repeated hours.
    const QTime times[] = {QTime(0, 30), QTime(1, 30), QTime(2, 0), QTime(2, 30, 15), QTime(3, 0),
                           QTime(3, 30), QTime(12, 0), QTime(23, 59, 59)};
    // The scoped zone makes z.zone local for this pass only. The assertion stops the test if that
    // zone has no shifts, since the checks would then cross no transition.
    for (const auto &z : zones) {
        testsupport::ScopedTimeZone zone(z.zone);
        ASSERT_TRUE(zone.shifts()) << z.zone << " is missing from the zone database";
        for (const QDate &day : {z.springForward, z.fallBack}) {
            for (const QTime &time : times) {
                // The text uses dd/MM/yyyy HH:mm:ss, the shape read and printed below; for example
                // "31/03/2024 02:30:15" falls in Berlin's skipped hour.
                const QString text = day.toString(QStringLiteral("dd/MM/yyyy ")) + time.toString(QStringLiteral("HH:mm:ss"));
                SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(z.zone), text).toStdString());

                const QDateTime built =
                    platform::dateTimeSerial(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second());
                EXPECT_EQ(built.date(), day);
                EXPECT_EQ(built.time(), time);

                // Converting to a day number and back must neither push a skipped-hour time
                // forward nor merge the two passes of a repeated hour.
                const QDateTime roundTrip = platform::fromDayNumber(platform::toDayNumber(built));
                EXPECT_EQ(roundTrip.date(), day);
                EXPECT_EQ(roundTrip.time(), time);

                CStringValues sv;
                QString copy = text;
                // ToDateTime is handed copy, so text stays as written for the comparisons that
                // follow.
                const QDateTime read = sv.ToDateTime(copy, QStringLiteral("/"), QStringLiteral(":"), DDspMMspYYYY_HHspNNspSS);
                EXPECT_EQ(read.date(), day);
                EXPECT_EQ(read.time(), time);

                // FormatKeepSeparators has its own codes, mm for month and nn for minutes, unlike
                // Qt's MM and mm used to build text.
                EXPECT_EQ(FormatKeepSeparators(read, QStringLiteral("dd/mm/yyyy hh:nn:ss")), text);
                EXPECT_EQ(FormatKeepSeparators(built, QStringLiteral("dd/mm/yyyy hh:nn:ss")), text);

                const auto gmt = [&](double client, double server) {
                    return sv.FormatGMTDate(text, client, server, ServerToClient, QStringLiteral("/"),
                                            QStringLiteral(":"), DDspMMspYYYY_HHspNNspSS);
                };
                // Equal client and server offsets leave the text unchanged. Client 3 against
                // server 2 moves it one hour later, and the expected value is worked out in UTC so
                // no local transition affects it; 31/03/2024 23:59:59 becomes 01/04/2024 00:59:59.
                EXPECT_EQ(gmt(2, 2), text);
                const QDateTime hourLater = QDateTime(day, time, Qt::UTC).addSecs(3600);
                EXPECT_EQ(gmt(3, 2), hourLater.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
            }
        }
    }
}
