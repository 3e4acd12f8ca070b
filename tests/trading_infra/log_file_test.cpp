// The trading library's log writes the general library's line shape and can be released.

#include "trading/infrastructure/log_file.h"

#include "tests/support/manual_clock.h"
#include "tests/support/temp_data_folder.h"

#include "test_helpers.h"

#include <QDateTime>

using namespace kestro;

// Checks the trading log against a manual clock fixed at 14:05:00 on 7 March 2024, so the stamped
// line is known exactly.
TEST(TradingLogFile, WritesStampedLinesAndReleases)
{
    testsupport::TempDataFolder folder;
    auto clock = std::make_shared<testsupport::ManualClock>(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 0)));
    auto log = std::make_shared<CLogFile>(clock);
    log->setFileName(QStringLiteral("trading.log"));
    EXPECT_TRUE(log->AddEntry(QStringLiteral("Started"), 1));
    // An entry at level 2 is above the log's level. It is not written, and AddEntry returns false.
    EXPECT_FALSE(log->AddEntry(QStringLiteral("too detailed"), 2));
    // The stamp is day-month-two-digit-year and time, then " : ", the text and CR LF.
    EXPECT_EQ(folder.read(QStringLiteral("trading.log")), QByteArray("07-03-24 14:05:00 : Started\r\n"));
    // SafeRelease takes the shared pointer by reference and leaves it empty.
    SafeRelease(log);
    EXPECT_FALSE(log);
}
