#pragma once
// Reading loosely typed values (QVariant) the way the trading library's builders and
// conversions expect: an invalid QVariant is Empty, QVariant::fromValue(nullptr) is Null.

#include <QString>
#include <QVariant>

namespace kestro {

bool isNullValue(const QVariant &value);
// Null, Empty, or text that is empty: the values that NVL replaces.
bool isNullOrEmptyText(const QVariant &value);
// The value as text: Null and Empty give empty text, numbers their number text,
// booleans "True"/"False".
QString valueText(const QVariant &value);
// A number, or text that strict number conversion accepts. Dates and Null are not numeric.
bool isNumericValue(const QVariant &value);
// Number text of a numeric value itself; empty text for Null, empty text or anything
// that is not numeric.
QString numberValueText(const QVariant &value);

} // namespace kestro
