/*
 * Conversions for the trading library between variants or text and numbers, dates and hour
 * offsets, with failures raised as platform::Fault. Date text takes one path through the code.
 * FormatGMTDate reads it with ToDateTime, shifts it with ConvertGMTVal by the hours that
 * ClientServerGMTOffset gives, and writes it back through MyFormat using FormatString's pattern
 * for the same code. FormatGMTDate turns any Fault on that path into the unchanged input.
 * ToDateTime finds its delimiters as positions counted from 1 and cuts the parts out with the
 * helpers below. Number text is first normalised by FormatStringAsNumber and then read by
 * StringToNumber2, which NumberToVariant calls with "." and ",".
 */
#include "trading/infrastructure/string_values.h"

#include "platform/date_reading.h"
#include "platform/dates.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/variants.h"
#include "trading/infrastructure/format_keep_separators.h"

#include <cmath>

namespace kestro {

namespace {

// Positions from 1 as the date-text reader counts them; 0 when not found.
qsizetype firstPos(const QString &s, const QString &what) { return s.indexOf(what) + 1; }
qsizetype lastPos(const QString &s, const QString &what) { return s.lastIndexOf(what) + 1; }

// `length` characters of `s` from position `start` (from 1). A delimiter that the text lacks
// shows up as a negative length.
QString piece(const QString &s, qsizetype start, qsizetype length)
{
    // With no date delimiter, a is 0 and before(a) asks for piece(s, 1, -1). With one delimiter
    // only, a equals b and between(a, b) asks for length -1.
    if (length < 0)
        throw platform::Fault(platform::FaultKind::InvalidArgument,
                              QStringLiteral("'%1' lacks a delimiter that its date format needs").arg(s));
    // Converts the 1-based start to the 0-based index that QString::mid expects.
    return s.mid(start - 1, length);
}

qint16 part(const QString &text)
{
    // Only the number at the start of the text counts, rounded into a qint16.
    return platform::roundToInt16(platform::leadingNumber(text));
}

QString twoDigits(double value)
{
    // Pads to two digits, so 5 becomes "05"; rightJustified never shortens longer text.
    return platform::numberText(value).rightJustified(2, u'0');
}

QTime timeOfDay(const QString &text)
{
    const auto read = platform::readDateText(text);
    if (!read)
        throw platform::Fault(platform::FaultKind::TypeMismatch, QStringLiteral("'%1' is not a time").arg(text));
    // Keeps the time of day only; any date in the text is dropped.
    return read->time();
}

} // namespace

bool CStringValues::IsInPeriod(const QString &vTime, const QString &FromTime, const QString &ToTime) const
{
    const QTime t = timeOfDay(vTime);
    // When vTime falls before FromTime, the && stops before ToTime is read, so bad ToTime text
    // raises no fault in that case.
    return timeOfDay(FromTime) <= t && t <= timeOfDay(ToTime);
}

// ---- Numbers

QString CStringValues::NumberToString(const QVariant &Num)
{
    if (platform::isNullOrEmptyText(Num) || !platform::isNumericValue(Num))
        return {};
    // Numeric text goes through a double and numberText, so the result takes numberText's shape
    // rather than the input's.
    if (Num.typeId() == QMetaType::QString)
        return platform::numberText(platform::toDouble(Num.toString()));
    return platform::variantText(Num);
}

QVariant CStringValues::NumberToVariant(const QVariant &Num) const
{
    // Returns Null rather than the 0 that StringToNumber2 would give for the same input.
    if (!platform::isNumericValue(Num))
        return platform::nullVariant();
    // "1,234.5" loses its "," and reads as 1234.5.
    return StringToNumber2(Num, QStringLiteral("."), QStringLiteral(","));
}

double CStringValues::StringToNumber2(const QVariant &Num, const QString &LocalDecimal,
                                      const QString &LocalThousand) const
{
    return platform::leadingNumber(FormatStringAsNumber(Num, LocalDecimal, LocalThousand));
}

QString CStringValues::FormatStringAsNumber(const QVariant &Num, const QString &LocalDecimal,
                                            const QString &LocalThousand) const
{
    if (!platform::isNumericValue(Num))
        return {};
    QString text = platform::variantText(Num);
    // Thousands are removed before the decimal becomes ".", so with decimal "," and thousands ".",
    // "1.234,5" becomes "1234,5" and then "1234.5"; the other order would strip the new point.
    if (!LocalThousand.isEmpty())
        text.remove(LocalThousand);
    // The usual "." needs no replacing: the replace would copy the text (number cells are read
    // back through here for every account at every price).
    if (!LocalDecimal.isEmpty() && LocalDecimal != QLatin1Char('.'))
        text.replace(LocalDecimal, QStringLiteral("."));
    return text;
}

QString CStringValues::ToCurrencyVal(const QVariant &vVal, bool ShowComma) const
{
    if (platform::isNullOrEmptyText(vVal) || !platform::isNumericValue(vVal))
        return {};
    const double value = platform::holdsNumber(vVal) ? vVal.toDouble() : platform::toDouble(vVal.toString());
    return platform::fixedText(value, 2, ShowComma);
}

// ---- Dates

QString CStringValues::MyFormat(const QVariant &vDate, const QString &vFormat) const
{
    switch (vDate.typeId()) {
    case QMetaType::QDateTime: return FormatKeepSeparators(vDate.toDateTime(), vFormat);
    case QMetaType::QDate: return FormatKeepSeparators(platform::wallClock(vDate.toDate()), vFormat);
    // A lone time is placed on 30 December 1899, so any date fields in vFormat print that day.
    case QMetaType::QTime: return FormatKeepSeparators(platform::wallClock(QDate(1899, 12, 30), vDate.toTime()), vFormat);
    case QMetaType::QString:
        if (const auto read = platform::readDateText(vDate.toString()))
            return FormatKeepSeparators(*read, vFormat);
        return vDate.toString();
    default:
        // Numbers are read as day numbers; Null and empty text are only tested after this, and
        // every other kind faults.
        if (platform::holdsNumber(vDate))
            return FormatKeepSeparators(platform::fromDayNumber(vDate.toDouble()), vFormat);
        if (platform::isNullOrEmptyText(vDate))
            return {};
        throw platform::Fault(platform::FaultKind::TypeMismatch,
                              QStringLiteral("a %1 value cannot be formatted as a date")
                                  .arg(QLatin1String(vDate.typeName())));
    }
}

QString CStringValues::FormatGMTDate(const QString &vDate, double ToGMTOffset, double ServerGMTOffset,
                                     GMTConvertTypeEnum ConvertType, const QString &DateDelimiter,
                                     const QString &TimeDelimiter, DateFormatsEnum vDateFormat) const
{
    // Returns empty here because ToDateTime would turn empty text into 1 January 1900.
    if (vDate.isEmpty())
        return {};
    try {
        // A copy is needed because ToDateTime trims its argument in place.
        QString text = vDate;
        const QDateTime read = ToDateTime(text, DateDelimiter, TimeDelimiter, vDateFormat);
        const QDateTime shifted = ConvertGMTVal(read, ToGMTOffset, ServerGMTOffset, ConvertType);
        return MyFormat(shifted, FormatString(vDateFormat, DateDelimiter, TimeDelimiter));
    } catch (const platform::Fault &) {
        return vDate;
    }
}

QDateTime CStringValues::ConvertGMTVal(const QDateTime &vDate, double ToGMTOffset, double ServerGMTOffset,
                                       GMTConvertTypeEnum ConvertType) const
{
    // Wall-clock arithmetic: a daylight-saving change of the local zone must not move the result.
    const double hours = ClientServerGMTOffset(ToGMTOffset, ServerGMTOffset, ConvertType);
    // Anything beyond the representable years is refused before it reaches whole milliseconds.
    constexpr double LongestShiftHours = 10000.0 * 366 * 24;
    // The negated test also refuses NaN, since every comparison with NaN is false. The limit is
    // 87,840,000 hours, about 3.2e14 ms, which fits a long long.
    if (!(std::fabs(hours) <= LongestShiftHours))
        throw platform::Fault(platform::FaultKind::Overflow, QStringLiteral("%1 hours is no time offset").arg(hours));
    const QDateTime shifted =
        platform::wallClock(vDate.date(), vDate.time()).addMSecs(std::llround(hours * 3600000.0));
    if (!shifted.isValid() || shifted.date().year() < 100 || shifted.date().year() > 9999)
        throw platform::Fault(platform::FaultKind::Overflow,
                              QStringLiteral("an offset of %1 hours moves the date beyond the representable years").arg(hours));
    return shifted;
}

double CStringValues::ClientServerGMTOffset(double ToGMTOffset, double ServerGMTOffset,
                                            GMTConvertTypeEnum ConvertType) const
{
    // ServerToClient with ToGMTOffset 2 and ServerGMTOffset -5 gives 7 hours; ClientToServer gives
    // -7.
    return double(ConvertType) * (ToGMTOffset - ServerGMTOffset);
}

QString CStringValues::FormatString(DateFormatsEnum vFormat, const QString &DateDelimiter,
                                    const QString &TimeDelimiter) const
{
    const QString &d = DateDelimiter;
    const QString &t = TimeDelimiter;
    switch (vFormat) {
    case DDspMMspYYYY: return "DD" + d + "MM" + d + "YYYY";
    case DDspMMspYY: return "DD" + d + "MM" + d + "YY";
    case DDspMMspYYYY_HHspNNspSS: return "DD" + d + "MM" + d + "YYYY HH" + t + "NN" + t + "SS";
    case DDspMMspYY_HHspNNspSS: return "DD" + d + "MM" + d + "YY HH" + t + "NN" + t + "SS";
    case YYYYspMMspDD_HHspNNspSS: return "YYYY" + d + "MM" + d + "DD HH" + t + "NN" + t + "SS";
    case YYspMMspDD_HHspNNspSS: return "YY" + d + "MM" + d + "DD HH" + t + "NN" + t + "SS";
    case HHspNN: return "HH" + t + "NN";
    case HHspNNspSS: return "HH" + t + "NN" + t + "SS";
    case DDspMMspYYYY_HHspNN: return "DD" + d + "MM" + d + "YYYY HH" + t + "NN";
    case YYYYspMMspDD_HHspNN: return "YYYY" + d + "MM" + d + "DD HH" + t + "NN";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QDateTime CStringValues::ToDate(QString &str, const QString &DateDelimiter) const
{
    return ToDateTime(str, DateDelimiter, QStringLiteral(":"), DDspMMspYYYY);
}

QDateTime CStringValues::ToDateTime(QString &vDate, const QString &DateDelimiter, const QString &TimeDelimiter,
                                    DateFormatsEnum vDateFormat) const
{
    // Only text that is empty before trimming gets this date. Text of blanks alone is trimmed and
    // then read like any other text.
    if (vDate.isEmpty())
        return platform::wallClock(QDate(1900, 1, 1));
    vDate = vDate.trimmed();
    const QString &s = vDate;
    const qsizetype a = firstPos(s, DateDelimiter), b = lastPos(s, DateDelimiter);
    const qsizetype c = firstPos(s, TimeDelimiter), e = lastPos(s, TimeDelimiter);
    const qsizetype blank = lastPos(s, QStringLiteral(" "));
    // f is the last blank, where the date ends and the time begins, or one past the end. For
    // "05/03/2024 14:30:15", a=3, b=6, c=14, e=17 and f=11. That gives year piece(7,4)="2024",
    // month "03", day "05", hour piece(12,2)="14", minute "30" and second "15".
    const qsizetype f = blank > 0 ? blank : s.size() + 1;
    const auto before = [&s](qsizetype p) { return part(piece(s, 1, p - 1)); };
    const auto between = [&s](qsizetype p, qsizetype q) { return part(piece(s, p + 1, q - p - 1)); };
    // s.mid(p) starts just after the delimiter, because p counts from 1.
    const auto after = [&s](qsizetype p) { return part(s.mid(p)); };

    qint16 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // A time delimiter anywhere in the text counts as a time.
    const bool hasTime = c >= 1;
    switch (vDateFormat) {
    case DDspMMspYYYY:
    case DDspMMspYY:
    case DDspMMspYYYY_HHspNNspSS:
    case DDspMMspYY_HHspNNspSS:
    case DDspMMspYYYY_HHspNN:
        year = between(b, f);
        month = between(a, b);
        day = before(a);
        break;
    case YYYYspMMspDD_HHspNNspSS:
    case YYspMMspDD_HHspNNspSS:
    case YYYYspMMspDD_HHspNN:
        year = before(a);
        month = between(a, b);
        day = between(b, f);
        break;
    case HHspNN:
        hour = before(c);
        minute = after(c);
        break;
    case HHspNNspSS:
        hour = before(c);
        minute = between(c, e);
        second = after(e);
        break;
    }
    // The time-only codes already read their parts above, so they take no part here.
    switch (vDateFormat) {
    case DDspMMspYYYY:
    case DDspMMspYY:
    case DDspMMspYYYY_HHspNNspSS:
    case DDspMMspYY_HHspNNspSS:
    case YYYYspMMspDD_HHspNNspSS:
    case YYspMMspDD_HHspNNspSS:
        if (hasTime) {
            // If the text has a time delimiter but no blank, f lies past c and this piece faults.
            hour = between(f, c);
            minute = between(c, e);
            second = after(e);
        }
        break;
    case DDspMMspYYYY_HHspNN:
    case YYYYspMMspDD_HHspNN:
        if (hasTime) {
            hour = between(f, c);
            minute = after(c);
        }
        break;
    default:
        break;
    }
    // The time-only codes pass 0 for year, month and day.
    return DateTimeSerial(year, month, day, hour, minute, second);
}

// ---- Hour offsets

QString CStringValues::DoubleToTime(double vGMTOffset) const
{
    // Written negated so that NaN is refused too.
    if (!(std::fabs(vGMTOffset) <= 24))
        throw platform::Fault(platform::FaultKind::Overflow,
                              QStringLiteral("%1 hours is no offset within a day").arg(vGMTOffset));
    // Zero is written without a sign.
    if (vGMTOffset == 0)
        return QStringLiteral("00:00");
    // floor turns a negative fraction into a forward one, so -3.25 gives hours -4 and minutes 45,
    // written "-04:45".
    const double hours = std::floor(vGMTOffset);
    const double minutes = std::nearbyint((vGMTOffset - hours) * 60); // halves to even
    return (vGMTOffset >= 0 ? QStringLiteral("+") : QStringLiteral("-")) + twoDigits(std::fabs(hours))
        + QLatin1Char(':') + twoDigits(minutes);
}

double CStringValues::TimeToDouble(const QString &vTime) const
{
    // Only the first ":" splits the text.
    const qsizetype p = vTime.indexOf(u':');
    if (p < 0)
        return 0;
    try {
        const qint16 hours = part(vTime.left(p));
        const qint16 minutes = part(vTime.mid(p + 1));
        // Minutes add to the hours whatever their sign, so hours -4 and minutes 30 give -4 + 0.5 =
        // -3.5, matching what DoubleToTime writes for -3.5.
        return hours + minutes / 60.0;
    } catch (const platform::Fault &) {
        // A Fault from reading either part, such as a value beyond 16 bits, gives 0.
        return 0;
    }
}

} // namespace kestro
