// Server variables from their comma list.

#include "trading/infrastructure/global_var.h"

#include <gtest/gtest.h>

using namespace kestro;

namespace {

// Sets all nine fields, so the tests that follow can see which fields a later, shorter or broken
// list leaves alone.
CGlobalVar filled()
{
    CGlobalVar v;
    // The fields are read by position. Per the assertions, the second field ("x") is not checked
    // by any test, and 2 in the fourth field makes DefaultLots 0.01.
    v.SetValues("1,x,30,2,0,60,300,abc,2.5");
    return v;
}

} // namespace

TEST(GlobalVar, FullList)
{
    const CGlobalVar v = filled();
    EXPECT_TRUE(v.MultiSessionsAllowed());
    EXPECT_EQ(v.PriceChangedTimer(), 30);
    EXPECT_EQ(v.ValidLotsLocation(), 2);
    EXPECT_DOUBLE_EQ(v.DefaultLots(), 0.01);
    EXPECT_FALSE(v.CustumizeTradeMsg());
    EXPECT_EQ(v.ClientConnectTimer(), 60);
    EXPECT_EQ(v.ClientTimeoutTimer(), 300);
    EXPECT_EQ(v.WebSecurityID(), "abc");
    EXPECT_DOUBLE_EQ(v.ServerGMT(), 2.5);
}

TEST(GlobalVar, ShortOrBrokenListKeepsTheRest)
{
    CGlobalVar v = filled();
    // A four-field list overwrites only the first four fields; the timeout 300 and the security id
    // "abc" survive from filled().
    v.SetValues("0,x,10,3");
    EXPECT_FALSE(v.MultiSessionsAllowed());
    EXPECT_EQ(v.PriceChangedTimer(), 10);
    EXPECT_EQ(v.ValidLotsLocation(), 3);
    EXPECT_EQ(v.ClientTimeoutTimer(), 300);
    EXPECT_EQ(v.WebSecurityID(), "abc");

    v = filled();
    // Fields are applied left to right. The first field (0) has already taken effect when 40000
    // stops the parse, so the multi-session flag changes but the timer and everything after it
    // keep their old values.
    v.SetValues("0,x,40000,5,1,1,1,z,9"); // too large for 16 bits: the reading stops there
    EXPECT_FALSE(v.MultiSessionsAllowed());
    EXPECT_EQ(v.PriceChangedTimer(), 30);
    EXPECT_EQ(v.ValidLotsLocation(), 2);
    EXPECT_EQ(v.WebSecurityID(), "abc");

    v = filled();
    // An empty list changes nothing at all.
    v.SetValues("");
    EXPECT_TRUE(v.MultiSessionsAllowed());
    EXPECT_EQ(v.PriceChangedTimer(), 30);
}

TEST(GlobalVar, BooleansAreTheNumberOne)
{
    // A field is true only when it reads as the number one. So "1.0", "01" and " 1" count as true,
    // but "-1", "2", "True" and an empty field do not.
    const std::pair<const char *, bool> cases[] = {
        {"1", true}, {"1.0", true}, {"01", true}, {" 1", true}, {"2", false},
        {"-1", false}, {"True", false}, {"", false}, {"0", false},
    };
    for (const auto &[text, expected] : cases) {
        CGlobalVar v;
        // The same text is placed in both boolean fields (first and fifth), so both must agree
        // with the expected value.
        v.SetValues(QStringLiteral("%1,x,0,0,%1,0,0,,0").arg(QLatin1String(text)));
        EXPECT_EQ(v.MultiSessionsAllowed(), expected) << text;
        EXPECT_EQ(v.CustumizeTradeMsg(), expected) << text;
    }
}

TEST(GlobalVar, WholeNumbersRoundHalvesToEven)
{
    CGlobalVar v;
    // Whole-number fields round halves to even: 2.5 gives 2 and 3.5 gives 4, rather than always
    // rounding up.
    v.SetValues("0,,0,0,0,0,2.5");
    EXPECT_EQ(v.ClientTimeoutTimer(), 2);
    v.SetValues("0,,0,0,0,0,3.5");
    EXPECT_EQ(v.ClientTimeoutTimer(), 4);
}

TEST(GlobalVar, DefaultLots)
{
    CGlobalVar v;
    EXPECT_DOUBLE_EQ(v.DefaultLots(), 1);
    // DefaultLots follows the lots location as a power of ten: location 0 gives 1, 2 gives 0.01
    // (as in FullList), and -2 gives 100.
    v.SetValidLotsLocation(-2);
    EXPECT_DOUBLE_EQ(v.DefaultLots(), 100);
}
