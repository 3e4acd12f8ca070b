#pragma once
// The trading library's conversions: the general library's toolbox plus server/client time-zone
// shifts, a table of date-format codes for reading and writing date-time text, numbers typed
// with explicit decimal and thousands separators, and hour offsets as signed "hh:mm" text.
// Members that behave as in the general library are taken from it; Code/DeCode use its alphabets.

#include "general/string_values.h"
#include "trading/infrastructure/safe_object.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kestro {

enum DateFormatsEnum : qint32 {
    DDspMMspYYYY = 0,
    DDspMMspYY = 1,
    DDspMMspYYYY_HHspNNspSS = 2,
    DDspMMspYY_HHspNNspSS = 3,
    YYYYspMMspDD_HHspNNspSS = 4,
    YYspMMspDD_HHspNNspSS = 5,
    HHspNN = 6,
    HHspNNspSS = 7,
    DDspMMspYYYY_HHspNN = 8,
    YYYYspMMspDD_HHspNN = 9,
};

enum GMTConvertTypeEnum : qint32 {
    ServerToClient = 1,
    ClientToServer = -1,
};

class CStringValues : public ISafeObject, private qdg::CStringValues
{
public:
    // True when the time of day of vTime lies between those of FromTime and ToTime, both
    // included; a period crossing midnight holds no time. TypeMismatch for text that is no time.
    bool IsInPeriod(const QString &vTime, const QString &FromTime, const QString &ToTime) const;

    using qdg::CStringValues::equal_one_of;
    using qdg::CStringValues::get_first_val;
    using qdg::CStringValues::get_element;

    // Number text of Num itself (no leading-number reading in between); empty text for Null,
    // empty text or anything not numeric.
    static QString NumberToString(const QVariant &Num);
    // StringToNumber2(Num, ".", ",") as a double when Num is numeric, else Null.
    QVariant NumberToVariant(const QVariant &Num) const;
    // The leading number of FormatStringAsNumber's text; 0 for text that is not numeric.
    double StringToNumber2(const QVariant &Num, const QString &LocalDecimal, const QString &LocalThousand) const;
    // Num's text with every LocalThousand removed and every LocalDecimal turned into ".";
    // empty text when Num is not numeric.
    QString FormatStringAsNumber(const QVariant &Num, const QString &LocalDecimal,
                                 const QString &LocalThousand) const;

    using qdg::CStringValues::BooleanToString;
    // vDate (a date, or text that reads as one) formatted with "/" and ":" literal; empty text
    // for Null, empty text or anything else.
    using qdg::CStringValues::DateToString;
    // vDate formatted with "/" and ":" literal. Text that reads as no date comes back unchanged;
    // a value of another kind raises TypeMismatch.
    QString MyFormat(const QVariant &vDate, const QString &vFormat) const;
    using qdg::CStringValues::inString;
    // Two decimals of vVal itself, grouped by "," when ShowComma; empty text for Null, empty
    // text or anything not numeric.
    QString ToCurrencyVal(const QVariant &vVal, bool ShowComma) const;

    // vDate read with the given delimiters and format code, shifted by the offset between client
    // and server, and written back in the same shape. Empty text stays empty; text that does not
    // read comes back unchanged.
    QString FormatGMTDate(const QString &vDate, double ToGMTOffset, double ServerGMTOffset,
                          GMTConvertTypeEnum ConvertType, const QString &DateDelimiter,
                          const QString &TimeDelimiter, DateFormatsEnum vDateFormat) const;
    // vDate shifted by ClientServerGMTOffset hours, exact to the millisecond on the wall clock; an
    // Overflow fault for an offset that is not finite or moves the date beyond the years 100 to 9999.
    QDateTime ConvertGMTVal(const QDateTime &vDate, double ToGMTOffset, double ServerGMTOffset,
                            GMTConvertTypeEnum ConvertType) const;
    // ConvertType x (ToGMTOffset - ServerGMTOffset), in hours.
    double ClientServerGMTOffset(double ToGMTOffset, double ServerGMTOffset, GMTConvertTypeEnum ConvertType) const;
    // The format text of a code ("DD/MM/YYYY HH:NN:SS" for code 2 with "/" and ":"); empty
    // text for an unknown code.
    QString FormatString(DateFormatsEnum vFormat, const QString &DateDelimiter, const QString &TimeDelimiter) const;
    // ToDateTime(str, DateDelimiter, ":", DDspMMspYYYY): day first, the time read when present.
    QDateTime ToDate(QString &str, const QString &DateDelimiter) const;
    // Trims vDate in place and reads its parts in the order of the format code; empty text gives
    // 1 January 1900. A delimiter that a part needs but the text lacks raises InvalidArgument,
    // a part beyond 16 bits Overflow. Codes 6 and 7 read a time of day only.
    QDateTime ToDateTime(QString &vDate, const QString &DateDelimiter, const QString &TimeDelimiter,
                         DateFormatsEnum vDateFormat) const;
    using qdg::CStringValues::DateTimeSerial;

    using qdg::CStringValues::Translate;
    using qdg::CStringValues::Char;
    using qdg::CStringValues::Code;
    using qdg::CStringValues::DeCode;

    // An hour offset as signed text: 5.5 "+05:30", -3.5 "-04:30", 0 "00:00". An Overflow fault
    // for NaN or an offset beyond a day's 24 hours.
    QString DoubleToTime(double vGMTOffset) const;
    // The offset back from that text; 0 for text without ":" or that does not read.
    double TimeToDouble(const QString &vTime) const;

    void Deallocate() override {}
};

} // namespace kestro
