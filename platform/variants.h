#pragma once
// Variant conventions: an invalid QVariant is Empty, QVariant::fromValue(nullptr) is Null.

#include <QString>
#include <QVariant>

namespace platform {

inline QVariant nullVariant() { return QVariant::fromValue(nullptr); }
bool isNull(const QVariant &value);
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

} // namespace platform
