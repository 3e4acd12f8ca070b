/*
 * Checks that dateSerial and dateTimeSerial carry out-of-range months, days and time parts into
 * the neighbouring units and widen two-digit years. Also checks that day numbers convert to and
 * from QDateTime without loss.
 */
#include "platform/dates.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DateSerial, RollsOverAndWidensTwoDigitYears)
{
    // Years 0 to 29 become 20xx and 30 to 99 become 19xx. A month of 25 in 2024 is two years on
    // plus January, giving 1 January 2026.
    const struct { int y, m, d; QDate expected; } cases[] = {
        {2024, 1, 31, {2024, 1, 31}},
        {2024, 13, 1, {2025, 1, 1}},   // month 13 is January of the next year
        {2024, 3, 0, {2024, 2, 29}},   // day 0 is the last day of the month before
        {2023, 3, 0, {2023, 2, 28}},
        {2024, 0, 1, {2023, 12, 1}},
        {2024, -1, 15, {2023, 11, 15}},
        {2024, 1, 32, {2024, 2, 1}},
        {2024, 25, 1, {2026, 1, 1}},
        {5, 6, 7, {2005, 6, 7}}, {29, 1, 1, {2029, 1, 1}}, {30, 1, 1, {1930, 1, 1}}, {99, 12, 31, {1999, 12, 31}},
        {0, 1, 1, {2000, 1, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dateSerial(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
}

TEST(DateSerial, TimeRollsIntoDays)
{
    // Second 60 carries into the minute, then the hour, the day and the year.
    EXPECT_EQ(dateTimeSerial(2024, 12, 31, 23, 59, 60), platform::wallClock(QDate(2025, 1, 1), QTime(0, 0)));
    EXPECT_EQ(dateTimeSerial(2024, 3, 1, -1, 0, 0), platform::wallClock(QDate(2024, 2, 29), QTime(23, 0)));
    // 25 hours and 61 minutes make 26:01, which is 02:01 on the next day.
    EXPECT_EQ(dateTimeSerial(2024, 1, 1, 25, 61, 0), platform::wallClock(QDate(2024, 1, 2), QTime(2, 1)));
}

TEST(DayNumbers, RoundTrip)
{
    EXPECT_DOUBLE_EQ(toDayNumber(platform::wallClock(QDate(1899, 12, 30), QTime(0, 0))), 0);
    // Day numbers count from 30 December 1899, so 1 January 1900 is day 2 and noon adds 0.5.
    EXPECT_DOUBLE_EQ(toDayNumber(platform::wallClock(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    const QDateTime t = platform::wallClock(QDate(2026, 12, 14), QTime(17, 45, 30));
    EXPECT_EQ(fromDayNumber(toDayNumber(t)), t);
}
