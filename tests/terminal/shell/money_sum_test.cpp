// Sums of money figures in whole cents: the same whatever the order, where adding the doubles
// one after another keeps the rounding of each step.

#include "terminal/shell/money_sum.h"
#include "terminal/shell/number_shape.h"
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
        {{bound, bound, -bound}, 90071992547409.9}, // what 90,071,992,547,409.90 shows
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

namespace {

QString textOf(const std::vector<double> &figures)
{
    marvane::MoneySum sum;
    for (const double f : figures)
        sum.add(f);
    return sum.text();
}

} // namespace

// The sum's money text is the sum of the cents its figures show, at any size: where the money
// text of the double nearest the sum would show another cent (past fifteen digits) the text is
// made from the cents themselves.
TEST(MoneySum, ItsTextIsTheSumOfTheShownCentsAtAnySize)
{
    const double bound = kestro::MoneyBound;
    struct Case
    {
        std::vector<double> figures;
        const char *text;
    };
    const Case cases[] = {
        {{}, "0.00"},
        {{0.1, 0.2}, "0.30"},
        {{-0.004}, "0.00"},
        {{-1234567.891}, "-1,234,567.89"},
        {{59999999961500.10, 59999999961021.00}, "119,999,999,922,521.10"},
        {{-59999999961500.10, -59999999961021.00}, "-119,999,999,922,521.10"},
        // The rows show fifteen digits: 59,993,999,961,703.80 and 59,981,999,935,119.50.
        {{59993999961703.84375, 59981999935119.460938}, "119,975,999,896,823.30"},
        // Past fifteen digits, the double's own text would read 12,000,000,000,000.00.
        {{5999999999999.99, 5999999999999.99}, "11,999,999,999,999.98"},
        {{bound, bound, bound}, "270,215,977,642,229.70"},
        {std::vector<double>(2000, bound), "180,143,985,094,819,800.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textOf(c.figures), QLatin1String(c.text));
    }
    // Where the double shows the cents, the text is the money cell's own.
    for (const double figure : {0.0, 0.5, -0.5, 999.995, 1e6, -123456789.01, 9999999999999.99}) {
        SCOPED_TRACE(figure);
        marvane::MoneySum sum;
        sum.add(figure);
        ASSERT_TRUE(sum.valueShowsCents());
        EXPECT_EQ(sum.text(), marvane::NumberShape::money().text(sum.value()));
    }
}

// From 10^13 on a money text shows tenths (fifteen digits): a figure near the bound counts as
// the tenths its text shows, though its double lies nearly a cent off them.
TEST(MoneySum, AFigureNearTheBoundCountsAsTheTenthsItsTextShows)
{
    struct Case
    {
        double figure;
        const char *shown, *twice;
    };
    const Case cases[] = {{80000000000000.1, "80,000,000,000,000.10", "160,000,000,000,000.20"},
                          {89999999999999.7, "89,999,999,999,999.70", "179,999,999,999,999.40"},
                          {-70368744177664.3, "-70,368,744,177,664.30", "-140,737,488,355,328.60"},
                          {10000000000000.2, "10,000,000,000,000.20", "20,000,000,000,000.40"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_EQ(marvane::NumberShape::money().text(c.figure), QLatin1String(c.shown));
        MoneySum sum;
        sum.add(c.figure);
        sum.add(c.figure);
        EXPECT_EQ(sum.text(), QLatin1String(c.twice));
    }
}
