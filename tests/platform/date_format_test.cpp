/*
 * Checks that platform::formatDateTime renders a table of format strings for one fixed moment,
 * then midnight, noon and year-edge moments. Each case compares the result with the expected UTF-8
 * text, and a failing case prints its format string.
 */
#include "platform/date_format.h"

#include <gtest/gtest.h>

namespace {

// The format is a UTF-16 literal handed straight to formatDateTime; the expected text is narrow
// and converted with fromUtf8 only when compared.
struct FormatCase
{
    const char16_t *format;
    const char *expected;
};

// Thursday 5 March 2009, 14:07:09.
const QDateTime kMoment(QDate(2009, 3, 5), QTime(14, 7, 9));

TEST(DateFormat, TokensTable)
{
    // For kMoment, "q w ww y" gives 1 5 10 64: quarter 1, Thursday as day 5 counting Sunday as 1,
    // week 10, and day of year 31 + 28 + 5 = 64.
    const FormatCase cases[] = {
        {u"dd-mm-yy", "05-03-09"},
        {u"d/m/yyyy", "5/3/2009"},
        {u"hh:mm:ss", "14:07:09"},                   // mm after an hour is minutes
        {u"dd-mm-yyyy hh-mm-ss", "05-03-2009 14-07-09"}, // literals between do not break that
        {u"DD/MM/YYYY HH:NN:SS", "05/03/2009 14:07:09"}, // letter case does not matter
        {u"mmm dd hh:mm", "Mar 05 14:07"},
        {u"mmm dd  yyyy", "Mar 05  2009"},
        {u"mmmm d, yyyy", "March 5, 2009"},
        {u"ddd dddd", "Thu Thursday"},
        {u"h:n:s", "14:7:9"},
        {u"hh dd mm", "14 05 03"},                   // a token between hour and mm: month again
        {u"hh:mm AM/PM", "02:07 PM"},
        {u"h:nn am/pm", "2:07 pm"},
        {u"h a/p", "2 p"},
        {u"q w ww y", "1 5 10 64"},
        {u"\"dd\" \\d dd", "dd d 05"},               // quoted text and escapes are literal
        {u"yyyymmdd", "20090305"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::formatDateTime(kMoment, c.format), QString::fromUtf8(c.expected))
            << QString::fromUtf16(c.format).toStdString();
}

TEST(DateFormat, MidnightNoonAndYearEdges)
{
    const QDateTime midnight(QDate(2000, 1, 1), QTime(0, 0, 0));
    // Hour 0 shows as 12 with an AM/PM token, but as 00 without one.
    EXPECT_EQ(platform::formatDateTime(midnight, u"hh:nn AM/PM"), QStringLiteral("12:00 AM"));
    EXPECT_EQ(platform::formatDateTime(midnight, u"hh:nn"), QStringLiteral("00:00"));
    // Saturday is day 7 of a Sunday-first week, and 1 January is always in week 1.
    EXPECT_EQ(platform::formatDateTime(midnight, u"w ww"), QStringLiteral("7 1")); // a Saturday
    const QDateTime noon(QDate(1999, 12, 31), QTime(12, 0, 0));
    EXPECT_EQ(platform::formatDateTime(noon, u"h AM/PM yy"), QStringLiteral("12 PM 99"));
    // 2 January 2000 is a Sunday, so it starts week 2: weeks begin on Sunday.
    EXPECT_EQ(platform::formatDateTime(QDateTime(QDate(2000, 1, 2), QTime()), u"ww"), QStringLiteral("2"));
}

} // namespace
