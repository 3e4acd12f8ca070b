/*
 * Reads date and time text. readDateText first tries plainTime on a bare time; otherwise it splits
 * a trailing time off with timeAtEnd and gives the rest to readDate. A time without a date goes on
 * 30 December 1899, and a date without a time gets midnight. readDate tries a numeric form and
 * then two forms with a month name; an invalid date or time gives nullopt.
 */
#include "platform/date_reading.h"

#include "platform/date_format.h"
#include "platform/dates.h"

#include <QRegularExpression>

namespace platform {

namespace {

int monthFromName(const QString &word)
{
    // At least three letters are needed, and the first month whose name begins with the word wins:
    // "Mar" is March, "Ma" matches nothing.
    if (word.size() < 3)
        return 0;
    for (int m = 1; m <= 12; ++m) {
        if (monthName(m, false).startsWith(word, Qt::CaseInsensitive))
            return m;
    }
    return 0;
}

int fullYear(const QString &digits)
{
    const int year = digits.toInt();
    // Only one- and two-digit years are widened; a three-digit year such as 999 is taken as
    // written.
    return digits.size() <= 2 ? widenYear(year) : year;
}

std::optional<QTime> readTime(const QRegularExpressionMatch &m)
{
    int hour = m.captured(u"h").toInt();
    const int minute = m.captured(u"n").toInt();
    const int second = m.captured(u"s").isEmpty() ? 0 : m.captured(u"s").toInt();
    const QString marker = m.captured(u"ampm").toLower();
    if (!marker.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 AM becomes 0 and 12 PM stays 12 (12 % 12 + 12); 3 PM gives 15.
        hour = hour % 12 + (marker.startsWith(u'p') ? 12 : 0);
    }
    const QTime time(hour, minute, second);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

std::optional<QDate> readDate(const QString &text)
{
    // The \2 back-reference requires both separators to be the same, so "1/2-2020" matches no
    // form.
    static const QRegularExpression numeric(QStringLiteral(R"(^(\d{1,4})([/.\-])(\d{1,2})\2(\d{1,4})$)"));
    static const QRegularExpression dayFirst(QStringLiteral(R"(^(\d{1,2})[ \-]+([A-Za-z]{3,9})[ \-,]+(\d{1,4})$)"));
    static const QRegularExpression monthFirst(QStringLiteral(R"(^([A-Za-z]{3,9})[ \-]+(\d{1,2})[ ,\-]+(\d{1,4})$)"));
    int year = 0, month = 0, day = 0;
    if (const auto m = numeric.match(text); m.hasMatch()) {
        // A four-digit first part means year-month-day ("2020-03-05" is 5 March 2020); otherwise
        // day-month-year ("05/03/20" is day 5, month 3).
        if (m.captured(1).size() == 4) {
            year = m.captured(1).toInt();
            month = m.captured(3).toInt();
            day = m.captured(4).toInt();
        } else {
            day = m.captured(1).toInt();
            month = m.captured(3).toInt();
            year = fullYear(m.captured(4));
        }
    } else if (const auto m = dayFirst.match(text); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = monthFromName(m.captured(2));
        year = fullYear(m.captured(3));
    } else if (const auto m = monthFirst.match(text); m.hasMatch()) {
        month = monthFromName(m.captured(1));
        day = m.captured(2).toInt();
        year = fullYear(m.captured(3));
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// A lone "h:m" or "h:m:s" of one or two ASCII digits each, the form of the symbols' trading
// times, read without the general reader's copies and expressions (a login of thousands of
// accounts reads eight per symbol). Anything else, and a time out of range, goes the general way.
std::optional<QTime> plainTime(QStringView text)
{
    int parts[3] = {0, 0, 0};
    int part = 0;
    int digits = 0;
    for (const QChar c : text) {
        // Each part takes at most two digits; a third digit falls to the refusal below.
        if (c >= u'0' && c <= u'9' && digits < 2) {
            parts[part] = parts[part] * 10 + (c.unicode() - u'0');
            ++digits;
        } else if (c == u':' && digits > 0 && part < 2) {
            ++part;
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    // At least one colon and a digit after the last one are needed, so "12" and "12:" go the
    // general way.
    if (part == 0 || digits == 0)
        return std::nullopt;
    const QTime time(parts[0], parts[1], parts[2]);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

} // namespace

std::optional<QDateTime> readDateText(QStringView text)
{
    // plainTime does not trim, so text with surrounding spaces takes the general path.
    if (const auto time = plainTime(text))
        return wallClock(QDate(1899, 12, 30), *time);
    // The time must end the text and follow whitespace or the start; its marker may be one letter
    // ("p") or two ("pm").
    static const QRegularExpression timeAtEnd(QStringLiteral(
        R"((?:^|\s)(?<h>\d{1,2}):(?<n>\d{1,2})(?::(?<s>\d{1,2}))?\s*(?<ampm>[AaPp][Mm]?)?$)"));
    const QString t = text.trimmed().toString();
    if (t.isEmpty())
        return std::nullopt;
    QString datePart = t;
    QTime time(0, 0);
    if (const auto m = timeAtEnd.match(t); m.hasMatch()) {
        const auto read = readTime(m);
        if (!read)
            return std::nullopt;
        time = *read;
        // The date part is whatever comes before the match, trimmed.
        datePart = t.left(m.capturedStart()).trimmed();
        // A time at the very start, such as "3:05 pm", goes on 30 December 1899 like the fast
        // path.
        if (datePart.isEmpty())
            return wallClock(QDate(1899, 12, 30), time);
    }
    const auto date = readDate(datePart);
    if (!date)
        return std::nullopt;
    return wallClock(*date, time);
}

} // namespace platform
