#pragma once
// Variant conventions: an invalid QVariant is Empty, QVariant::fromValue(nullptr) is Null.

#include <QString>
#include <QVariant>

namespace platform {

inline QVariant nullVariant() { return QVariant::fromValue(nullptr); }
bool isNull(const QVariant &value);
inline bool isEmpty(const QVariant &value) { return !value.isValid(); }
// Empty, or text that is empty (Null is not empty text).
bool isEmptyText(const QVariant &value);
// Null, Empty, or text that is empty.
bool isNullOrEmptyText(const QVariant &value);
// A number type (booleans excluded).
bool holdsNumber(const QVariant &value);
// A number, or text that strict number conversion accepts. A date is not numeric.
bool isNumericValue(const QVariant &value);
// A date or time value (not text).
bool holdsDate(const QVariant &value);
// The text of a value: numbers as number text, booleans "True"/"False", dates day first
// ("dd/mm/yyyy", with " hh:nn:ss" when the time is not midnight), Null and Empty as empty text.
QString variantText(const QVariant &value);
// The same text, but Null has none: a TypeMismatch fault.
QString strictVariantText(const QVariant &value);
// Strict conversion to a number: Empty is 0, booleans -1/0, text must be a whole number text;
// Null and other kinds raise a TypeMismatch fault.
double variantNumber(const QVariant &value);
// Leading-number reading of the value's text (Null and Empty read as 0).
double leadingNumberOf(const QVariant &value);
// NVL: fallback when value is Null, Empty or empty text, else value.
QVariant nvl(const QVariant &value, const QVariant &fallback);

} // namespace platform
