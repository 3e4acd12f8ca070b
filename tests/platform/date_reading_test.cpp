/*
 * Checks platform::readDateText. Accepted texts must give a value equal to the listed wall-clock
 * QDateTime, and refused texts must give an empty optional.
 */
#include "platform/date_reading.h"
#include "platform/dates.h"

#include <gtest/gtest.h>

namespace {

TEST(DateReading, AcceptedShapes)
{
    struct Case
    {
        const char *text;
        QDateTime expected;
    };
    // Surrounding spaces are ignored, and a two-digit year is widened, 09 to 2009 and 45 to 1945.
    // A text with only a time gets the date 30 December 1899, which is day number 0 in
    // dates_test.cpp.
    const Case cases[] = {
        {"25/12/2008", platform::wallClock(QDate(2008, 12, 25), QTime(0, 0))},
        {"  5-3-09  ", platform::wallClock(QDate(2009, 3, 5), QTime(0, 0))},
        {"5.3.45", platform::wallClock(QDate(1945, 3, 5), QTime(0, 0))},
        {"2008/12/25 14:30", platform::wallClock(QDate(2008, 12, 25), QTime(14, 30))},
        {"25/12/2008 14:30:05", platform::wallClock(QDate(2008, 12, 25), QTime(14, 30, 5))},
        {"25/12/2008 2:30 pm", platform::wallClock(QDate(2008, 12, 25), QTime(14, 30))},
        {"Mar 05  2009", platform::wallClock(QDate(2009, 3, 5), QTime(0, 0))},
        {"5 march 2009", platform::wallClock(QDate(2009, 3, 5), QTime(0, 0))},
        {"14:30", platform::wallClock(QDate(1899, 12, 30), QTime(14, 30))},
        {"12:00 AM", platform::wallClock(QDate(1899, 12, 30), QTime(0, 0))},
        // A lone time in digits, the form of the symbols' trading times.
        {"9:5", platform::wallClock(QDate(1899, 12, 30), QTime(9, 5))},
        {"00:00", platform::wallClock(QDate(1899, 12, 30), QTime(0, 0))},
        {"23:59:59", platform::wallClock(QDate(1899, 12, 30), QTime(23, 59, 59))},
        {"1:2:3", platform::wallClock(QDate(1899, 12, 30), QTime(1, 2, 3))},
        {" 08:15 ", platform::wallClock(QDate(1899, 12, 30), QTime(8, 15))},
    };
    for (const auto &c : cases) {
        // The text is built with fromLatin1, so the case strings must stay Latin-1.
        const auto read = platform::readDateText(QString::fromLatin1(c.text));
        // ASSERT rather than EXPECT, because the next line dereferences the optional and needs a
        // value.
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(*read, c.expected) << c.text;
    }
}

TEST(DateReading, RefusedTexts)
{
    // These texts are refused for several reasons: a day or month out of range, a missing year,
    // hour 24, 13 with pm, an unknown month name, trailing characters, a thousands comma, and time
    // parts that are empty, three digits long or more than three in number.
    for (const char *text : {"", "   ", "abc", "5", "2.5", "31/02/2009", "13/13/2009", "25/12", "25/12/2008 24:00",
                             "25/12/2008 13:00 pm", "Foo 5 2009", "25/12/2008x", "1,234",
                             "24:00", "12:60", "12:00:60", ":30", "12:", "12:30:", "123:00", "12:300", "8:15:07:01",
                             "1:2:3:"}) {
        EXPECT_FALSE(platform::readDateText(QString::fromLatin1(text)).has_value()) << text;
    }
}

} // namespace
