#pragma once
// Price text at a symbol's pip precision, and the number that text shows, computed without
// building the text. Pip location 100 means unformatted (the plain 15-digit number text).

#include <QString>

namespace kestro {

inline constexpr int kUnformattedPipLocation = 100;

// The value at 15 significant digits, as its plain number text reads back.
double numberTextValue(double value);
// 10^exponent exactly as std::pow gives it; a table for the exponents prices use.
double powerOfTen(int exponent);
// vPips * 10^vPipLoc; an Overflow fault when that leaves the double range.
double pipsToPrice(double vPips, int vPipLoc);
// The price plus a tenth of a pip, with |vPipLoc| decimals: a remainder of 0.4 pip or more
// rounds up. NaN and infinities are no price: a TypeMismatch fault.
QString priceText(double price, int vPipLoc);
// The number priceText shows, read back.
double priceTextValue(double price, int vPipLoc);
// value with exactly `decimals` decimals, leading zero, no grouping, never "-0.00".
QString fixedDecimalsText(double value, int decimals);
// value rounded to maxDig decimals (halves to even), written with the fewest decimals that
// keep it, at least minDig and at most maxDig.
QString shortestDecimalsText(double value, int minDig, int maxDig);

} // namespace kestro
