// Sums of money figures in whole cents: the same whatever the order, where adding the doubles
// one after another keeps the rounding of each step.

#include "terminal/shell/money_sum.h"
#include "trading/model/model_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using marvane::MoneySum;

double sumOf(const std::vector<double> &figures)
{
    MoneySum sum;
    for (const double figure : figures)
        sum.add(figure);
    return sum.value();
}

TEST(MoneySum, KeepsWholeCentsAndAddsWhatHasNoCentsAsItIs)
{
    constexpr double bound = kestro::MoneyBound;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        std::vector<double> figures;
        double sum;
    };
    const Case cases[] = {
        {{}, 0},
        {{0.1, 0.2}, 0.3},                        // 0.30000000000000004 added as doubles
        {{1e13, 0.01, -1e13}, 0.01},              // the cent survives the large figure
        {{4.99e8, 0.01, -0.02}, 498999999.99},
        {{0.004, 0.004, 0.004}, 0},               // each figure counts as the cents it shows
        {{bound, bound, -bound}, bound},
        {{1e300, 5.25, -1e300}, 5.25},            // beyond the bound: added as it is
        {{inf, 1}, inf},
        {{-2.5, 2.5}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.figures));
        EXPECT_EQ(sumOf(c.figures), c.sum);
    }
    std::vector<double> many(1000, 0.01);
    EXPECT_EQ(sumOf(many), 10);
}

TEST(MoneySum, ManyFiguresAtTheBoundDoNotWrapAround)
{
    for (const double figure : {kestro::MoneyBound, -kestro::MoneyBound}) {
        const double expected = 3000 * figure;
        EXPECT_NEAR(sumOf(std::vector<double>(3000, figure)), expected, std::abs(expected) * 1e-12);
    }
}

} // namespace
