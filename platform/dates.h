#pragma once
// Date construction with roll-over and the process's fixed two-digit-year window
// (00-29 are 20xx, 30-99 are 19xx).
//
// Date-times are wall-clock values free of any zone, as a day number is: the clock text read is
// the clock text printed, also on the days when daylight saving starts or ends (02:30 on a
// spring-forward day exists). Every date-time built here is such a value; build others with
// wallClock, never with the local zone.

#include <QDate>
#include <QDateTime>

namespace platform {

// The date and time as the clock shows them, in no zone.
QDateTime wallClock(const QDate &date, const QTime &time = QTime(0, 0));

// A year below 100 is widened by the two-digit-year window; other years are kept.
int widenYear(int year);

// Month and day out of range roll into the neighbouring unit: month 13 is January of the next
// year, day 0 the last day of the month before.
QDate dateSerial(int year, int month, int day);
// Hours, minutes and seconds roll into the neighbouring units and days the same way.
QDateTime dateTimeSerial(int year, int month, int day, int hour, int minute, int second);

// Date values as day numbers: whole days since 30 December 1899, the time as the fraction.
double toDayNumber(const QDateTime &value);
// An Overflow fault for a number that is no day of the years 100 to 9999 (NaN and infinities
// included).
QDateTime fromDayNumber(double days);

} // namespace platform
