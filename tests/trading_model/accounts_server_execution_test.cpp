// Server-side execution of the accounts engine: order, stop-loss/take-profit and alert hits,
// liquidation at the liquidation point, the interest run and alert upkeep.

#include "../support/manual_clock.h"
#include "../trading_infra/fault_of.h"
#include "engine_fixture.h"
#include "platform/dates.h"
#include "trading/model/alerts.h"

#include <functional>

namespace kestro::test {
namespace {

// One RaiseHitOrder report, copied out of the reference arguments so that it outlives the signal
// call.
struct Hit
{
    OrdersTypeEnum type;
    qint32 orderId;
    qint32 accountId;
    // Set by the engine for hits that come later in the same check than one whose listener set
    // done (see DoneMarksLaterHitsOfTheCallAsSecond).
    bool secondHit;
    // In the expectations, entry orders and stop-losses report 1 and take-profits report 2.
    qint16 slOrTp;
};

// One SendLiqPosition report: the position's keys, its close prices, its lots and the account's
// effective margin.
struct LiqPosition
{
    qint32 client, account, ticket, symbol;
    double closePrice, refClosePrice, lots, effectiveMargin;
};

class ServerExecution : public EngineFixture
{
protected:
    ServerExecution()
    {
        // With server-side execution, the price road itself runs order and alert checks and the
        // liquidation check. The client-side tests show that it then skips them.
        engine.setExecutionSide(SERVER_SIDE_EXECUTION);
        // Every symbol trades on the test's Wednesday; its weekly break is Saturday to Sunday.
        for (const auto &symbol : symbols->Items()) {
            // The trading times follow the manual clock, so a test's market-open state depends on
            // the clock and on setClosed, not on real time.
            auto times = std::make_shared<CSymbolTradingTimes>(clock);
            times->setCloseDay(QStringLiteral("SATURDAY"));
            times->setCloseTime(QStringLiteral("00:00"));
            times->setOpenDay(QStringLiteral("SUNDAY"));
            times->setOpenTime(QStringLiteral("22:00"));
            symbol->SymbolTradingTimes = times;
            // The hit tests expect hitTime to equal this stamp read day first (4 March, 12:15:30),
            // not the clock's 12:00.
            symbol->setLastQuteTime(QStringLiteral("04/03/2026 12:15:30"));
        }
        // Kept so tests can set its liquidation and interest rules and pass it to direct
        // CheckAlertsHit calls.
        node = addTrader(3);
        addAccount(3, 10);
        engine.RaiseHitOrder.connect([this](OrdersTypeEnum &type, std::shared_ptr<COrder> &order,
                                            std::shared_ptr<CAccount> &account, bool &second, bool &done,
                                            qint16 &slOrTp) {
            hits.push_back({type, order->OrderId(), account->AccountID(), second, slOrTp});
            // With markDone empty, done stays as the engine passed it, so no later hit is marked
            // second.
            if (markDone)
                done = markDone(*order);
        });
        engine.RaiseHitAlert.connect([this](std::shared_ptr<CAlert> &alert, std::shared_ptr<CClient> &) {
            alertHits.push_back(alert->ID());
        });
        engine.SendLiqPosition.connect([this](qint32 &c, qint32 &a, qint32 &t, qint32 &s, double &cp, double &rp,
                                              double &l, double &em) { liquidated.push_back({c, a, t, s, cp, rp, l, em}); });
        engine.SendLiquidateAccount.connect([this](qint32 &c, qint32 &a) { liquidatedAccounts.push_back({c, a}); });
        engine.ChangePosInterest.connect([this](qint32 &, qint32 &a, qint32 &t, double &i) {
            positionInterest.push_back({a, t, i});
        });
        engine.ChangeTotInterest.connect([this](qint32 &, qint32 &a, double &t) { totalInterest.push_back({a, t}); });
    }

    // Status 0 is a waiting order; the tests pass 11 for one already hit. A stop-loss or
    // take-profit of -1 means none is set.
    std::shared_ptr<COrder> limitOrder(qint32 id, OperationTypeEnum side, double price, qint16 status = 0)
    {
        return engine.AddNewOrder(3, 10, id, LimitOrdersType, side, 0, 1, EURUSD, price, -1, -1, status, 0,
                                  QDateTime(), QString());
    }

    // Attaches to ticket 100 with the given levels; -1 or 0 leaves a level unset.
    std::shared_ptr<COrder> slTpOrder(qint32 id, OperationTypeEnum side, double sl, double tp)
    {
        return engine.AddNewOrder(3, 10, id, SlTpType, side, 100, 1, EURUSD, 0, sl, tp, 0, 0, QDateTime(), QString());
    }

    // A direct call: unlike the price road, it runs even on the client side, as
    // PriceRoadRunsTheChecksOnlyOnTheServerSide shows.
    void checkOrders() { engine.CheckOrdersHit(engine.Account(3, 10), node->SymbolParam(EURUSD)); }

    // Deposit, margin requirement and credit of account 10, as a summaries update brings them.
    void figures(double deposit, double marginReq, double credit = 0, bool lock = false, qint32 account = 10)
    {
        // Each call also runs the liquidation check, which every liquidation test below relies on.
        engine.UpdateAccountSummaries(3, account, 0, marginReq, 0, deposit, credit, 0, lock, 0);
    }

    std::shared_ptr<testsupport::ManualClock> clock =
        std::make_shared<testsupport::ManualClock>(QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    std::shared_ptr<CClient> node;
    // Returning true sets the done flag for the order just hit.
    std::function<bool(const COrder &)> markDone;
    std::vector<Hit> hits;
    std::vector<qint32> alertHits;
    std::vector<LiqPosition> liquidated;
    std::vector<std::pair<qint32, qint32>> liquidatedAccounts;
    std::vector<std::tuple<qint32, qint32, double>> positionInterest;
    std::vector<std::pair<qint32, double>> totalInterest;
};

// ---- Entry orders

struct LimitCase
{
    OperationTypeEnum side;
    double limit;
    double bid; // the client ask is 2 pips above
    bool hit;
    double hitPrice;
};

TEST_F(ServerExecution, EntryOrderHits)
{
    // setPrice puts the raw ask 3 pips over the bid, yet the hit prices show a client ask 2 pips
    // over it. For example, a buy limit at 1.1002 hits at bid 1.1000, while one at 1.1001 does
    // not.
    const LimitCase cases[] = {
        {BuyType, 1.1002, 1.1000, true, 1.1002},      // buy limit: ask exactly at the limit
        {BuyType, 1.1001, 1.1000, false, 0},
        {BuyStopType, 1.1002, 1.1000, true, 1.1002},  // buy stop: ask at or above
        {BuyStopType, 1.1003, 1.1000, false, 0},
        {SellType, 1.1000, 1.1000, true, 1.1000},     // sell limit: bid at or above
        {SellType, 1.1001, 1.1000, false, 0},
        {SellStopType, 1.1000, 1.1000, true, 1.1000}, // sell stop: bid exactly at the limit
        {SellStopType, 1.0999, 1.1000, false, 0},
    };
    qint32 id = 1;
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " limit " << c.limit);
        hits.clear();
        const auto order = limitOrder(id, c.side, c.limit);
        setPrice(EURUSD, c.bid, c.bid + 0.0003);
        checkOrders();
        if (c.hit) {
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].type, LimitOrdersType);
            EXPECT_EQ(hits[0].orderId, id);
            EXPECT_EQ(hits[0].slOrTp, 1);
            EXPECT_DOUBLE_EQ(order->hitPrice(), c.hitPrice);
            EXPECT_EQ(order->hitTime(), platform::wallClock(QDate(2026, 3, 4), QTime(12, 15, 30)));
        } else {
            EXPECT_TRUE(hits.empty());
            EXPECT_EQ(order->hitPrice(), 0);
        }
        // Deleting the order and moving to a new id keeps each case's check to the one order it
        // created.
        engine.DeleteOrder(3, 10, id++);
    }
}

struct SlTpCase
{
    OperationTypeEnum side;
    double sl, tp, bid;
    qint16 slOrTp; // 0: no hit
    double price;
};

TEST_F(ServerExecution, StopLossAndTakeProfitHits)
{
    // A buy sell-limit at 1.1000 with the bid at 1.1001 does not hit. In the both-levels case the
    // ask 1.0002 is at or over the 1.0000 stop and under the 1.0005 target, and 1 is expected.
    const SlTpCase cases[] = {
        // Closing a buy position: sell at the bid.
        {SellType, -1, 1.2000, 1.2000, 2, 1.2000},
        {SellType, -1, 1.2000, 1.1999, 0, 0},
        {SellType, 1.1000, 1.2000, 1.1000, 1, 1.1000},
        {SellType, 1.1000, -1, 1.1001, 0, 0},
        // Closing a sell position: buy at the ask (bid + 2 pips).
        {BuyType, 1.2002, -1, 1.2000, 1, 1.2002},
        {BuyType, 1.2003, 1.0002, 1.2000, 0, 0},
        {BuyType, -1, 1.0002, 1.0000, 2, 1.0002},
        // Both levels met: only the stop-loss is reported.
        {BuyType, 1.0000, 1.0005, 1.0000, 1, 1.0002},
        {SellType, 0, 0, 1.1000, 0, 0}, // no level set
    };
    qint32 id = 1;
    for (const SlTpCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " sl " << c.sl << " tp " << c.tp << " bid " << c.bid);
        hits.clear();
        const auto order = slTpOrder(id, c.side, c.sl, c.tp);
        setPrice(EURUSD, c.bid, c.bid + 0.0003);
        checkOrders();
        if (c.slOrTp) {
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].type, SlTpType);
            EXPECT_EQ(hits[0].slOrTp, c.slOrTp);
            EXPECT_DOUBLE_EQ(order->hitPrice(), c.price);
        } else {
            EXPECT_TRUE(hits.empty());
        }
        engine.DeleteOrder(3, 10, id++);
    }
}

TEST_F(ServerExecution, DoneMarksLaterHitsOfTheCallAsSecond)
{
    // Expected: three hits from these five orders. The first two are not marked second; the third
    // comes after order 2's listener returned done and is marked.
    limitOrder(1, BuyType, 1.2);
    limitOrder(2, BuyType, 1.2);
    limitOrder(3, BuyType, 1.2);
    limitOrder(4, BuyType, 1.2, 11); // already hit: never tested
    limitOrder(5, BuyType, 1.2, 1);
    hits.clear();
    // Set beforehand so the test can see that the check clears the account's liquidation lock.
    engine.Account(3, 10)->setLockLiquidate(true);

    markDone = [](const COrder &o) { return o.OrderId() == 2; };
    checkOrders();
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_FALSE(hits[0].secondHit);
    EXPECT_FALSE(hits[1].secondHit);
    EXPECT_TRUE(hits[2].secondHit);
    EXPECT_FALSE(engine.Account(3, 10)->LockLiquidate());

    // The engine leaves the status alone: waiting orders hit again at the next check.
    hits.clear();
    markDone = nullptr;
    checkOrders();
    EXPECT_EQ(hits.size(), 3u);
}

TEST_F(ServerExecution, PriceRoadRunsTheChecksOnlyOnTheServerSide)
{
    limitOrder(1, BuyType, 1.2);
    engine.AddNewAlert(3, 7, EURUSD, BID_GREATER, 1.0, SoundAlertType, true);
    hits.clear();

    // Bid 1.1 meets BID_GREATER 1.0, so both the order and alert 7 fire through the road.
    tick(EURUSD, 1.1, 1.1002);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(alertHits, std::vector<qint32>{7});

    // A closed market still tests alerts, not orders.
    symbols->Item(QStringLiteral("2"))->SymbolTradingTimes->setClosed(true);
    // With the market closed, the alert count rises to 2 while the order hits stay at 1.
    tick(EURUSD, 1.1, 1.1002);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(alertHits.size(), 2u);

    // Client side: the road checks nothing, a direct call still does.
    symbols->Item(QStringLiteral("2"))->SymbolTradingTimes->setClosed(false);
    engine.setExecutionSide(CLIENT_SIDE_EXECUTION);
    tick(EURUSD, 1.1, 1.1002);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(alertHits.size(), 2u);
    // Direct calls ignore the execution side: one more order hit and one more alert hit.
    checkOrders();
    engine.CheckAlertsHit(node, node->SymbolParam(EURUSD));
    EXPECT_EQ(hits.size(), 2u);
    EXPECT_EQ(alertHits.size(), 3u);
}

// ---- Alerts

struct AlertCase
{
    AlertConditionsEnum condition;
    double value, bid; // the client ask is 2 pips above the bid
    bool hit;
    double price;
};

TEST_F(ServerExecution, AlertHits)
{
    // Each condition is strict. ASK_GREATER 1.3000 fails at bid 1.2998 (client ask 1.3000) and
    // hits at bid 1.2999 with price 1.3001. ASK_LESS hits at bid 1.2997 with price 1.2999.
    const AlertCase cases[] = {
        {BID_GREATER, 1.3000, 1.3000, false, 0}, {BID_GREATER, 1.3000, 1.3001, true, 1.3001},
        {BID_LESS, 1.3000, 1.3000, false, 0},    {BID_LESS, 1.3000, 1.2999, true, 1.2999},
        {ASK_GREATER, 1.3000, 1.2998, false, 0}, {ASK_GREATER, 1.3000, 1.2999, true, 1.3001},
        {ASK_LESS, 1.3000, 1.2998, false, 0},    {ASK_LESS, 1.3000, 1.2997, true, 1.2999},
    };
    for (const AlertCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "condition " << c.condition << " bid " << c.bid);
        alertHits.clear();
        // Every case reuses alert id 7, and it is deleted at the end of the case.
        engine.AddNewAlert(3, 7, GBPUSD, c.condition, c.value, SMSAlertType, true);
        setPrice(GBPUSD, c.bid, c.bid + 0.0003);
        engine.CheckAlertsHit(node, node->SymbolParam(GBPUSD));
        const auto alert = node->Alerts()->Item(QStringLiteral("7"));
        if (c.hit) {
            EXPECT_EQ(alertHits, std::vector<qint32>{7});
            EXPECT_DOUBLE_EQ(alert->hitPrice(), c.price);
            EXPECT_EQ(alert->hitTime(), platform::wallClock(QDate(2026, 3, 4), QTime(12, 15, 30)));
            // The alert stays and fires again at the next change that meets it.
            engine.CheckAlertsHit(node, node->SymbolParam(GBPUSD));
            EXPECT_EQ(alertHits.size(), 2u);
        } else {
            EXPECT_TRUE(alertHits.empty());
        }
        engine.DeleteAlert(3, 7);
    }
}

TEST_F(ServerExecution, AlertUpkeepKeepsTheIndex)
{
    // Counts the clients that the symbol's index lists as holding alerts, which must follow adds,
    // moves and deletes.
    const auto clientsWithAlerts = [this](qint32 symbol) { return indexOf(symbol)->ClientsHaveAlerts()->Count(); };
    engine.AddNewAlert(3, 7, GBPUSD, BID_LESS, 1.2, SoundAlertType, false);
    engine.AddNewAlert(99, 8, GBPUSD, BID_LESS, 1.2, SoundAlertType, true); // no such node: nothing
    EXPECT_EQ(clientsWithAlerts(GBPUSD), 1);
    EXPECT_EQ(node->Alerts()->Count(), 1);

    // The alert id comes before the client id here, unlike AddNewAlert and DeleteAlert. Moving the
    // alert to EURUSD moves its index entry from GBPUSD.
    engine.UpdateAlert(7, 3, EURUSD, ASK_GREATER, 1.5);
    const auto alert = node->Alerts()->Item(QStringLiteral("7"));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->SymbolID(), EURUSD);
    EXPECT_EQ(alert->AlertCondition(), ASK_GREATER);
    EXPECT_DOUBLE_EQ(alert->AlertValue(), 1.5);
    EXPECT_EQ(clientsWithAlerts(GBPUSD), 0);
    EXPECT_EQ(clientsWithAlerts(EURUSD), 1);

    engine.DeleteAlert(3, 8); // not held: nothing
    engine.DeleteAlert(3, 7);
    EXPECT_EQ(node->Alerts()->Count(), 0);
    EXPECT_EQ(clientsWithAlerts(EURUSD), 0);

    // An unknown client faults on delete, though the add for client 99 above was silent; an
    // unknown symbol 77 faults on add.
    EXPECT_EQ(faultOf([&] { engine.DeleteAlert(99, 7); }), platform::FaultKind::Object);
    EXPECT_EQ(faultOf([&] { engine.AddNewAlert(3, 9, 77, BID_LESS, 1, SoundAlertType, true); }),
              platform::FaultKind::Object);

    // In just-accounts mode, the delete for an unknown client is ignored instead of faulting.
    engine.setJustAccounts(true);
    engine.AddNewAlert(3, 7, GBPUSD, BID_LESS, 1.2, SoundAlertType, true);
    engine.DeleteAlert(99, 7); // ignored altogether
    EXPECT_EQ(node->Alerts()->Count(), 1);
}

// ---- Liquidation

struct LiquidationCase
{
    const char *what;
    LiquidationTypeEnum type;
    double point;
    double deposit, marginReq;
    bool liquidates;
};

TEST_F(ServerExecution, LiquidationPoint)
{
    // The equity cases show that equity is rounded to two decimals and liquidates at or below the
    // point: 100.004 gives 100.00 and liquidates, 100.006 gives 100.01 and does not. Margin level
    // 50/100 is 50 per cent and liquidates; 50.01 per cent does not. Types 0 and 3 never
    // liquidate, even with the point at 1e9.
    const LiquidationCase cases[] = {
        {"equity rounds down to the point", EQUITY_LIQUIDATION, 100, 100.004, 500, true},
        {"equity rounds up past the point", EQUITY_LIQUIDATION, 100, 100.006, 500, false},
        {"margin level 50 per cent", MARGIN_LEVEL_LIQUIDATION, 50, 50, 100, true},
        {"margin level 50.01 per cent", MARGIN_LEVEL_LIQUIDATION, 50, 50.01, 100, false},
        {"no rule of its own", LiquidationTypeEnum(0), 1e9, 0, 100, false},
        {"an unknown rule", LiquidationTypeEnum(3), 1e9, 0, 100, false},
    };
    // An open position is needed, since an account without one is never liquidated
    // (AccountsThatAreNeverLiquidated).
    engine.AddNewOpenPosition(3, 10, 100, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
    // A second node whose equity rule is met, checked before each case: its value must not carry
    // over to a node without a rule.
    const auto other = addTrader(4);
    other->setLiquidationPoint(1e9);
    addAccount(4, 40);
    engine.AddNewOpenPosition(4, 40, 400, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
    for (const LiquidationCase &c : cases) {
        SCOPED_TRACE(c.what);
        node->setLiquidationType(c.type);
        node->setLiquidationPoint(c.point);
        // Clearing the marks lets each case liquidate anew; a marked position is not sent twice.
        engine.Account(3, 10)->OpenPositions()->Item(QStringLiteral("100"))->setLiquidated(false);
        engine.Account(4, 40)->OpenPositions()->Item(QStringLiteral("400"))->setLiquidated(false);
        liquidatedAccounts.clear();
        // The other account must liquidate first, so that its check runs just before this node's
        // case.
        engine.UpdateAccountSummaries(4, 40, 0, 500, 0, 0, 0, 0, false, 0);
        ASSERT_EQ(liquidatedAccounts.size(), 1u);
        liquidatedAccounts.clear();
        figures(c.deposit, c.marginReq);
        EXPECT_EQ(liquidatedAccounts.size(), c.liquidates ? 1u : 0u);
    }
}

TEST_F(ServerExecution, LiquidationSendsEveryOpenPositionAndLogsTheFigures)
{
    node->setLiquidationPoint(100);
    engine.AddNewOpenPosition(3, 10, 100, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
    engine.AddNewOpenPosition(3, 10, 101, GBPUSD, 2, 1.3, SellType, 0, QString(), QString(), true);
    logs.clear();
    // Balance 80.5, margin requirement -40, credit 10. Equity 80.5 + 10 - 40 = 50.5 is under the
    // point of 100, and the margin level 50.5 / 40 gives the logged 126.25%.
    figures(80.5, -40, 10);

    ASSERT_EQ(liquidated.size(), 2u);
    const LiqPosition &a = liquidated[0];
    EXPECT_EQ(std::tie(a.client, a.account, a.ticket, a.symbol), std::make_tuple(3, 10, 100, qint32(EURUSD)));
    EXPECT_DOUBLE_EQ(a.closePrice, 1.1);
    EXPECT_DOUBLE_EQ(a.refClosePrice, 1);
    EXPECT_DOUBLE_EQ(a.lots, 1);
    EXPECT_DOUBLE_EQ(a.effectiveMargin, 50.5);
    const LiqPosition &b = liquidated[1];
    EXPECT_EQ(b.ticket, 101);
    // The sell position closes at the client ask of 1.3002, and the buy closes at the 1.1 bid.
    EXPECT_DOUBLE_EQ(b.closePrice, 1.3002);
    EXPECT_DOUBLE_EQ(b.lots, 2);
    EXPECT_EQ(liquidatedAccounts, (std::vector<std::pair<qint32, qint32>>{{3, 10}}));
    // The sell of 2 GBPUSD at 1.3000 closes 2 pips higher: -40.
    EXPECT_EQ(logs, std::vector<QString>{QStringLiteral(
                        "Account 10 reached the liquidation point Equity = 100 (Balance = 80.5 Credit = 10 "
                        "Flt P/L = -40 Equity = 50.5 M Req = -40 M Level = 126.25% Eff Margin = 50.5)")});

    // Everything is marked: a second check sends and logs nothing.
    logs.clear();
    figures(80.5, -40, 10);
    EXPECT_EQ(liquidated.size(), 2u);
    EXPECT_EQ(liquidatedAccounts.size(), 1u);
    EXPECT_TRUE(logs.empty());
}

TEST_F(ServerExecution, MarginLevelSummaryNamesItsRule)
{
    node->setLiquidationType(MARGIN_LEVEL_LIQUIDATION);
    node->setLiquidationPoint(50);
    engine.AddNewOpenPosition(3, 10, 100, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
    logs.clear();
    figures(50, 100);
    EXPECT_EQ(logs, std::vector<QString>{QStringLiteral(
                        "Account 10 reached the liquidation point Margin Level = 50 (Balance = 50 Credit = 0 "
                        "Flt P/L = 0 Equity = 50 M Req = 100 M Level = 50% Eff Margin = 150)")});
}

// The point of 1e9 means every step below would liquidate without its exception. The last check,
// on the server side, proves it.
TEST_F(ServerExecution, AccountsThatAreNeverLiquidated)
{
    node->setLiquidationPoint(1e9);
    // There are no open positions yet, so nothing is liquidated.
    figures(10, 100); // no open positions
    engine.AddNewOpenPosition(3, 10, 100, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
    const auto account = engine.Account(3, 10);
    account->setDontLiquidate(true);
    figures(10, 100);
    account->setDontLiquidate(false);
    for (AccountTypeEnum type : {DemoAccountType, CoverageAccountType}) {
        account->setAccountType(type);
        figures(10, 100);
    }
    account->setAccountType(NormalAccountType);
    // On the client side the summaries update does not liquidate.
    engine.setExecutionSide(CLIENT_SIDE_EXECUTION);
    figures(10, 100);
    EXPECT_TRUE(liquidated.empty());
    EXPECT_TRUE(liquidatedAccounts.empty());

    engine.setExecutionSide(SERVER_SIDE_EXECUTION);
    figures(10, 100);
    EXPECT_EQ(liquidatedAccounts.size(), 1u);
}

TEST_F(ServerExecution, HeldBackLiquidationsOnlyLog)
{
    node->setLiquidationPoint(1e9);
    engine.AddNewOpenPosition(3, 10, 100, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
    engine.AddNewOpenPosition(3, 10, 101, GBPUSD, 1, 1.3, BuyType, 0, QString(), QString(), true);

    // The lock of the summaries update.
    logs.clear();
    // A locked update only logs; nothing is sent.
    figures(10, 100, 0, true);
    EXPECT_EQ(logs, std::vector<QString>{QStringLiteral("Liquidation is locked for account 10")});

    // A pending hit order.
    limitOrder(5, BuyType, 0.5);
    // Order 7 carries status 11, which holds liquidation back. Order 5's limit of 0.5 is not met.
    limitOrder(7, BuyType, 1.2, 11);
    logs.clear();
    figures(10, 100);
    // Both calls log, since a held-back check marks nothing.
    figures(10, 100);
    EXPECT_EQ(logs, std::vector<QString>(2, QStringLiteral("Liquidation point for account 10 but has pending order 7")));
    engine.DeleteOrder(3, 10, 7);

    // Closed markets: one line per position, nothing marked or sent.
    for (qint32 s : {EURUSD, GBPUSD})
        symbols->Item(QString::number(s))->SymbolTradingTimes->setClosed(true);
    logs.clear();
    figures(10, 100);
    EXPECT_EQ(logs, (std::vector<QString>{QStringLiteral("Ticket 100 trading is closed"),
                                          QStringLiteral("Ticket 101 trading is closed")}));
    EXPECT_TRUE(liquidated.empty());
    EXPECT_TRUE(liquidatedAccounts.empty());

    // One market opens: its position goes, the other waits.
    symbols->Item(QString::number(GBPUSD))->SymbolTradingTimes->setClosed(false);
    logs.clear();
    // Ticket 101 goes, ticket 100 is logged again, and the account is reported once although a
    // position stays open. One more log line follows the ticket line.
    figures(10, 100);
    ASSERT_EQ(liquidated.size(), 1u);
    EXPECT_EQ(liquidated[0].ticket, 101);
    EXPECT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0], QStringLiteral("Ticket 100 trading is closed"));
    EXPECT_EQ(liquidatedAccounts.size(), 1u);
}

TEST_F(ServerExecution, PriceRoadLiquidatesWhenTheMarketIsOpen)
{
    // The existing numbers show 10 per pip on 1 lot, and that equity equal to the point
    // liquidates.
    node->setLiquidationPoint(9800);
    figures(10000, 500);
    engine.AddNewOpenPosition(3, 10, 100, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
    tick(EURUSD, 1.0990, 1.0992); // -100: equity 9900
    EXPECT_TRUE(liquidatedAccounts.empty());
    symbols->Item(QStringLiteral("2"))->SymbolTradingTimes->setClosed(true);
    // Equity 9700 is below the point, but the price road does not liquidate while the market is
    // closed.
    tick(EURUSD, 1.0970, 1.0972); // -300, but the market is closed
    EXPECT_TRUE(liquidatedAccounts.empty());
    symbols->Item(QStringLiteral("2"))->SymbolTradingTimes->setClosed(false);
    tick(EURUSD, 1.0980, 1.0982); // -200: equity 9800, at the point
    EXPECT_EQ(liquidatedAccounts.size(), 1u);
}

// ---- Interest

TEST_F(ServerExecution, InterestRun)
{
    node->setEnableInterest(true);
    addAccount(3, 11);
    // 1 lot is 100000 units: a yearly 3.65 per cent over 365 days books 10 a day.
    engine.AddNewOpenPosition(3, 10, 100, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
    engine.AddNewOpenPosition(3, 10, 101, EURUSD, 2, 1.1, SellType, 0, QString(), QString(), true);
    engine.AddNewOpenPosition(3, 10, 102, GBPUSD, 1, 1.3, BuyType, 0, QString(), QString(), true);
    engine.AddNewOpenPosition(3, 11, 110, EURUSD, 0.5, 1.1, BuyType, 0, QString(), QString(), true);
    engine.AddNewOpenPosition(3, 11, 111, EURUSD, 0.000001, 1.1, BuyType, 0, QString(), QString(), true);
    const auto closeNode = addTrader(4);
    closeNode->setEnableInterest(true);
    closeNode->setCommCalcType(ON_CLOSE_TYPE);
    addAccount(4, 40);
    engine.AddNewOpenPosition(4, 40, 400, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
    const auto offNode = addTrader(5);
    addAccount(5, 50);
    engine.AddNewOpenPosition(5, 50, 500, EURUSD, 1, 1.1, BuyType, 0, QString(), QString(), true);
    updates.clear();

    // Buy 1 lot: 0.0365 × 100000 / 365 = +10. Sell 2 lots: -0.01825 × 200000 / 365 = -10. The
    // GBPUSD position is untouched. Ticket 111 (0.000001 lot) reports nothing, and node 5, without
    // interest enabled, gets nothing.
    engine.CalculateInterest(EURUSD, 1, 0.0365, -0.01825, 365);

    EXPECT_EQ(positionInterest, (std::vector<std::tuple<qint32, qint32, double>>{
                                    {10, 100, 10}, {10, 101, -10}, {11, 110, 5}, {40, 400, 10}}));
    EXPECT_EQ(totalInterest, (std::vector<std::pair<qint32, double>>{{11, 5}}))
        << "account 10 nets to 0; the close-type node keeps interest on its positions";
    EXPECT_DOUBLE_EQ(engine.Account(3, 11)->SummeryInfo()->TotalInterest(), 5);
    EXPECT_DOUBLE_EQ(engine.Account(3, 10)->SummeryInfo()->TotalInterest(), 0);
    EXPECT_DOUBLE_EQ(engine.Account(4, 40)->SummeryInfo()->TotalInterest(), 0);
    EXPECT_DOUBLE_EQ(engine.Account(4, 40)->OpenPositions()->Item(QStringLiteral("400"))->Interest(), 10);
    EXPECT_DOUBLE_EQ(engine.Account(5, 50)->OpenPositions()->Item(QStringLiteral("500"))->Interest(), 0);
    // Account 10 nets to 0 and node 4 books interest only on the position, so only account 11's
    // total change brings a list update.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].accountId, 11);

    // A second day adds up on each account separately.
    positionInterest.clear();
    totalInterest.clear();
    // The 2 doubles each amount. Account 10 gets buy +20 and sell 2 lots at -3.65 per cent -40,
    // netting -20. Account 11 gets 10 more on its 5, giving 15.
    engine.CalculateInterest(EURUSD, 2, 0.0365, -0.0365, 365);
    EXPECT_EQ(totalInterest, (std::vector<std::pair<qint32, double>>{{10, -20}, {11, 15}}));
}

} // namespace
} // namespace kestro::test
