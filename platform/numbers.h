#pragma once
// Number text and number reading with the process's fixed number settings:
// decimal ".", thousands ",", "-" for negatives.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace platform {

// Number text: no thousands separator, no leading blank, whole numbers without a decimal part,
// at most 15 significant digits, exponent form below 0.0001 and from 1E15 on ("1E-05", "1E+15").
QString numberText(double value);
QString numberText(qint64 value);
inline QString numberText(int value) { return numberText(qint64(value)); }
// The same with one blank in front of a non-negative number (" 5", " 0", "-5").
QString numberTextWithSign(double value);
QString numberTextWithSign(qint64 value);
inline QString numberTextWithSign(int value) { return numberTextWithSign(qint64(value)); }

// Leading-number reading: skips blanks, tabs and line feeds, reads an optional sign, digits,
// at most one ".", an optional exponent, and stops at the first other character.
// No number gives 0. Never fails; a magnitude beyond the double range gives +-DBL_MAX.
double leadingNumber(QStringView text);

// Strict conversion: the whole text (blanks around it and thousands separators allowed) must be
// a number, else a Fault (TypeMismatch). Whole-number types round halves to even and raise
// Overflow outside their range.
double toDouble(QStringView text);
qint32 toInt32(QStringView text);
qint16 toInt16(QStringView text);
quint8 toByte(QStringView text);
qint64 toInt64(QStringView text);
bool isNumeric(QStringView text); // would toDouble succeed?
// toDouble's value, or none where toDouble would fault; for hot paths that must not throw.
std::optional<double> strictDouble(QStringView text);

// Rounding a double to a whole-number type: halves to even, Overflow outside the range.
qint32 roundToInt32(double value);
qint16 roundToInt16(double value);
qint64 roundToInt64(double value);

// Boolean conversions: "True"/"False" in any letter case, or a number (non-zero is true).
bool toBoolean(QStringView text);
QString booleanText(bool value); // "True" / "False"

// Rounds to `decimals` places with halves going to the even neighbour, on the binary value
// (0.125 -> 0.12, 0.375 -> 0.38). Values too large to carry decimals come back unchanged.
double roundHalfEven(double value, int decimals);

// Rounds to `decimals` places, halves away from zero, on the value's 15-digit decimal form.
double roundHalfAwayFromZero(double value, int decimals);

// Fixed-point text with exactly `decimals` places, halves away from zero, optional thousands
// separators; never "-0.00".
QString fixedText(double value, int decimals, bool thousands = false);
// Number formats: "0" a digit always shown, "#" a digit shown when it counts, one "." before
// the decimals, "," in the whole part for thousands separators, "%" for a percentage. Halves
// round away from zero; never "-0".
bool isNumberFormat(QStringView format);
QString formatNumber(double value, QStringView format);

// Two-decimal money text with thousands separators: "1,234.50".
inline QString moneyText(double value) { return fixedText(value, 2, true); }

} // namespace platform
