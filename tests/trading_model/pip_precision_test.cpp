/*
 * Checks that a PipPrecision object built once for a pip location gives the same results as the
 * one-off functions pipsToPrice and priceTextValue. Both sides are run through outcome, so a
 * raised platform::Fault counts as a result that must also match.
 */
#include "trading/model/price_format.h"

#include "platform/fault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using kestro::PipPrecision;

namespace {

// The number, or no number when the call raises a fault.
std::optional<double> outcome(const std::function<double()> &call)
{
    try {
        return call();
    } catch (const platform::Fault &) {
        return std::nullopt;
    }
}

// Both calls must fault or both must return. The sign bit is compared so that 0.0 and -0.0 are
// told apart. A NaN is checked only for presence and sign, because NaN never compares equal to
// itself.
void expectSame(const std::optional<double> &got, const std::optional<double> &want, int loc, double value)
{
    ASSERT_EQ(got.has_value(), want.has_value()) << loc << " " << value;
    if (!want)
        return;
    EXPECT_EQ(std::signbit(*got), std::signbit(*want)) << loc << " " << value;
    if (!std::isnan(*want)) {
        EXPECT_EQ(*got, *want) << loc << " " << value;
    }
}

} // namespace

TEST(PipPrecision, AgreesWithTheOneOffFunctionsAtEveryLocation)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0, -0.0, 1.23455, 1.234549999, -1.23456, 0.1, 1e15, 1e300, -1e300, inf, std::nan("")};
    // The locations cover both sides of zero and go past the roughly ±308 decimal exponent range
    // of a double, so overflow and underflow paths must agree as well.
    for (int loc : {-400, -25, -23, -22, -8, -4, -1, 0, 2, 22, 23, 300, 308, 309, 400, 100}) {
        const PipPrecision precision(loc);
        for (double v : values) {
            expectSame(outcome([&] { return precision.pips(v); }), outcome([&] { return kestro::pipsToPrice(v, loc); }),
                       loc, v);
            expectSame(outcome([&] { return precision.textValue(v); }),
                       outcome([&] { return kestro::priceTextValue(v, loc); }), loc, v);
        }
    }
}
