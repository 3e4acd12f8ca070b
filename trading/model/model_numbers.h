#pragma once
// Helpers shared by the trading model's records: keys of ids, overflow and missing-object
// faults. Money figures round with platform::roundHalfEven.

#include <QString>

namespace kestro {

// The key of a 32-bit id: decimal text without a leading blank ("42", "-5").
inline QString idKey(qint32 id) { return QString::number(id); }

// Raises the fault of a missing object (a reference that is not set).
[[noreturn]] void objectNotSet();

// Raises an Overflow fault when an arithmetic result is not a finite number.
double checkedResult(double value);

// The largest magnitude a money figure may take. A double holds every whole number of cents
// exactly up to 2^53 cents (about 9.0e13 in money): a figure beyond it cannot be counted to the
// cent and sums of such figures lose cents, so a price that makes one is refused.
inline constexpr double MoneyBound = 9007199254740992.0 / 100;

// Whether a money figure keeps its cents: a finite number no larger than MoneyBound in magnitude.
bool keepsCents(double figure);

// Why a value is refused whose money figures would leave MoneyBound: "the figures cannot hold it".
QString beyondBoundReason();
// A figure as a refusal names it: "deposit 100000000000000".
QString namedFigure(const char *name, double value);

} // namespace kestro
