/*
 * Tests CGenerals, whose date formats take their reference time from a shared clock, and its
 * static NVL and Split helpers. The fixture's ManualClock starts at 1 June 2024, 08:00, and set
 * moves it. That lets FormatDateString's choice between a time and a year be tested from both
 * sides of a year boundary.
 */
#include "general/generals.h"

#include "platform/variants.h"
#include "tests/support/manual_clock.h"

#include <gtest/gtest.h>

namespace {

class GeneralsTest : public ::testing::Test
{
protected:
    std::shared_ptr<testsupport::ManualClock> clock =
        std::make_shared<testsupport::ManualClock>(QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
    qdg::CGenerals generals{clock};
};

TEST_F(GeneralsTest, DateShapes)
{
    const QDateTime d(QDate(2009, 3, 5), QTime(14, 7, 9));
    // The order is day, month, two-digit year: 5 March 2009 gives "05-03-09". The file-name forms
    // use a four-digit year and hyphens in place of colons.
    EXPECT_EQ(generals.MonthDayYear(d), QStringLiteral("05-03-09"));
    EXPECT_EQ(generals.HourMinuteSecond(d), QStringLiteral("14:07:09"));
    EXPECT_EQ(generals.MonthDayYearTime(d), QStringLiteral("05-03-09 14:07:09"));
    EXPECT_EQ(generals.YearMonthDateFileName(d), QStringLiteral("05-03-2009"));
    EXPECT_EQ(generals.YearMonthDateTimeFileName(d), QStringLiteral("05-03-2009 14-07-09"));
    // Hours are zero-padded, so midnight gives "00".
    EXPECT_EQ(generals.HourMinuteSecond(QDateTime(QDate(2009, 3, 5), QTime(0, 0, 5))), QStringLiteral("00:00:05"));
}

TEST_F(GeneralsTest, FormatDateStringDependsOnTheClocksYear)
{
    // A date in the clock's year shows the time without seconds, even when it lies after the
    // clock's date. A date in another year shows the year, preceded by two spaces, in place of the
    // time.
    EXPECT_EQ(generals.FormatDateString(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 30))),
              QStringLiteral("Dec 31 23:59"));
    EXPECT_EQ(generals.FormatDateString(QDateTime(QDate(2023, 1, 2), QTime(9, 5))), QStringLiteral("Jan 02  2023"));
    clock->set(QDateTime(QDate(2023, 7, 1), QTime(0, 0)));
    // The same date shows a time once the clock is in 2023.
    EXPECT_EQ(generals.FormatDateString(QDateTime(QDate(2023, 1, 2), QTime(9, 5))), QStringLiteral("Jan 02 09:05"));
}

TEST(Generals, Nvl)
{
    const QVariant x(QStringLiteral("x"));
    // NVL gives the second value when the first is platform's null variant, an invalid QVariant or
    // an empty string. 0 and a single space are kept.
    EXPECT_EQ(qdg::CGenerals::NVL(platform::nullVariant(), x), x);
    EXPECT_EQ(qdg::CGenerals::NVL(QVariant(), x), x);
    EXPECT_EQ(qdg::CGenerals::NVL(QVariant(QString()), x), x);
    EXPECT_EQ(qdg::CGenerals::NVL(QVariant(0), x), QVariant(0));
    EXPECT_EQ(qdg::CGenerals::NVL(QVariant(QStringLiteral(" ")), x), QVariant(QStringLiteral(" ")));
}

TEST(Generals, Split)
{
    QStringList pieces{QStringLiteral("old")};
    // Split replaces what was in pieces, so "old" is gone.
    qdg::CGenerals::Split(QStringLiteral("one,two,three"), pieces, QStringLiteral(","));
    EXPECT_EQ(pieces, (QStringList{"one", "two", "three"}));
    qdg::CGenerals::Split(QStringLiteral(",a,,b,"), pieces, QStringLiteral(","));
    // Empty pieces are kept at both ends and between two separators.
    EXPECT_EQ(pieces, (QStringList{"", "a", "", "b", ""}));
    // An empty input gives one empty piece, not an empty list.
    qdg::CGenerals::Split(QString(), pieces, QStringLiteral(","));
    EXPECT_EQ(pieces, QStringList{QString()});
    // A separator of several characters is matched as a whole.
    qdg::CGenerals::Split(QStringLiteral("a+3!b"), pieces, QStringLiteral("+3!"));
    EXPECT_EQ(pieces, (QStringList{"a", "b"}));
    // An empty separator leaves the whole string as one piece.
    qdg::CGenerals::Split(QStringLiteral("a,b"), pieces, QString());
    EXPECT_EQ(pieces, QStringList{QStringLiteral("a,b")});
}

} // namespace
