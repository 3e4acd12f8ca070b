#pragma once
// Helpers shared by the trading model's records: keys of ids, banker's rounding of money
// figures, overflow and missing-object faults, and reading numbers out of variants.

#include <QString>
#include <QVariant>

namespace kestro {

// The key of a 32-bit id: decimal text without a leading blank ("42", "-5").
inline QString idKey(qint32 id) { return QString::number(id); }

// The key of an id given as a variant (number or text): numbers as number text, text as it is.
QString variantKey(const QVariant &value);

// Rounds to `decimals` places with halves going to the even neighbour, on the binary value.
double roundHalfEven(double value, int decimals);

// Raises the fault of a missing object (a reference that is not set).
[[noreturn]] void objectNotSet();

// Raises an Overflow fault when an arithmetic result is not a finite number.
double checkedResult(double value);

// Null: QVariant::fromValue(nullptr). Empty: an invalid QVariant.
bool isNullVariant(const QVariant &value);
bool isEmptyVariant(const QVariant &value);

// A number or numeric text (thousands separators allowed).
bool isNumericVariant(const QVariant &value);

// Strict conversion of a number or numeric text; Empty reads 0, a boolean -1 or 0; a null,
// non-numeric text or any other kind raises a TypeMismatch fault.
double variantToDouble(const QVariant &value);

} // namespace kestro
