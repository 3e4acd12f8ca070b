#include "terminal/shell/number_shape.h"

#include "platform/numbers.h"
#include "trading/infrastructure/string_values.h"
#include "trading/model/price_format.h"

#include <cmath>
#include <optional>

namespace marvane {

namespace {

// Most figures lie on the cent grid (money, and sums of it). Two quick answers for them that
// give the very number the exact digit-by-digit road gives, which the others still take.

// The value rounded to cents, halves away from zero, when value * 100 lies far enough from a
// half for the rounded product to tell the side: the product's error stays below 2^-13 here,
// the margin is 10^-3. n / 100 is then the double nearest the decimal n/100, as read from text.
std::optional<double> quickCents(double value)
{
    const double scaled = value * 100;
    if (!(std::abs(scaled) < 0x1p40))
        return std::nullopt;
    const double whole = std::round(scaled);
    if (std::abs(std::abs(scaled - whole) - 0.5) < 1e-3)
        return std::nullopt;
    return whole / 100;
}

// Whether fifteen significant digits read back as the value itself: true for a whole number
// under 10^15, and for a value that is the double nearest some n/100 with |n| < 2^40 (its
// fifteen-digit text is that decimal, whose nearest double it is).
bool plainKeepsItself(double value)
{
    if (std::abs(value) < 1e15 && value == std::trunc(value))
        return true;
    const double scaled = value * 100;
    if (!(std::abs(scaled) < 0x1p40))
        return false;
    return std::round(scaled) / 100 == value;
}

} // namespace

QString NumberShape::text(double value) const
{
    switch (m_kind) {
    case Kind::Money:
        return kestro::CStringValues().ToCurrencyVal(value, true);
    case Kind::MoneyPercent:
        return kestro::CStringValues().ToCurrencyVal(value, true) + QLatin1Char('%');
    case Kind::Plain:
        return platform::numberText(value);
    case Kind::Price:
        // FormatPrice's text: none for a value that is no price.
        return std::isfinite(value) ? kestro::priceText(value, m_pipLocation) : QString();
    }
    return {};
}

double NumberShape::shown(double value) const
{
    if (!std::isfinite(value))
        return 0;
    switch (m_kind) {
    case Kind::Money:
    case Kind::MoneyPercent:
        if (value == 0)
            return value; // keeps its sign, as the exact road does
        if (const auto cents = quickCents(value))
            return *cents;
        return platform::roundHalfAwayFromZero(value, 2);
    case Kind::Plain:
        return plainKeepsItself(value) ? value : kestro::numberTextValue(value);
    case Kind::Price:
        return kestro::priceTextValue(value, m_pipLocation);
    }
    return 0;
}

} // namespace marvane
