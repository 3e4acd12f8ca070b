/*
 * Tests CSummaries, which stores an account's totals and derives balance, cash, equity, effective
 * margin and margin level from them. The tests cover which writes raise DataChanged and how
 * SetValues stores its seven arguments. They also check that a bad argument stops the store
 * partway and that overflow faults instead of giving infinity.
 */
#include "trading/model/summaries.h"

#include "platform/fault.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kestro;

namespace {

// Wraps a number as the QVariant that SetValues takes.
QVariant n(double v) { return v; }

} // namespace

TEST(Summaries, NewObjectReadsZeroAndFullMarginLevel)
{
    CSummaries s;
    EXPECT_EQ(s.Balance(), 0);
    EXPECT_EQ(s.Cash(), 0);
    EXPECT_EQ(s.Equity(), 0);
    EXPECT_EQ(s.EffectiveMargin(), 0);
    // With no margin requirement, the level reads 1.0.
    EXPECT_EQ(s.marginLevel(), 1.0);
    EXPECT_FALSE(s.MarginAccount());
}

TEST(Summaries, SetValuesStoresInterestFromTheLastArgument)
{
    CSummaries s;
    int changes = 0;
    s.DataChanged.connect([&] { ++changes; });
    s.setFloatingValue(0); // raises once
    changes = 0;
    // The arguments run previous margin, deposit, commission, margin requirement, net profit,
    // credit and interest. Interest is given as text, and one DataChanged is raised for the whole
    // call.
    s.SetValues(n(1), n(2), n(3), n(4), n(5), n(6), QStringLiteral("7"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(s.PreviousMargin(), 1);
    EXPECT_EQ(s.TotalDeposit(), 2);
    EXPECT_EQ(s.TotalCommission(), 3);
    EXPECT_EQ(s.MarginRequirement(), 4);
    EXPECT_EQ(s.NetProfit(), 5);
    EXPECT_EQ(s.Credit(), 6);
    EXPECT_EQ(s.TotalInterest(), 7);
    EXPECT_EQ(s.Balance(), 18);
    // Cash is the balance plus the margin requirement: 18 + 4 = 22.
    EXPECT_EQ(s.Cash(), 22);
    EXPECT_EQ(s.Equity(), 24);
    EXPECT_EQ(s.EffectiveMargin(), 28);
    s.setMarginAccount(true);
    // With no floating values, marking a margin account leaves effective margin at 28.
    EXPECT_EQ(s.EffectiveMargin(), 28);
}

TEST(Summaries, SetValuesFailsPartwayInStoringOrder)
{
    CSummaries s;
    s.SetValues(n(10), n(10), n(10), n(10), n(10), n(10), n(10));
    s.setFloatingProfitLoss(-3);
    int changes = 0;
    s.DataChanged.connect([&] { ++changes; });
    // Storing order: previous margin, deposit, commission, interest, margin, net profit, credit.
    EXPECT_THROW(s.SetValues(n(1), n(2), n(3), QStringLiteral("x"), n(5), n(6), n(7)), platform::Fault);
    EXPECT_EQ(s.PreviousMargin(), 1);
    EXPECT_EQ(s.TotalDeposit(), 2);
    EXPECT_EQ(s.TotalCommission(), 3);
    EXPECT_EQ(s.TotalInterest(), 7);
    EXPECT_EQ(s.MarginRequirement(), 10);
    EXPECT_EQ(s.NetProfit(), 10);
    EXPECT_EQ(s.Credit(), 10);
    EXPECT_EQ(s.FloatingProfitLoss(), -3);
    EXPECT_EQ(changes, 0);
    // A null variant in the credit position also faults.
    EXPECT_THROW(s.SetValues(n(1), n(2), n(3), n(4), n(5), QVariant::fromValue(nullptr), n(7)), platform::Fault);
}

TEST(Summaries, MarginLevelAndEffectiveMargin)
{
    CSummaries s;
    s.setTotalDeposit(1000);
    s.setMarginRequirement(-500);
    // The level reads 2.0 for both -500 and 500, so the sign of the requirement does not change
    // it.
    EXPECT_EQ(s.marginLevel(), 2.0);
    const double cashNegative = s.Cash();
    const double effectiveNegative = s.EffectiveMargin();
    s.setMarginRequirement(500);
    EXPECT_EQ(s.marginLevel(), 2.0);
    EXPECT_EQ(s.Cash() - cashNegative, 1000);
    EXPECT_EQ(s.EffectiveMargin() - effectiveNegative, 1000);

    s.setMarginRequirement(-0.0);
    s.setTotalDeposit(-250);
    // A negative-zero requirement counts as none, so the level falls back to 1.0.
    EXPECT_EQ(s.marginLevel(), 1.0);

    // A floating loss counts only on a margin account.
    s.setTotalDeposit(1000);
    s.setMarginRequirement(0);
    s.setFloatingProfitLoss(-100);
    EXPECT_EQ(s.EffectiveMargin(), 1000);
    s.setMarginAccount(true);
    EXPECT_EQ(s.EffectiveMargin(), 900);
}

TEST(Summaries, EffectiveMarginRoundsHalvesToEven)
{
    CSummaries s;
    s.setTotalDeposit(10.125);
    // 10.125 and 10.375 are exact in binary, so both are true ties, rounded at two decimals to the
    // even digit.
    EXPECT_DOUBLE_EQ(s.EffectiveMargin(), 10.12);
    s.setTotalDeposit(10.375);
    EXPECT_DOUBLE_EQ(s.EffectiveMargin(), 10.38);
    EXPECT_EQ(s.Balance(), 10.375); // never rounded
}

TEST(Summaries, WhichWritesRaiseDataChanged)
{
    CSummaries s;
    int changes = 0;
    s.DataChanged.connect([&] { ++changes; });
    s.setCredit(5);
    s.setMarginAccount(true);
    // Passing false changes the value without raising: floating profit becomes 2 and floating
    // value 2.
    s.FloatingProfitLossChanged(2, false);
    s.ValueChanged(2, false);
    EXPECT_EQ(changes, 0);
    s.setFloatingProfitLoss(s.FloatingProfitLoss()); // unchanged value still raises
    s.setFloatingValue(1);
    s.FloatingProfitLossChanged(1.5, true);
    s.ValueChanged(1, true);
    // The four raises are the set, setFloatingValue and the two calls passed true. Floating profit
    // ends at 2 + 1.5 = 3.5, and floating value at 1 + 1 = 2.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(s.FloatingProfitLoss(), 3.5);
    EXPECT_EQ(s.FloatingValue(), 2);

    s.SetValues(n(0), n(0), n(0), n(0), n(0), n(0), n(0));
    EXPECT_EQ(s.FloatingProfitLoss(), 3.5); // left alone by SetValues
    s.Init();
    // Init zeroes floating profit but keeps the margin-account flag.
    EXPECT_EQ(s.FloatingProfitLoss(), 0);
    EXPECT_TRUE(s.MarginAccount());
}

TEST(Summaries, OverflowRaisesAFault)
{
    CSummaries s;
    s.setTotalDeposit(std::numeric_limits<double>::max());
    s.setNetProfit(std::numeric_limits<double>::max());
    // Adding two maximum doubles would overflow, and Balance faults instead of returning infinity.
    EXPECT_THROW(s.Balance(), platform::Fault);
    CSummaries t;
    t.setFloatingProfitLoss(std::numeric_limits<double>::max());
    EXPECT_THROW(t.FloatingProfitLossChanged(std::numeric_limits<double>::max(), false), platform::Fault);
}
