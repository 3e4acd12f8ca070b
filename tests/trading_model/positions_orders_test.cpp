/*
 * Tests open positions, orders and alerts against the Market fixture. Book adds two helpers: one
 * opens a position on the fixture account and one places a one-lot buy limit order. The tests
 * cover rounding prices to display precision, close prices, commission, floating profit, interest
 * accrual and refusals of duplicate or parameterless entries. They also cover faults when
 * parameter objects are missing and releasing a position set twice.
 */
#include "model_fixture.h"

#include "trading/model/alerts.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"

#include "platform/fault.h"

using namespace kestro;
using namespace kestro::testing;

namespace {

struct Book : Market
{
    // By default a position is 2 lots of symbol 2 with no interest and a fixed open time.
    std::shared_ptr<COpenPosition> open(qint32 ticket, OperationTypeEnum side, double price, double lots = 2,
                                        double interest = 0, qint32 symbolId = 2)
    {
        return account->OpenPositions()->Add(price, param(symbolId), lots, side, ticket, account, interest,
                                             QStringLiteral("01/02/2009 10:00:00"));
    }
    // A stop-loss or take-profit of -1 is the no-price marker, which the order keeps unrounded.
    std::shared_ptr<COrder> order(qint32 id, double limit, double sl = -1, double tp = -1, qint32 ioId = 0)
    {
        return account->Orders()->Add(0, tp, sl, limit, param(2), 1, ioId, BuyType, LimitOrdersType, id, 0,
                                      QDateTime(), QStringLiteral("t"));
    }
};

} // namespace

TEST_F(Book, PositionKeepsItsDataAndPricesAtDisplayPrecision)
{
    const auto p = open(1234, BuyType, 1.234567, 2, 3);
    ASSERT_TRUE(p);
    // Symbol 2 has pip location -4, so 1.234567 is stored at four decimals as 1.2346.
    EXPECT_DOUBLE_EQ(p->Price(), 1.2346);
    EXPECT_EQ(p->Account(), account);
    EXPECT_EQ(p->Interest(), 3);
    EXPECT_EQ(p->PosTime(), QStringLiteral("01/02/2009 10:00:00"));
    EXPECT_FALSE(p->Liquidated());
    EXPECT_EQ(account->OpenPositions()->Item(QStringLiteral("1234")), p);
    // Item also accepts a number; with one position in the set, number 1 returns it.
    EXPECT_EQ(account->OpenPositions()->Item(1), p);
}

TEST_F(Book, ClosePricesCommissionAndFloatingProfit)
{
    const auto buy = open(1, BuyType, 1.1950, 2, 3);
    const auto sell = open(2, SellType, 1.2053, 2, 0);
    EXPECT_DOUBLE_EQ(buy->ClosePrice(), 1.2000); // client bid
    EXPECT_DOUBLE_EQ(sell->ClosePrice(), 1.2003); // client ask
    EXPECT_DOUBLE_EQ(buy->RefClosePrice(), 1.5);
    // Commission is 3.5 a lot charged on 2 lots, shown as a cost.
    EXPECT_EQ(buy->Commission(), -7);

    // (1.2000 - 1.1950) x 1.5 x 2 x 100000 = 1500; on close: - 7 commission + 3 interest.
    EXPECT_DOUBLE_EQ(buy->FloatingProfitLoss(ON_CLOSE_TYPE), 1496);
    // ON_OPEN_TYPE leaves out commission and interest. For the sell, (1.2053 - 1.2003) x 1.5 x 2 x
    // 100000 = 1500, and on close it becomes 1500 - 7 = 1493.
    EXPECT_DOUBLE_EQ(buy->FloatingProfitLoss(ON_OPEN_TYPE), 1500);
    EXPECT_DOUBLE_EQ(sell->FloatingProfitLoss(ON_OPEN_TYPE), 1500);
    EXPECT_DOUBLE_EQ(account->OpenPositions()->TotalFloatingProfitLoss(ON_CLOSE_TYPE), 1496 + 1493);

    // A new quote shows at once.
    eur->setBid(1.2010);
    // (1.2010 - 1.1950) x 1.5 x 2 x 100000 = 1800, read from the live bid with no refresh call.
    EXPECT_DOUBLE_EQ(buy->FloatingProfitLoss(ON_OPEN_TYPE), 1800);
}

TEST_F(Book, TotalAddsPositionsRoundedOneByOne)
{
    // Two symbols in whole money (reference id 1 quotes 1.0): deal profits 10.004 and 0.004.
    const auto a = symbols.AddByObject(makeSymbol(5, 1, -3, 10.004, 10.004));
    // Each deal opens at price 0 with one lot and factor 1, so its profit is its quote. Rounded
    // one by one, 10.004 and 0.004 give 10.00 + 0.00. Summing first would give 10.008, which
    // rounds to 10.01.
    const auto b = symbols.AddByObject(makeSymbol(6, 1, -3, 0.004, 0.004));
    symbols.AddByObject(makeSymbol(1, 1, 0, 1, 1));
    a->setFactor(1);
    b->setFactor(1);
    // Nine fields for each of symbols 5, 6 and 1, all zero, so no spread or commission changes the
    // quotes.
    client->RefreshClientParams(QStringLiteral("5,0,0,0,0,0,0,0,0,6,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0"), symbols,
                                nullptr, false, 1);
    // A fresh set, apart from the account's own, so only these two deals are summed; an empty set
    // totals 0.
    const auto positions = std::make_shared<COpenPositions>();
    EXPECT_EQ(positions->TotalFloatingProfitLoss(ON_OPEN_TYPE), 0);
    positions->Add(0, param(5), 1, BuyType, 1, account, 0, {});
    positions->Add(0, param(6), 1, BuyType, 2, account, 0, {});
    EXPECT_DOUBLE_EQ(positions->TotalFloatingProfitLoss(ON_OPEN_TYPE), 10.00);
}

TEST_F(Book, InterestAccrual)
{
    eur->setFactor(100000);
    const auto buy = open(1, BuyType, 1.2, 2, 1);
    const auto sell = open(2, SellType, 1.2, 2, 0);
    // 0.0365 / 365 x 2 lots x 100000 = 20, added to the opening interest of 1 to give 21. The sell
    // uses the second rate: -0.01825 / 365 x 2 x 100000 = -10.
    EXPECT_EQ(buy->AddInterest(1, 0.0365, -0.01825, 365), 20);
    EXPECT_EQ(buy->Interest(), 21);
    EXPECT_EQ(sell->AddInterest(1, 0.0365, -0.01825, 365), -10);
    // A zero divisor faults before anything is added, so interest stays 21.
    EXPECT_THROW(buy->AddInterest(1, 0.0365, -0.01825, 0), platform::Fault);
    EXPECT_EQ(buy->Interest(), 21);
}

TEST_F(Book, PositionAddRefusalsLeaveTheSetAlone)
{
    const auto first = open(1, BuyType, 1.2);
    // A duplicate ticket is refused even with another side and price, and the first position stays
    // as it was.
    EXPECT_FALSE(open(1, SellType, 1.3));
    EXPECT_EQ(account->OpenPositions()->Item(QStringLiteral("1"))->Type_no(), BuyType);
    EXPECT_FALSE(account->OpenPositions()->Add(1.2, nullptr, 1, BuyType, 2, account, 0, {}));
    EXPECT_EQ(account->OpenPositions()->Count(), 1);
    EXPECT_FALSE(account->OpenPositions()->Item(QStringLiteral("9")));
    // Removing an unknown ticket does nothing.
    account->OpenPositions()->Remove(QStringLiteral("9"));
    EXPECT_EQ(account->OpenPositions()->Count(), 1);

    // Missing parameter objects surface as faults to the caller.
    COpenPosition scratch;
    EXPECT_THROW(scratch.ClosePrice(), platform::Fault);
    EXPECT_THROW(scratch.setPrice(1.2), platform::Fault);
    eur->setRefID(8); // no parameters for the reference symbol
    // Re-linking reference parameters leaves symbol 2 without any, and both single and total
    // profit then fault.
    client->Params()->SetParamsRefParams();
    EXPECT_THROW(first->FloatingProfitLoss(ON_OPEN_TYPE), platform::Fault);
    EXPECT_THROW(account->OpenPositions()->TotalFloatingProfitLoss(ON_OPEN_TYPE), platform::Fault);
}

TEST_F(Book, ReleasingPositionsTwiceIsHarmless)
{
    const auto p = open(1, BuyType, 1.2);
    const auto positions = account->OpenPositions();
    // Releasing clears each position's link back to its account and empties the set; a second
    // release must not throw.
    positions->Deallocate();
    EXPECT_FALSE(p->Account());
    EXPECT_EQ(positions->Count(), 0);
    positions->Deallocate();
}

TEST_F(Book, OrdersKeepTheNoPriceMarkerAndDisplayPrecision)
{
    const auto o = order(5, 1.234567);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->slPrice(), -1);
    EXPECT_EQ(o->tpPrice(), -1);
    EXPECT_DOUBLE_EQ(o->LimitPrice(), 1.2346);
    EXPECT_EQ(o->OrderType(), LimitOrdersType);
    EXPECT_EQ(o->OrderTime(), QStringLiteral("t"));

    // Order id 5 is already taken, so the add is refused and the first limit price is kept.
    EXPECT_FALSE(order(5, 1.5));
    EXPECT_DOUBLE_EQ(account->Orders()->Item(QStringLiteral("5"))->LimitPrice(), 1.2346);
    EXPECT_FALSE(account->Orders()->Add(0, -1, -1, 1, nullptr, 1, 0, BuyType, LimitOrdersType, 6, 0, {}, {}));
    EXPECT_EQ(account->Orders()->Count(), 1);

    COrder scratch;
    // Without a parameter object, a limit price cannot be rounded and the call faults.
    EXPECT_THROW(scratch.setLimitPrice(1.5), platform::Fault);
}

TEST_F(Book, AlertsCopyTheSymbolId)
{
    const auto alerts = client->Alerts();
    const auto a = alerts->Add(7, 1, eur, BID_GREATER, 1.2);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->SymbolID(), 2);
    // Alert id 1 is refused again even for another symbol; a null symbol is refused outright.
    EXPECT_FALSE(alerts->Add(7, 1, usd, ASK_LESS, 1.0));
    EXPECT_FALSE(alerts->Add(7, 2, nullptr, ASK_LESS, 1.0));
    EXPECT_EQ(alerts->Item(QStringLiteral("1"))->AlertCondition(), BID_GREATER);
    EXPECT_EQ(alerts->Count(), 1);
    // The fault leaves the copied symbol id at 2 while Symbol() then reads empty.
    EXPECT_THROW(a->setSymbol(nullptr), platform::Fault);
    EXPECT_EQ(a->SymbolID(), 2);
    EXPECT_FALSE(a->Symbol());
}
