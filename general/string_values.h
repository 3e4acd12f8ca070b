#pragma once
// Conversions between text, numbers, money amounts and dates, list helpers over
// separator-delimited text, and the character substitution that hides stored logins.
// Stateless. Positions and element numbers count from 1. Errors are platform::Fault.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace qdg {

class CStringValues
{
public:
    // List helpers (separators are usually one character).
    // True when one piece of v_array equals Item exactly; an empty list equals only an empty Item.
    bool equal_one_of(const QString &Item, const QString &v_array, const QString &seperator) const;
    // The text before the first separator, the rest after it in remain_values; without a separator
    // the whole text and an empty rest.
    QString get_first_val(QString v_array, QString &remain_values, const QString &seperator) const;
    // The v_element-th piece; "-1" when v_element is below 1 or there are too few pieces.
    QString get_element(const QString &v_array, qint16 v_element, const QString &seperator) const;

    // Numbers. "Numeric" means a number, or text that strict number conversion accepts.
    // Number text of the leading number of Num's text; empty text for Null, empty or non-numeric.
    QString NumberToString(const QVariant &Num) const;
    // StringToNumber(Num) as a double when Num is numeric, else Null.
    QVariant NumberToVariant(const QVariant &Num) const;
    // The leading number of Num's text without its ","; 0 when Num is not numeric.
    double StringToNumber(const QVariant &Num) const;
    QString BooleanToString(bool vBool) const; // "TRUE" / "FALSE"
    // Two-decimal text of the leading number of vVal's text (halves away from zero), grouped by
    // "," when ShowComma; empty text for Null, empty or non-numeric.
    QString ToCurrencyVal(const QVariant &vVal, bool ShowComma) const;

    // Dates, day first.
    // vDate (a date, or text that reads as one) in vFormat's tokens; empty text otherwise.
    QString DateToString(const QVariant &vDate, const QString &vFormat) const;
    // Position (from 1) of the Occurrence-th String2 in String1, letter case ignored; 0 when there
    // are fewer. The search always starts at the first character: Start is not used.
    QVariant inString(const QString &String1, const QString &String2, qint32 Start, qint16 Occurrence) const;
    // Trims str in place and reads day, month and year between the first and last DateDelimiter.
    // Month and day roll over; a two-digit year is widened. A missing delimiter raises
    // InvalidArgument, a part beyond 16 bits Overflow.
    QDateTime ToDate(QString &str, const QString &DateDelimiter) const;
    // The same for "day/month/year hour:minute:second"; empty text gives 1 January 1900 00:00:00.
    QDateTime ToDateTime(QString &str, const QString &DateDelimiter, const QString &TimeDelimiter) const;
    QDateTime DateTimeSerial(qint16 Year, qint16 Month, qint16 Day, qint16 Hour, qint16 Minute,
                             qint16 Second) const;

    // Substitution.
    // Every character of str found at position j of CharsToReplace becomes the character at
    // position j of ReplacedWith (removed when ReplacedWith is shorter).
    QString Translate(QString str, const QString &CharsToReplace, const QString &ReplacedWith) const;
    // The character at Loc (from 1); empty text past the end; Loc below 1 raises InvalidArgument.
    QString Char(const QString &str, qint32 Loc) const;
    // Substitution with the alphabets of substitutionAlphabets(); DeCode(Code(s)) == s.
    // This hides text from a casual look only; it is no protection for a password.
    QString Code(const QString &str) const;
    QString DeCode(const QString &str) const;
};

} // namespace qdg
