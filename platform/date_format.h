#pragma once
// Date and time text with the classic format tokens, in the process's fixed settings:
// English month and day names, "/" as the date separator, ":" as the time separator.
//
// Tokens (letter case does not matter):
//   d dd ddd dddd     day, day with two digits, abbreviated and full day name
//   w ww              day of the week (Sunday 1) and week of the year (the week of 1 January is 1)
//   m mm mmm mmmm     month, two-digit month, abbreviated and full month name; m and mm directly
//                     after an hour token (literal characters between them do not count) are minutes
//   q                 quarter
//   y yy yyyy         day of the year, two-digit and four-digit year
//   h hh              hour (00-23, or 1-12 when the format holds an AM/PM token)
//   n nn              minutes
//   s ss              seconds
//   AM/PM am/pm A/P a/p AMPM   morning or afternoon marker
// "/" and ":" stand for the date and time separators; text in double quotes and a character
// after a backslash are literal; every other character stands for itself.

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace platform {

QString formatDateTime(const QDateTime &value, QStringView format);

// English names of months (1-12) and week days (1 Monday - 7 Sunday, as QDate numbers them).
QString monthName(int month, bool abbreviated);
QString dayName(int dayOfWeek, bool abbreviated);

} // namespace platform
