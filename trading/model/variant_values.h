#pragma once
// Reading the variant arguments of the model's members. An invalid QVariant is Empty,
// QVariant::fromValue(nullptr) is Null.

#include <QString>
#include <QVariant>

namespace kestro {

bool isNullVariant(const QVariant &value);
bool isEmptyVariant(const QVariant &value);
// Empty, or text that is empty.
bool isEmptyText(const QVariant &value);
// A number, or text that converts strictly to one.
bool isNumericVariant(const QVariant &value);
// The value's text: numbers in the fixed number text, booleans "True"/"False", Empty "".
// Null has no text: a TypeMismatch fault.
QString variantText(const QVariant &value);
// Strict conversion to a number: Empty is 0, booleans -1/0, text must be a whole number text;
// Null and other kinds raise a TypeMismatch fault.
double variantNumber(const QVariant &value);
// Leading-number reading of the value's text (Null and Empty read as 0).
double leadingNumberOf(const QVariant &value);
// NVL: fallback when value is Null or empty text, else value.
QVariant nvl(const QVariant &value, const QVariant &fallback);

} // namespace kestro
