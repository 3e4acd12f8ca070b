// The broker data files that the demo and the scale runs serve, read as the terminal reads them:
// through the client API over the simulated broker. Their profits are in the account's dollars
// whatever the pair, and the demo's positions and orders carry their own times.

#include "client_api/facade/client_api.h"
#include "tests/support/broker/api_broker_fixture.h"
#include "tests/support/broker/broker_generate.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ApiBrokerFixture;
using testsupport::ApiRoadLog;
using testsupport::BrokerData;

BrokerData demoData()
{
    testsupport::BrokerDataResult read =
        testsupport::readBrokerDataFile(QStringLiteral(MARVANE_TEST_DATA "/../../demo/demo.broker"));
    EXPECT_TRUE(read.data) << read.error.toStdString();
    BrokerData data = read.data.value_or(BrokerData{});
    data.walk.reset(); // the prices stay where the file puts them
    return data;
}

qint32 symbolId(const BrokerData &data, const QString &name)
{
    for (const testsupport::BrokerSymbol &s : data.symbols)
        if (s.row.name == name)
            return s.id;
    ADD_FAILURE() << "no symbol " << name.toStdString();
    return 0;
}

// A position of anna's account (1001) for each kind of pair, and its profit worked out by hand
// at the file's prices. A buy closes at anna's bid (the file's bid), a sell at her ask (the
// file's bid and her 2 pips); the profit turns into dollars at the reference's price of the
// same side.
TEST(DemoData, EveryKindOfPairShowsItsProfitInDollars)
{
    const struct
    {
        const char *symbol;
        qint32 side;
        double lots;
        double open;
        double profit;
    } cases[] = {
        // Quoted in dollars: (1.0850 - 1.0820) x 100000.
        {"EURUSD", 1, 1, 1.0820, 300.00},
        // Based on the dollar, in yen: (151.11 - 151.22) x 50000 yen at 151.22 yen a dollar.
        {"USDJPY", -1, 0.5, 151.11, -36.37},
        // A cross, in pounds: (0.8580 - 0.8560) x 100000 pounds at GBPUSD's bid 1.2640.
        {"EURGBP", 1, 1, 0.8560, 252.80},
        // A metal, in dollars: (2041.00 - 2035.52) x 0.5 x 100.
        {"GOLD", -1, 0.5, 2041.00, 274.00},
    };
    BrokerData data = demoData();
    qint32 ticket = 70001;
    for (const auto &c : cases) {
        const qint32 symbol = symbolId(data, c.symbol);
        if (symbol != 0)
            data.positions << testsupport::BrokerPosition{.ticket = ticket, .account = 1001, .symbol = symbol,
                                                          .side = c.side, .lots = c.lots, .price = c.open};
        ++ticket;
    }
    ApiBrokerFixture env(data);
    const auto api = env.makeApi("anna", "ANNA1");
    const ApiRoadLog road(*api);
    ASSERT_TRUE(env.logIn(*api, road));

    ticket = 70001;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.symbol);
        const auto position = api->OpenPositionByTicket(ticket++);
        ASSERT_TRUE(position);
        EXPECT_NEAR(position->FloatingProfitLoss(), c.profit, 1e-9);
    }
}

// A position or an order without a time would show the file's default day.
TEST(DemoData, EveryPositionAndOrderHasItsTime)
{
    const BrokerData data = demoData();
    const std::string none = testsupport::BrokerPosition{}.time.toStdString();
    for (const testsupport::BrokerPosition &p : data.positions)
        EXPECT_NE(p.time.toStdString(), none) << "position " << p.ticket;
    for (const testsupport::BrokerOrder &o : data.orders)
        EXPECT_NE(o.time.toStdString(), none) << "order " << o.id;
}

// The scale runs' symbols are priced from 0.5 to 200: one pip of one lot is worth dollars, not
// thousands of a quote currency shown as dollars.
TEST(GeneratedData, APipOfALotIsWorthAFewDollars)
{
    testsupport::BrokerDataResult read =
        testsupport::parseBrokerData(testsupport::generateBrokerData({.users = 1, .symbols = 20, .positions = 0}));
    ASSERT_TRUE(read.data) << read.error.toStdString();
    ApiBrokerFixture env(*read.data);
    const auto api = env.makeApi("user0001", "pass0001");
    const ApiRoadLog road(*api);
    ASSERT_TRUE(env.logIn(*api, road));

    ASSERT_EQ(api->SymbolsCount(), 20);
    for (qint32 id = 2; id <= 20; ++id) {
        const auto symbol = api->SymbolByID(id);
        ASSERT_TRUE(symbol);
        SCOPED_TRACE(symbol->Name().toStdString());
        const double bid = symbol->Bid();
        const double pip = symbol->DealProfit(bid, bid + symbol->Pips(1), 1, kestro::BuyType, 0, 0,
                                              symbol->RefSymbolBid());
        EXPECT_GE(pip, 1);
        EXPECT_LE(pip, 100);
    }
}

} // namespace
