// The amount and price rules of the accounts manager and the nearest prices they allow, seen
// through the members that offer them and through the order that applies them.

#include "tests/client_api/trading_book_fixture.h"

#include <QVariant>

#include <cmath>

namespace {

using namespace orbiton;
using kestro::BuyStopType;
using kestro::BuyType;
using kestro::SellStopType;
using kestro::SellType;

// User type passed as the last argument of every order call in these tests.
constexpr auto Client = kestro::CLIENT_USER_TYPE;

// Adds a helper to the shared trading-book fixture so that amount cases can send one buy limit
// order on symbol 2 and read back only its result code.
class RulesTest : public orbiton::test::TradingBookTest
{
protected:
    // A buy limit far enough below the market: only the amount decides.
    CallingResultsEnum buyLimitOf(double lots) { return accounts.NewLimitOrder(BuyType, 2, lots, 1.24, Client); }
};

// The amount must lie between the minimum and the maximum and be a whole multiple of the minimum,
// within a small tolerance. With minimum 0.1, 0.30001 passes while 0.30006 and 0.25 fail. A zero
// minimum or maximum, a NaN and a negative minimum are all refused.
TEST_F(RulesTest, AmountRule)
{
    struct Case
    {
        double minLots, maxLots, lots;
        bool passes;
    };
    const QList<Case> cases = {
        {0.1, 10, 0.1, true},      {0.1, 10, 0.3, true},      {0.1, 10, 10, true},
        {0.1, 10, 0.30001, true},  {0.1, 10, 0.05, false},    {0.1, 10, 0.25, false},
        {0.1, 10, 10.1, false},    {0.1, 10, 0.30006, false}, {0.1, 10, 0, false},
        {0.1, 10, -0.3, false},    {0, 10, 1, false},         {0.1, 0, 1, false},
        {1, 2e9, 999999999, true}, {1, 2e9, 1e9, false},      {1, 2e9, NAN, false},
        // A negative minimum passes the minimum test; as a step it must not hang the caller.
        {-0.1, 10, 0.3, false},    {-0.1, 10, 0.25, false},   {1e-300, 10, 0.30005, true},
    };
    // Both limits are written before every case, so no case inherits the limits of the one before
    // it.
    for (const Case &c : cases) {
        param(2)->setMinLots(c.minLots);
        param(2)->setMaxLots(c.maxLots);
        EXPECT_EQ(buyLimitOf(c.lots), c.passes ? SuccessResult : InvalidAmountResult)
            << c.minLots << " to " << c.maxLots << ": " << c.lots;
    }
}

TEST_F(RulesTest, TickRuleAndModLarge)
{
    kestro::CSymbol grid;
    grid.setPipLocation(-4);
    grid.setTickPips(5);
    const QList<std::pair<QString, bool>> prices = {
        {"1.2345", true}, {" 1.2345 ", true}, {"1.2343", false}, {"1.2", true},    {"-1.2345", true},
        {"", false},      {"   ", false},     {"abc", false},    {"1.2x", false},  {"1e400", false},
    };
    for (const auto &[text, onGrid] : prices)
        EXPECT_EQ(CAccountsManager::ValidatePriceTickPips(text, &grid), onGrid) << text.toStdString();
    // A missing symbol or a zero tick fails the rule instead of dividing by zero.
    EXPECT_FALSE(CAccountsManager::ValidatePriceTickPips("1.2345", nullptr));
    grid.setTickPips(0);
    EXPECT_FALSE(CAccountsManager::ValidatePriceTickPips("1.2345", &grid));

    struct Mod
    {
        double first, second;
        qint32 remainder;
        double firstAfter, secondAfter;
    };
    // ModLarge rounds both arguments in place, halves away from zero, before taking the remainder.
    // For example, 7.5 and 2.5 become 8 and 3, giving 2. A divisor of 0.4 rounds to 0 and yields
    // 0. Values beyond 32 bits keep their exact remainder, and a negative dividend keeps its sign,
    // as with C++ %.
    const QList<Mod> mods = {
        {12345, 5, 0, 12345, 5},       {12343.4, 5, 3, 12343, 5},  {7.5, 2.5, 2, 8, 3},
        {-7, 3, -1, -7, 3},            {2.5, 0.4, 0, 3, 0},        {98765432109, 5, 4, 98765432109, 5},
        {-98765432109.0, 7, -98765432109 % 7, -98765432109.0, 7},
    };
    // The case is copied because ModLarge rewrites its reference arguments, which are then
    // compared with the expected rounded values.
    for (Mod m : mods) {
        double first = m.first, second = m.second;
        EXPECT_EQ(CAccountsManager::ModLarge(first, second), m.remainder) << m.first << " mod " << m.second;
        EXPECT_EQ(first, m.firstAfter);
        EXPECT_EQ(second, m.secondAfter);
    }
}

TEST_F(RulesTest, DistancesAndRelationsPerSideAndKind)
{
    // The client's bid 1.2498 and ask 1.2500; limit offset 10 pips, stop offset 20 pips.
    struct Entry
    {
        kestro::OperationTypeEnum side;
        double nearest;
        const char *relation;
    };
    // Buy limit is ask minus 10 pips, giving 1.2490. Buy stop is ask plus 20 pips, giving 1.2520.
    // Sell limit is bid plus 10 pips, giving 1.2508. Sell stop is bid minus 20 pips, giving
    // 1.2478. A side value of 0 gets the sell-stop answer.
    const QList<Entry> entries = {{BuyType, 1.2490, "<"},
                                  {BuyStopType, 1.2520, ">"},
                                  {SellType, 1.2508, ">"},
                                  {SellStopType, 1.2478, "<"},
                                  {kestro::OperationTypeEnum(0), 1.2478, "<"}};
    for (const Entry &e : entries) {
        EXPECT_NEAR(accounts.LimitPrice2(e.side, 2), e.nearest, 1e-9) << e.side;
        EXPECT_EQ(CAccountsManager::LimitRelation(e.side), e.relation) << e.side;
    }

    struct SlTp
    {
        kestro::OperationTypeEnum side;
        const char *kind;
        double offset;
        const char *relation;
    };
    // Stop-loss lies 20 pips away and take-profit 10 pips away, below the price for buys and above
    // it for sells, with the opposite relation in each case.
    const QList<SlTp> slTps = {
        {BuyType, "SL", -0.0020, "<"},  {BuyType, "TP", 0.0010, ">"},     {BuyStopType, "SL", -0.0020, "<"},
        {BuyStopType, "TP", 0.0010, ">"}, {SellType, "SL", 0.0020, ">"},  {SellType, "TP", -0.0010, "<"},
        {SellStopType, "SL", 0.0020, ">"}, {SellStopType, "TP", -0.0010, "<"},
        // Only the exact texts count: anything else is a stop-loss by its offset and "<".
        {BuyType, "tp", -0.0020, "<"},  {SellType, "sl", 0.0020, "<"},    {SellType, "", 0.0020, "<"},
    };
    for (const SlTp &s : slTps) {
        EXPECT_NEAR(CAccountsManager::SlTpOffsetVal(s.side, *param(2), s.kind), s.offset, 1e-12)
            << s.side << s.kind;
        // The nearest stop-loss or take-profit price is the given base 1.25 plus the signed
        // offset.
        EXPECT_NEAR(accounts.SlTpPrice2(s.side, 2, s.kind, 1.25), 1.25 + s.offset, 1e-12) << s.side << s.kind;
        EXPECT_EQ(CAccountsManager::SlTpRelation(s.side, s.kind), s.relation) << s.side << s.kind;
    }

    // An unknown symbol returns -1, as does any symbol once Reset has cleared the book.
    EXPECT_EQ(accounts.LimitPrice2(BuyType, 99), -1);
    EXPECT_EQ(accounts.SlTpPrice2(SellType, 99, "SL", 1.25), -1);
    accounts.Reset();
    EXPECT_EQ(accounts.LimitPrice2(BuyType, 2), -1);
    EXPECT_EQ(accounts.SlTpPrice2(SellType, 2, "SL", 1.25), -1);
}

TEST_F(RulesTest, TheDistanceTestIsStrictAndKeepsAnUnchangedNumber)
{
    // Entry price against the buy limit's nearest price 1.2490.
    EXPECT_EQ(accounts.NewLimitOrder(BuyType, 2, 1, 1.2490, Client), InvalidPriceResult);
    // The distance rule is strict: 1.2490 equals the nearest allowed price and fails, while 1.2489
    // lies beyond it and passes.
    EXPECT_EQ(accounts.NewLimitOrder(BuyType, 2, 1, 1.2489, Client), SuccessResult);
    // A sell position's stop-loss from its closing price 1.2500: nearest 1.2520.
    EXPECT_EQ(accounts.NewSLTPOrder(1002, 1, Client, 1.2520), InvalidPriceResult);
    EXPECT_EQ(accounts.NewSLTPOrder(1002, 1, Client, 1.2521), SuccessResult);
    EXPECT_EQ(accounts.NewSLTPOrder(1002, 1, Client, QString("1.2521")), SuccessResult) << "numeric text";

    // Entry order 501 sits at 1.2495 with a stop-loss of 1.2485, both too close by now.
    auto order = account(6)->Orders()->Item("501");
    order->setLimitPrice(1.2495);
    order->setSlPrice(1.2485);
    // A value equal to the one the order already holds skips the distance test. For example,
    // 1.2495 passes here although it is above 1.2490, while the changed 1.2494 fails.
    EXPECT_EQ(accounts.UpdateLimitOrder(501, 1, 1.2495, Client), SuccessResult) << "the price it has";
    EXPECT_EQ(accounts.UpdateLimitOrder(501, 1, 1.2495, Client, 1.2485), SuccessResult) << "the stop-loss it has";
    // The text "1.2485" is compared against the stored number, is not found equal, and so meets
    // the distance test.
    EXPECT_EQ(accounts.UpdateLimitOrder(501, 1, 1.2495, Client, QString("1.2485")), InvalidPriceResult)
        << "text never equals a number";
    EXPECT_EQ(accounts.UpdateLimitOrder(501, 1, 1.2494, Client), InvalidPriceResult);

    // The tick rule applies to an unchanged value as well: the entry price -1 as the grid moves.
    EXPECT_EQ(accounts.NewLimitOrder(BuyType, 2, 1, -1, Client), SuccessResult);
    symbol(2)->setTickPips(11);
    EXPECT_EQ(accounts.NewLimitOrder(BuyType, 2, 1, -1, Client), InvalidPriceResult);
    EXPECT_EQ(accounts.UpdateLimitOrder(501, 1, 1.2495, Client), InvalidPriceResult);
}

TEST_F(RulesTest, ANullOrATextThatIsNoNumberFailsAsStopLossOrTakeProfit)
{
    // A QVariant holding nullptr counts as a supplied value and is refused, unlike the empty
    // QVariant() that passes further down.
    const QVariant null = QVariant::fromValue(nullptr);
    const QList<std::pair<const char *, QVariant>> values = {{"Null", null}, {"text", QString("abc")},
                                                             {"half a number", QString("1.23x")}};
    for (const auto &[name, value] : values) {
        EXPECT_EQ(accounts.NewLimitOrder(BuyType, 2, 1, 1.24, Client, value), InvalidPriceResult) << name;
        EXPECT_EQ(accounts.NewLimitOrder(BuyType, 2, 1, 1.24, Client, QString(), value), InvalidPriceResult) << name;
        EXPECT_EQ(accounts.NewSLTPOrder(1001, 1, Client, value), InvalidPriceResult) << name;
        EXPECT_EQ(accounts.UpdateSLTPOrder(502, 1, Client, QString(), value), InvalidPriceResult) << name;
    }
    // None of the twelve refused calls left an entry in the recorder.
    EXPECT_EQ(recorder.count(), 0);
    // No value at all is no stop-loss.
    EXPECT_EQ(accounts.NewLimitOrder(BuyType, 2, 1, 1.24, Client, QVariant(), QVariant()), SuccessResult);
}

} // namespace
