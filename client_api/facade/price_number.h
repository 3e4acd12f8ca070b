#pragma once
// The reading of one price of the server's price texts.

#include <QStringView>

#include <optional>

namespace orbiton {

// The number a price text holds, exactly as platform::strictDouble reads it; none when the text
// is no number or out of range. Prices as the server writes them (digits with at most one "."
// between digits, at most 15 digits in all) are read directly: such a number and its power of
// ten are exact doubles, so their quotient is the correctly rounded value, the one the strict
// reading gives. Every other text takes the strict reading.
std::optional<double> priceNumber(QStringView text);

// The direct reading alone: the number of a price written as the server writes it, none for any
// other text. Such a text reads the same whichever of the platform's readings reads it, the
// lenient leading-number one included.
std::optional<double> plainPriceNumber(QStringView text);

} // namespace orbiton
