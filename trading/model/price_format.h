#pragma once
// Price text at a symbol's pip precision, and the number that text shows, computed without
// building the text. Pip location 100 means unformatted (the plain 15-digit number text).

#include <QString>

#include <cmath>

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
// pipsToPrice and priceTextValue at one pip location, with its powers of ten looked up once:
// the same numbers, and the same faults when they are asked for.
class PipPrecision
{
public:
    explicit PipPrecision(int vPipLoc = 0);

    double pips(double vPips) const
    {
        const double result = vPips * m_unit;
        if (!std::isfinite(m_unit) || (std::isfinite(vPips) && !std::isfinite(result)))
            return pipsToPrice(vPips, m_pipLoc); // raises the fault
        return result;
    }
    double textValue(double price) const;

private:
    // The two small members first: no padding, so a symbol's pricing fields stay close.
    int m_pipLoc;
    bool m_exact;   // formatted, a finite pip and a tabled number of decimals
    double m_unit;  // 10^vPipLoc
    double m_scale; // 10^|vPipLoc|, when the exact rounding can use it
};

// value with exactly `decimals` decimals, leading zero, no grouping, never "-0.00".
QString fixedDecimalsText(double value, int decimals);
// value rounded to maxDig decimals (halves to even), written with the fewest decimals that
// keep it, at least minDig and at most maxDig.
QString shortestDecimalsText(double value, int minDig, int maxDig);

} // namespace kestro
