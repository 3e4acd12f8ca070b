/*
 * Parses times of day and day/month/year dates from text by scanning it by hand, with one cursor
 * shared by all the helpers. readNumber and skipBlanks move that cursor forward. readTimeAt reads
 * hours[:minutes[:seconds]] and then an optional AM/PM that must end the text. readDateTime treats
 * text with no slash as a time on 30/12/1899; otherwise it reads the date and passes whatever
 * follows to readTimeAt.
 */
#include "trading/model/time_text.h"

#include "platform/dates.h"

namespace kestro {

namespace {

// Reads up to `maxDigits` digits at pos; -1 when there is none.
int readNumber(QStringView text, qsizetype &pos, int maxDigits)
{
    int value = 0, digits = 0;
    while (pos < text.size() && digits < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
        // Each digit's value comes from its code minus '0'; with maxDigits 2, "0930" gives 9 and
        // leaves pos at 2.
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    // The -1 marker lets a read "0" stay distinct from no digits at all.
    return digits ? value : -1;
}

void skipBlanks(QStringView text, qsizetype &pos)
{
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
}

// A time starting at pos, through to the end of the text.
std::optional<QTime> readTimeAt(QStringView text, qsizetype pos)
{
    int hour = readNumber(text, pos, 2);
    if (hour < 0)
        return std::nullopt;
    int minute = 0, second = 0;
    bool hasMinutes = false;
    if (pos < text.size() && text[pos] == u':') {
        ++pos;
        minute = readNumber(text, pos, 2);
        if (minute < 0)
            return std::nullopt;
        hasMinutes = true;
        if (pos < text.size() && text[pos] == u':') {
            ++pos;
            second = readNumber(text, pos, 2);
            if (second < 0)
                return std::nullopt;
        }
    }
    skipBlanks(text, pos);
    const QStringView rest = text.mid(pos);
    const bool am = rest.compare(u"AM", Qt::CaseInsensitive) == 0;
    const bool pm = rest.compare(u"PM", Qt::CaseInsensitive) == 0;
    // What follows the number must be empty or exactly AM/PM in any case, so "9:30 PMX" fails
    // while "9PM" passes.
    if (!rest.isEmpty() && !am && !pm)
        return std::nullopt;
    if (am || pm) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 AM gives 0, 12 PM gives 12 and 9 PM gives 21.
        hour = hour % 12 + (pm ? 12 : 0);
    } else if (!hasMinutes) {
        // "9" alone is rejected, while "9 PM" is accepted above.
        return std::nullopt; // a bare number is no time
    }
    const QTime t(hour, minute, second);
    // Two-digit fields can still be out of range, such as 25:00 or 9:75, and QTime rejects them.
    if (!t.isValid())
        return std::nullopt;
    return t;
}

} // namespace

std::optional<QTime> readTimeOfDay(QStringView text)
{
    // Leading blanks would make readNumber find no hour, so the text is trimmed first.
    text = text.trimmed();
    return readTimeAt(text, 0);
}

std::optional<QDateTime> readDateTime(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A slash anywhere in the text selects the date path.
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0) {
        const auto t = readTimeAt(text, 0);
        if (!t)
            return std::nullopt;
        return QDateTime(QDate(1899, 12, 30), *t);
    }
    qsizetype pos = 0;
    const int day = readNumber(text, pos, 2);
    if (day < 0 || pos >= text.size() || text[pos] != u'/')
        return std::nullopt;
    ++pos;
    const int month = readNumber(text, pos, 2);
    if (month < 0 || pos >= text.size() || text[pos] != u'/')
        return std::nullopt;
    ++pos;
    const qsizetype yearStart = pos;
    const int year = readNumber(text, pos, 4);
    // The year must have 2 or 4 digits, so "5" and "202" are rejected.
    if (year < 0 || (pos - yearStart != 2 && pos - yearStart != 4))
        return std::nullopt;
    const QDate date(platform::widenYear(year), month, day);
    // Impossible dates such as 31/02 fail here.
    if (!date.isValid())
        return std::nullopt;
    skipBlanks(text, pos);
    // A date with nothing after it means midnight.
    if (pos == text.size())
        return QDateTime(date, QTime(0, 0));
    const auto t = readTimeAt(text, pos);
    if (!t)
        return std::nullopt;
    return QDateTime(date, *t);
}

} // namespace kestro
