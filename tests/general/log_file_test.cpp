/*
 * Checks that CLogFile writes each due entry as one line, stamped from an injected clock as
 * dd-MM-yy HH:mm:ss, followed by " : ", the text and CR LF. An entry is due when logging is
 * enabled and its level is at most the set level. AddEntry returns whether the entry was due, not
 * whether it was written. The fixture shares one ManualClock with the log, so moving the clock
 * between calls changes the next stamp.
 */
#include "general/log_file.h"

#include "tests/support/manual_clock.h"
#include "tests/support/temp_data_folder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class LogFileTest : public ::testing::Test
{
protected:
    LogFileTest() { log.setFileName(QStringLiteral("trades.log")); }

    // Declared first, so the temporary folder is built before the log and destroyed after it.
    testsupport::TempDataFolder home;
    // Shared with the log, so the test's set() calls move the time it stamps with; the start, 7
    // March 2024 at 14:05:00, appears as 07-03-24 14:05:00.
    std::shared_ptr<testsupport::ManualClock> clock =
        std::make_shared<testsupport::ManualClock>(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 0)));
    qdg::CLogFile log{clock};
};

TEST_F(LogFileTest, OneStampedLinePerEntryInCallOrder)
{
    EXPECT_TRUE(log.AddEntry(QStringLiteral("Started"), 1));
    // The clock may move backwards, and the stamp simply follows it.
    clock->set(QDateTime(QDate(2024, 3, 7), QTime(9, 0, 1)));
    // An empty text still makes a line holding only the stamp and " : ".
    EXPECT_TRUE(log.AddEntry(QString(), 1));
    EXPECT_EQ(home.read(QStringLiteral("trades.log")), QByteArray("07-03-24 14:05:00 : Started\r\n"
                                                                  "07-03-24 09:00:01 : \r\n"));
    // the file is closed after each entry: it can be removed and is created again
    ASSERT_TRUE(QFile::remove(home.filePath(QStringLiteral("trades.log"))));
    EXPECT_TRUE(log.AddEntry(QStringLiteral("again"), 1));
    EXPECT_EQ(home.read(QStringLiteral("trades.log")), QByteArray("07-03-24 09:00:01 : again\r\n"));
}

TEST_F(LogFileTest, LevelAndEnableFlag)
{
    EXPECT_EQ(log.LogLevel(), 1);
    EXPECT_TRUE(log.LogEnabled());
    // Level 1 is the default, so an entry at 2 is refused, while 0 and negative levels lie below
    // it and are written.
    EXPECT_FALSE(log.AddEntry(QStringLiteral("two"), 2));
    EXPECT_TRUE(log.AddEntry(QStringLiteral("one"), 1));
    EXPECT_TRUE(log.AddEntry(QStringLiteral("zero"), 0));
    EXPECT_TRUE(log.AddEntry(QStringLiteral("minus"), -3));
    log.setLogEnabled(false);
    // With logging off even level 0 is refused, and a refused entry leaves no line.
    EXPECT_FALSE(log.AddEntry(QStringLiteral("off"), 0));
    log.setLogEnabled(true);
    log.setLogLevel(2);
    EXPECT_TRUE(log.AddEntry(QStringLiteral("two again"), 2));
    EXPECT_EQ(home.read(QStringLiteral("trades.log")), QByteArray("07-03-24 14:05:00 : one\r\n"
                                                                  "07-03-24 14:05:00 : zero\r\n"
                                                                  "07-03-24 14:05:00 : minus\r\n"
                                                                  "07-03-24 14:05:00 : two again\r\n"));
}

TEST_F(LogFileTest, UnwritableFileIsSilentAndStillDue)
{
    // An empty name, a path through missing folders and a name that is a folder all still count as
    // due; nothing is written and no folder is created.
    log.setFileName(QString());
    EXPECT_TRUE(log.AddEntry(QStringLiteral("nowhere"), 1));
    log.setFileName(QStringLiteral("missing/folder/x.log"));
    EXPECT_TRUE(log.AddEntry(QStringLiteral("nowhere"), 1));
    home.write(QStringLiteral("dir/keep"), "");
    log.setFileName(QStringLiteral("dir"));
    EXPECT_TRUE(log.AddEntry(QStringLiteral("a folder"), 1));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("missing"))));
}

} // namespace
