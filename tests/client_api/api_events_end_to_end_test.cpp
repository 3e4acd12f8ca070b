// The API used as the terminal uses it, against the simulated broker over real TCP: a listener
// that selects another account from inside AllDataAreLoaded, price and high/low pushes, the
// gate on pushed order changes, and the broker's disconnect message.

#include "client_api/facade/client_api.h"
#include "tests/client_api/client_api_probe.h"
#include "tests/support/broker/api_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

#include <gtest/gtest.h>

namespace {

using namespace orbiton;
using testsupport::ApiBrokerFixture;
using testsupport::ApiRoadLog;

TEST(ApiEventsEndToEnd, ASelectionFromAllDataAreLoadedThenPushes)
{
    // An order of the account selected second, which the deletion push below names.
    testsupport::BrokerData data = testsupport::sampleBrokerData();
    data.orders << testsupport::BrokerOrder{.id = 7005, .account = 102, .symbol = 3, .lots = 1, .price = 1.24};
    ApiBrokerFixture env{data};
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    QStringList seen;
    QList<qint32> tickets, orders;
    // Balance, credit and margin requirement of every SummariesChanged: the figures the server
    // sends, which no price moves.
    QStringList figures;
    api->AllDataAreLoaded.connect([&] { EXPECT_EQ(api->SelectAccount(102), SuccessResult); });
    api->SummariesChanged.connect([&](double &b, double &, double &c, double &, double &m, double &, double &) {
        figures << QStringLiteral("%1 %2 %3").arg(b).arg(c).arg(m);
    });
    api->PosFloatingPLChanged.connect([&](COOpenPosition &p) { seen << "PL " + QString::number(p.Ticket()); });
    api->SymbolPricesChanged.connect([&](COSymbol &s) { seen << "Prices " + s.Name(); });
    api->SymbolHighLowChanged.connect([&](COSymbol &s) { seen << "HighLow " + s.Name(); });
    api->SessionDisconnected.connect([&] { seen << "SessionDisconnected"; });

    // The first account's answers, then the four again for the selected one.
    ASSERT_TRUE(env.logIn(*api, road));
    ASSERT_TRUE(env.waitFor([&] { return road.count("PendingOrdersLoaded") == 2; }));
    const QList<testsupport::BrokerRequest> requests = env.broker.requestsOf("alice");
    QStringList loads;
    for (const auto &r : requests)
        if (r.token == kestro::GET_ACCOUNT_COMPLEMENT_DATA_TOKEN || r.token == kestro::GET_SUMMARIES_TOKEN
            || r.token == kestro::GETOPENPOS_TOKEN || r.token == kestro::GET_PENDING_ORDERS_TOKEN)
            loads << QString::number(r.token) + ":" + r.params.join(' ').split(' ', Qt::SkipEmptyParts).value(1);
    EXPECT_EQ(loads, (QStringList{"224:101", "106:101", "102:101", "111:101", "224:102", "106:102", "102:102",
                                  "111:102"}));
    EXPECT_EQ(road.count("AllDataAreLoaded"), 1);
    ASSERT_EQ(api->OpenPositionsCount(), 1);
    EXPECT_EQ(api->OpenPositionByIndex(1)->Ticket(), 5003);
    // The first account's summaries came after the selection: they are stored under that
    // account and raised as nobody's, so every raised figure is the selected account's.
    ASSERT_FALSE(figures.isEmpty());
    EXPECT_EQ(figures, QStringList(figures.size(), QStringLiteral("2000 0 0")));
    double balance = 0, flt = 0, credit = 0, equity = 0, margin = 0, level = 0, effective = 0;
    ASSERT_EQ(api->AccountSummaries(101, balance, flt, credit, equity, margin, level, effective), SuccessResult);
    EXPECT_EQ(balance, 10237); // 10000 + 250.5 - 12 - 1.5
    EXPECT_EQ(credit, 500);
    EXPECT_EQ(margin, 400);

    // A price of the held symbol: the figures, the position's profit and the client's prices,
    // once each. The broker's own ticks come first and go by.
    env.settle(600);
    seen.clear();
    const qsizetype figuresBefore = figures.size();
    EXPECT_EQ(env.broker.push("alice", kestro::MARKET_DATA_TOKEN, {"10:00:05,3,1.2601,1.2605"}), 1);
    ASSERT_TRUE(env.waitFor([&] { return seen.contains("Prices GBPUSD"); }));
    env.settle(100);
    EXPECT_EQ(seen, (QStringList{"PL 5003", "Prices GBPUSD"}));
    EXPECT_EQ(figures.size(), figuresBefore + 1);

    seen.clear();
    EXPECT_EQ(env.broker.push("alice", kestro::NEW_HIGH_LOW_TOKEN, {"3,1.27,1.24"}), 1);
    ASSERT_TRUE(env.waitFor([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, QStringList{"HighLow GBPUSD"});

    // A deleted order is dropped while no symbol list has come since Login, passed otherwise.
    ASSERT_GT(api->OrdersCount(), 0);
    const QString order = QString::number(api->OrderByIndex(1)->OrderID());
    QStringList deleted;
    api->DeletePendingOrder.connect([&](COOrder &o) { deleted << QString::number(o.OrderID()); });
    ClientApiProbe::setSymbolsReceived(*api, false);
    EXPECT_EQ(env.broker.push("alice", kestro::DELETE_PENDING_ORDER_TOKEN, {"10", "102", order}), 1);
    env.settle(200);
    EXPECT_TRUE(deleted.isEmpty());
    ClientApiProbe::setSymbolsReceived(*api, true);
    EXPECT_EQ(env.broker.push("alice", kestro::DELETE_PENDING_ORDER_TOKEN, {"10", "102", order}), 1);
    ASSERT_TRUE(env.waitFor([&] { return !deleted.isEmpty(); }));
    EXPECT_EQ(deleted, QStringList{order});

    seen.clear();
    EXPECT_EQ(env.broker.push("alice", kestro::DISCONNECT_TOKEN, {}), 1);
    ASSERT_TRUE(env.waitFor([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, QStringList{"SessionDisconnected"});
}

} // namespace
