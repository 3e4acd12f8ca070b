/*
 * Converts values to and from text for the message objects: separator lists (membership, first
 * value, nth element), numbers, currency, booleans, and dates from variants or from delimited
 * text. It also holds a character translation, which Code and DeCode run with two substitution
 * alphabets in opposite roles. Positions taken or returned count from 1, and 0 marks a miss, as
 * firstPosition and inString show. The date readers cut text at those positions through the piece
 * helpers.
 */
#include "general/string_values.h"

#include "general/substitution_alphabets.h"
#include "platform/date_format.h"
#include "platform/date_reading.h"
#include "platform/dates.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/variants.h"

namespace qdg {

namespace {

using platform::Fault;
using platform::FaultKind;

// Pieces of a date text by 1-based positions; a negative length is a caller's mistake in the
// text's shape (a delimiter missing or out of order).
QString leftPiece(const QString &text, qsizetype count)
{
    // A missing delimiter reaches here as count -1, since firstPosition gives 0 and the caller
    // passes a - 1.
    if (count < 0)
        throw Fault(FaultKind::InvalidArgument, QStringLiteral("'%1' lacks a delimiter").arg(text));
    return text.left(count);
}

QString midPiece(const QString &text, qsizetype start, qsizetype count)
{
    if (count < 0)
        throw Fault(FaultKind::InvalidArgument, QStringLiteral("'%1' lacks a delimiter").arg(text));
    return text.mid(start - 1, count);
}

// Never throws: a start past the end gives an empty piece.
QString restPiece(const QString &text, qsizetype start)
{
    return text.mid(start - 1);
}

qint16 datePart(const QString &piece)
{
    return platform::roundToInt16(platform::leadingNumber(piece));
}

void requireDelimiter(const QString &delimiter)
{
    if (delimiter.isEmpty())
        throw Fault(FaultKind::InvalidArgument, QStringLiteral("a date or time delimiter is empty"));
}

// A 1-based position, or 0 when absent (indexOf's -1 plus 1).
qsizetype firstPosition(const QString &text, const QString &what) { return text.indexOf(what) + 1; }
qsizetype lastPosition(const QString &text, const QString &what) { return text.lastIndexOf(what) + 1; }

} // namespace

bool CStringValues::equal_one_of(const QString &Item, const QString &v_array, const QString &seperator) const
{
    if (seperator.isEmpty())
        return v_array == Item;
    QString rest = v_array;
    bool found = false;
    // Pieces are compared case-sensitively. With "a,b,c" and Item "b", piece "a" misses, rest
    // becomes "b,c", and then piece "b" matches.
    while (!found && rest.contains(seperator, Qt::CaseInsensitive)) {
        const qsizetype p = rest.indexOf(seperator);
        if (p < 0)
            break; // only a case-insensitive match: no piece ends here
        found = rest.left(p) == Item;
        rest = rest.mid(p + 1);
    }
    return found || rest == Item;
}

QString CStringValues::get_first_val(QString v_array, QString &remain_values, const QString &seperator) const
{
    // The separator is matched case-insensitively. "3,7" gives "3" with "7" remaining; text
    // without a separator is returned whole with nothing remaining.
    const qsizetype p = seperator.isEmpty() ? -1 : v_array.indexOf(seperator, 0, Qt::CaseInsensitive);
    if (p < 0) {
        remain_values.clear();
        return v_array;
    }
    remain_values = v_array.mid(p + seperator.size());
    return v_array.left(p);
}

QString CStringValues::get_element(const QString &v_array, qint16 v_element, const QString &seperator) const
{
    const QString missing = QStringLiteral("-1");
    if (v_element < 1)
        return missing;
    qsizetype start = 0;
    // For element 2 of "a,b,c", the first "," is at position 2, which as a 0-based start points at
    // "b". The second is at 4, so the end index is 3 and one character, "b", is taken. Element 4
    // finds no third separator and gives "-1".
    if (v_element > 1) {
        const qint32 hit = inString(v_array, seperator, 1, qint16(v_element - 1)).toInt();
        if (hit == 0)
            return missing;
        start = hit; // one character after the separator's first character
    }
    const qint32 endHit = inString(v_array, seperator, 1, v_element).toInt();
    const qsizetype end = endHit == 0 ? v_array.size() : endHit - 1;
    return v_array.mid(start, end - start);
}

QString CStringValues::NumberToString(const QVariant &Num) const
{
    if (platform::isNullOrEmptyText(Num) || !platform::isNumericValue(Num))
        return {};
    return platform::numberText(platform::leadingNumberOf(Num));
}

QVariant CStringValues::NumberToVariant(const QVariant &Num) const
{
    if (!platform::isNumericValue(Num))
        return platform::nullVariant();
    return StringToNumber(Num);
}

double CStringValues::StringToNumber(const QVariant &Num) const
{
    if (!platform::isNumericValue(Num))
        return 0.0;
    // This way the text "1,234" reaches leadingNumber as "1234".
    return platform::leadingNumber(platform::variantText(Num).remove(u','));
}

QString CStringValues::BooleanToString(bool vBool) const
{
    return vBool ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

QString CStringValues::ToCurrencyVal(const QVariant &vVal, bool ShowComma) const
{
    if (platform::isNullOrEmptyText(vVal) || !platform::isNumericValue(vVal))
        return {};
    return platform::fixedText(platform::leadingNumberOf(vVal), 2, ShowComma);
}

QString CStringValues::DateToString(const QVariant &vDate, const QString &vFormat) const
{
    if (platform::isNullOrEmptyText(vDate))
        return {};
    QDateTime value;
    // A time alone is paired with the date 30 December 1899.
    if (vDate.typeId() == QMetaType::QTime) {
        value = platform::wallClock(QDate(1899, 12, 30), vDate.toTime());
    } else if (vDate.typeId() == QMetaType::QDate) {
        value = platform::wallClock(vDate.toDate());
    } else if (platform::holdsDate(vDate)) {
        value = vDate.toDateTime();
    } else if (vDate.typeId() == QMetaType::QString) {
        const auto read = platform::readDateText(vDate.toString());
        if (!read)
            return {};
        value = *read;
    } else {
        return {};
    }
    return platform::formatDateTime(value, vFormat);
}

QVariant CStringValues::inString(const QString &String1, const QString &String2, qint32 Start,
                                 qint16 Occurrence) const
{
    Q_UNUSED(Start); // kept for callers; the search always begins at the first character
    if (Occurrence < 1)
        return qint32(0);
    qsizetype pos = -1;
    // Each search starts one past the previous match, so overlapping matches count: in "aaa",
    // occurrence 2 of "aa" is at position 2.
    for (int k = 0; k < Occurrence; ++k) {
        pos = String1.indexOf(String2, pos + 1, Qt::CaseInsensitive);
        if (pos < 0)
            return qint32(0);
    }
    return qint32(pos + 1);
}

QDateTime CStringValues::ToDate(QString &str, const QString &DateDelimiter) const
{
    requireDelimiter(DateDelimiter);
    // Trims the caller's string in place. "25/12/2023" with "/" gives a = 3 and b = 6: day "25",
    // month from 4 for 2, year from 7. With one delimiter, a equals b and the month length is
    // negative, which throws.
    str = str.trimmed();
    const qsizetype len = DateDelimiter.size();
    const qsizetype a = firstPosition(str, DateDelimiter);
    const qsizetype b = lastPosition(str, DateDelimiter);
    const qint16 day = datePart(leftPiece(str, a - 1));
    const qint16 month = datePart(midPiece(str, a + len, b - a - len));
    const qint16 year = datePart(restPiece(str, b + len));
    return platform::wallClock(platform::dateSerial(year, month, day));
}

QDateTime CStringValues::ToDateTime(QString &str, const QString &DateDelimiter, const QString &TimeDelimiter) const
{
    // Empty text gives 1 January 1900, before the delimiters are checked.
    if (str.isEmpty())
        return platform::wallClock(QDate(1900, 1, 1));
    requireDelimiter(DateDelimiter);
    requireDelimiter(TimeDelimiter);
    str = str.trimmed();
    const qsizetype dl = DateDelimiter.size();
    const qsizetype tl = TimeDelimiter.size();
    const qsizetype a = firstPosition(str, DateDelimiter);
    const qsizetype b = lastPosition(str, DateDelimiter);
    const qsizetype c = firstPosition(str, TimeDelimiter);
    const qsizetype e = lastPosition(str, TimeDelimiter);
    // The time must follow the last space. "25/12/2023 14:30:05" gives a = 3, b = 6, f = 11, c =
    // 14, e = 17: year from 7 for 4, hour from 12 for 2, minute from 15 for 2, and second from 18.
    const qsizetype f = lastPosition(str, QStringLiteral(" "));
    const qint16 day = datePart(leftPiece(str, a - 1));
    const qint16 month = datePart(midPiece(str, a + dl, b - a - dl));
    const qint16 year = datePart(midPiece(str, b + dl, f - b - dl));
    const qint16 hour = datePart(midPiece(str, f + 1, c - f - 1));
    const qint16 minute = datePart(midPiece(str, c + tl, e - c - tl));
    const qint16 second = datePart(restPiece(str, e + tl));
    return DateTimeSerial(year, month, day, hour, minute, second);
}

QDateTime CStringValues::DateTimeSerial(qint16 Year, qint16 Month, qint16 Day, qint16 Hour, qint16 Minute,
                                        qint16 Second) const
{
    return platform::dateTimeSerial(Year, Month, Day, Hour, Minute, Second);
}

QString CStringValues::Translate(QString str, const QString &CharsToReplace, const QString &ReplacedWith) const
{
    QString result = str;
    for (qsizetype i = 0; i < str.size(); ++i) {
        for (qsizetype j = 0; j < CharsToReplace.size(); ++j) {
            if (CharsToReplace[j] != str[i])
                continue;
            // Searches the result for str[i] from i, so Translate("ab", "ab", "ba") turns "ab"
            // into "bb" at i = 0 and then "ba" at i = 1. A character with no counterpart in
            // ReplacedWith is removed, which moves later characters left.
            const qsizetype at = result.indexOf(str[i], i);
            if (at >= 0)
                result.replace(at, 1, ReplacedWith.mid(j, 1));
        }
    }
    return result;
}

QString CStringValues::Char(const QString &str, qint32 Loc) const
{
    // Positions below 1 throw; one past the end gives empty text.
    if (Loc < 1)
        throw Fault(FaultKind::InvalidArgument, QStringLiteral("character position %1 is below 1").arg(Loc));
    return str.mid(Loc - 1, 1);
}

QString CStringValues::Code(const QString &str) const
{
    const SubstitutionAlphabets alphabets = substitutionAlphabets();
    return Translate(str, alphabets.plain, alphabets.permuted);
}

QString CStringValues::DeCode(const QString &str) const
{
    const SubstitutionAlphabets alphabets = substitutionAlphabets();
    return Translate(str, alphabets.permuted, alphabets.plain);
}

} // namespace qdg
