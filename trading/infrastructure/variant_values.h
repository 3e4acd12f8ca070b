#pragma once
// Number text of a loosely typed value, as the trading library's builders write numbers.

#include <QString>
#include <QVariant>

namespace kestro {

// Number text of a numeric value itself; empty text for Null, empty text or anything
// that is not numeric.
QString numberValueText(const QVariant &value);

} // namespace kestro
