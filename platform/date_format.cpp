/*
 * Renders a date-time by scanning the format once from left to right. Quoted text and backslash
 * escapes are copied, AM/PM tokens are matched first, and any other character starts a run of the
 * same letter in either case, of which the switch consumes part. holdsAmPm pre-scans the whole
 * format, so an hour on either side of the marker is shown on a 12-hour clock. afterHour records
 * whether the previous token was an hour, which turns m and mm into minutes.
 */
#include "platform/date_format.h"

#include <array>

namespace platform {

namespace {

const std::array<const char *, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
const std::array<const char *, 7> kDays = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Pads to at least two digits: 5 gives "05", while 123 stays "123".
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

char16_t lower(QChar c)
{
    return c.toLower().unicode();
}

// Length of the AM/PM token starting at i, or 0.
qsizetype ampmLength(QStringView format, qsizetype i)
{
    for (const QStringView token : {QStringView(u"am/pm"), QStringView(u"ampm"), QStringView(u"a/p")}) {
        if (format.mid(i).startsWith(token, Qt::CaseInsensitive))
            return token.size();
    }
    return 0;
}

bool holdsAmPm(QStringView format)
{
    for (qsizetype i = 0; i < format.size(); ++i) {
        // Quoted text and escaped characters are skipped here, so a quoted "AM/PM" does not switch
        // the hours to 12-hour form.
        if (format[i] == u'"') {
            const qsizetype close = format.indexOf(u'"', i + 1);
            i = close < 0 ? format.size() : close;
        } else if (format[i] == u'\\') {
            ++i;
        } else if (ampmLength(format, i) > 0) {
            return true;
        }
    }
    return false;
}

QString ampmText(QStringView token, bool afternoon)
{
    // Case comes from the token's first letter: "AM/PM" and "Am/pm" give "AM", "am/pm" gives "am",
    // and the four-letter "ampm" gives "AM" in any case.
    const bool upper = token[0].isUpper();
    if (token.size() == 3) { // a/p
        const QString t = afternoon ? QStringLiteral("P") : QStringLiteral("A");
        return upper ? t : t.toLower();
    }
    const QString t = afternoon ? QStringLiteral("PM") : QStringLiteral("AM");
    return upper || token.size() == 4 ? t : t.toLower();
}

int weekdayFromSunday(const QDate &date) // Sunday 1 ... Saturday 7
{
    // QDate numbers Monday 1 to Sunday 7: Sunday gives 7 % 7 + 1 = 1 and Monday 1 % 7 + 1 = 2.
    return date.dayOfWeek() % 7 + 1;
}

int weekOfYear(const QDate &date)
{
    // firstWeekday is the number of days of the Sunday-based week that fall before 1 January. With
    // 1 January on a Tuesday it is 2: 5 January gives (4+2)/7+1 = 1, and Sunday 6 January gives
    // (5+2)/7+1 = 2.
    const int firstWeekday = weekdayFromSunday(QDate(date.year(), 1, 1)) - 1;
    return (date.dayOfYear() - 1 + firstWeekday) / 7 + 1;
}

} // namespace

QString monthName(int month, bool abbreviated)
{
    if (month < 1 || month > 12)
        return {};
    const QString name = QString::fromLatin1(kMonths[size_t(month - 1)]);
    // The abbreviation is the first three letters, e.g. "Sep".
    return abbreviated ? name.left(3) : name;
}

QString dayName(int dayOfWeek, bool abbreviated)
{
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return {};
    const QString name = QString::fromLatin1(kDays[size_t(dayOfWeek - 1)]);
    return abbreviated ? name.left(3) : name;
}

QString formatDateTime(const QDateTime &value, QStringView format)
{
    const QDate date = value.date();
    const QTime time = value.time();
    const bool twelveHour = holdsAmPm(format);
    QString out;
    bool afterHour = false; // m and mm mean minutes right after an hour token
    qsizetype i = 0;
    const qsizetype n = format.size();
    while (i < n) {
        const QChar c = format[i];
        if (c == u'"') {
            const qsizetype close = format.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            // An unclosed quote takes the rest of the format as literal text and ends the scan.
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == u'\\') {
            // A trailing backslash produces nothing.
            if (i + 1 < n)
                out += format[i + 1];
            i += 2;
            continue;
        }
        if (const qsizetype len = ampmLength(format, i)) {
            out += ampmText(format.mid(i, len), time.hour() >= 12);
            afterHour = false;
            i += len;
            continue;
        }
        const char16_t letter = lower(c);
        // The run ignores case, so "Dd" is read as dd.
        qsizetype run = 1;
        while (i + run < n && lower(format[i + run]) == letter)
            ++run;
        qsizetype used = 1;
        bool isHour = false;
        switch (letter) {
        case u'd':
            // A longer run is split: "ddddd" gives the full day name followed by the day number
            // for the fifth d.
            used = qMin<qsizetype>(run, 4);
            if (used == 4)
                out += dayName(date.dayOfWeek(), false);
            else if (used == 3)
                out += dayName(date.dayOfWeek(), true);
            else
                out += used == 2 ? twoDigits(date.day()) : QString::number(date.day());
            break;
        case u'w':
            used = qMin<qsizetype>(run, 2);
            out += QString::number(used == 2 ? weekOfYear(date) : weekdayFromSunday(date));
            break;
        case u'm':
            used = qMin<qsizetype>(run, 4);
            if (used == 4)
                out += monthName(date.month(), false);
            else if (used == 3)
                out += monthName(date.month(), true);
            else if (afterHour)
                out += used == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
            else
                out += used == 2 ? twoDigits(date.month()) : QString::number(date.month());
            break;
        case u'q':
            // Only one q is consumed, so "qq" repeats the quarter; August gives (8-1)/3+1 = 3.
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        case u'y':
            // A run of three is read as yy and then y: "yyy" gives the two-digit year followed by
            // the day of the year.
            used = run >= 4 ? 4 : qMin<qsizetype>(run, 2);
            if (used == 4)
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            else if (used == 2)
                out += twoDigits(date.year() % 100);
            else
                out += QString::number(date.dayOfYear());
            break;
        case u'h': {
            used = qMin<qsizetype>(run, 2);
            int hour = time.hour();
            // On a 12-hour clock hour 0 shows as 12 and hour 13 as 1.
            if (twelveHour)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += used == 2 ? twoDigits(hour) : QString::number(hour);
            isHour = true;
            break;
        }
        case u'n':
            used = qMin<qsizetype>(run, 2);
            out += used == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
            break;
        case u's':
            used = qMin<qsizetype>(run, 2);
            out += used == 2 ? twoDigits(time.second()) : QString::number(time.second());
            break;
        // Letters without a token, and "/" and ":", are copied one character at a time.
        default:
            out += c; // a literal: keeps the hour context
            ++i;
            continue;
        }
        // Every token but a literal sets afterHour afresh, so "hh:mm" gives minutes, while in "hh
        // dd mm" the dd ends the hour context and mm is the month.
        afterHour = isHour;
        i += used;
    }
    return out;
}

} // namespace platform
