#include "trading/model/price_format.h"

#include "platform/fault.h"
#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace kestro {

namespace {

// Fixed-decimal text of a double in a caller's buffer; large precisions spill to a string.
class FixedChars
{
public:
    FixedChars(double value, int decimals)
    {
        // Digits before the point (at most 309) plus sign, point and decimals.
        const size_t need = 320 + size_t(decimals);
        char *first = m_small;
        char *last = m_small + sizeof m_small;
        if (need > sizeof m_small) {
            m_large.resize(need);
            first = m_large.data();
            last = first + need;
        }
        const auto res = std::to_chars(first, last, value, std::chars_format::fixed, decimals);
        m_begin = first;
        m_end = res.ptr;
        // A value that rounds to zero shows no sign.
        if (*m_begin == '-' && std::strtod(m_begin, nullptr) == 0.0)
            ++m_begin;
    }
    const char *begin() const { return m_begin; }
    const char *end() const { return m_end; }
    double value() const
    {
        double v = 0;
        std::from_chars(m_begin, m_end, v);
        return v;
    }
    QString text() const { return QString::fromLatin1(m_begin, qsizetype(m_end - m_begin)); }

private:
    char m_small[400];
    std::string m_large;
    const char *m_begin = nullptr;
    const char *m_end = nullptr;
};

} // namespace

double numberTextValue(double value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    double v = 0;
    std::from_chars(buf, res.ptr, v);
    return v;
}

namespace {

void requireFinite(double price)
{
    if (!std::isfinite(price))
        throw platform::Fault(platform::FaultKind::TypeMismatch, QStringLiteral("The price is not a number"));
}

double nudged(double price, int vPipLoc)
{
    return price + pipsToPrice(0.1, vPipLoc);
}

// Powers of ten for the pip locations prices use, as std::pow gives them.
constexpr int kTabledPower = 22; // 10^22 is the largest power of ten a double holds exactly
struct PowersOfTen
{
    double values[2 * kTabledPower + 1];
    PowersOfTen()
    {
        for (int i = -kTabledPower; i <= kTabledPower; ++i)
            values[i + kTabledPower] = std::pow(10.0, i);
    }
};

} // namespace

double powerOfTen(int exponent)
{
    static const PowersOfTen table;
    if (exponent >= -kTabledPower && exponent <= kTabledPower)
        return table.values[exponent + kTabledPower];
    return std::pow(10.0, exponent);
}

namespace {

// x rounded to as many places as scale (10^places, at most 10^22: exact) has zeros, as its
// exact binary value rounds (halves to even), which is the number its fixed text reads back
// as. Nothing when the fast arithmetic cannot be exact.
std::optional<double> roundedExactly(double x, double scale)
{
    const double product = x * scale;
    if (!(product >= 0 && product < 0x1p52)) // negatives take the text road
        return std::nullopt;
    const double error = std::fma(x, scale, -product); // x * scale == product + error exactly
    const double whole = std::floor(product);
    const double fromHalf = (product - whole) - 0.5; // exact near the half, where it matters
    double k = whole;
    if (fromHalf + error > 0 || (fromHalf == 0 && error == 0 && std::fmod(whole, 2.0) != 0))
        k = whole + 1;
    // k and scale are exact, so the quotient is the double nearest to the decimal k / 10^d.
    const double value = k / scale;
    return value == 0.0 ? 0.0 : value;
}

} // namespace

double pipsToPrice(double vPips, int vPipLoc)
{
    const double unit = powerOfTen(vPipLoc);
    const double result = vPips * unit;
    if (!std::isfinite(unit) || (std::isfinite(vPips) && !std::isfinite(result)))
        throw platform::Fault(platform::FaultKind::Overflow,
                              QStringLiteral("10^%1 pips is out of the number range").arg(vPipLoc));
    return result;
}

QString priceText(double price, int vPipLoc)
{
    requireFinite(price);
    if (vPipLoc == kUnformattedPipLocation)
        return platform::numberText(price);
    return FixedChars(nudged(price, vPipLoc), std::abs(vPipLoc)).text();
}

double priceTextValue(double price, int vPipLoc)
{
    requireFinite(price);
    if (vPipLoc == kUnformattedPipLocation)
        return numberTextValue(price);
    const double x = nudged(price, vPipLoc);
    const int decimals = std::abs(vPipLoc);
    if (decimals <= kTabledPower) {
        if (const auto fast = roundedExactly(x, powerOfTen(decimals)))
            return *fast;
    }
    const double v = FixedChars(x, decimals).value();
    return v == 0.0 ? 0.0 : v;
}

PipPrecision::PipPrecision(int vPipLoc)
    : m_pipLoc(vPipLoc)
    , m_exact(vPipLoc != kUnformattedPipLocation && std::isfinite(powerOfTen(vPipLoc))
              && std::abs(vPipLoc) <= kTabledPower)
    , m_unit(powerOfTen(vPipLoc))
    , m_scale(powerOfTen(std::abs(vPipLoc)))
{
}

double PipPrecision::textValue(double price) const
{
    if (m_exact && std::isfinite(price)) {
        if (const auto fast = roundedExactly(price + pips(0.1), m_scale))
            return *fast;
    }
    return priceTextValue(price, m_pipLoc);
}

QString fixedDecimalsText(double value, int decimals)
{
    requireFinite(value);
    return FixedChars(value, decimals).text();
}

QString shortestDecimalsText(double value, int minDig, int maxDig)
{
    requireFinite(value);
    maxDig = std::max(maxDig, 0);
    const double scale = pipsToPrice(1.0, maxDig);
    double x = std::nearbyint(value * scale) / scale;
    if (!std::isfinite(x))
        x = value;
    int d = 0;
    while (d < maxDig && FixedChars(x, d).value() != x)
        ++d;
    return FixedChars(x, std::max(d, minDig)).text();
}

} // namespace kestro
