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

} // namespace kestro
