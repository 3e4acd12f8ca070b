// Prices the client API refuses where they enter, over the simulated broker: a pushed price that
// is no finite number or that the figures cannot hold raises PriceRefused and nothing else, and
// the push's other prices apply; a symbol list that carries one drops the load before any
// symbol is reported.

#include "client_api/facade/client_api.h"
#include "tests/support/broker/api_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

#include <gtest/gtest.h>

namespace {

using namespace orbiton;
using testsupport::ApiBrokerFixture;
using testsupport::ApiRoadLog;

constexpr qint32 EURUSD = 2;

// Texts the figures cannot hold with the sample's contract size of 100,000: a lot at 1e304 is
// beyond the number range; a lot at 1e303 is not, but position 5001, made 10 lots here, is.
struct RefusedCase
{
    const char *price;
    const char *named; // the value the refusal names
    const char *reason;
};
const RefusedCase kPushed[] = {
    {"NaN", "NaN", "not a finite number"},
    {"inf", "inf", "not a finite number"},
    {"-inf", "-inf", "not a finite number"},
    {"1e999", "1e999", "not a finite number"},
    {"1e308", "1e308", "the figures cannot hold it"},
    {"-1e308", "-1e308", "the figures cannot hold it"},
    {"1e304", "1e304", "the figures cannot hold it"},
    {"1e303", "1e303/1e303", "the figures cannot hold it"},
};

testsupport::BrokerData tenLotsData()
{
    testsupport::BrokerData data = testsupport::sampleBrokerData();
    for (auto &position : data.positions) {
        if (position.ticket == 5001)
            position.lots = 10;
    }
    return data;
}

TEST(ApiRefusedPrices, APushedPriceThatIsNotFiniteOrThatTheFiguresCannotHoldRaisesOnlyItsRefusal)
{
    ApiBrokerFixture env(tenLotsData());
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    QStringList seen, refused;
    api->SymbolPricesChanged.connect([&](COSymbol &s) { seen << "Prices " + s.Name(); });
    api->PosFloatingPLChanged.connect([&](COOpenPosition &p) { seen << "PL " + QString::number(p.Ticket()); });
    api->SummariesChanged.connect([&](double &, double &, double &, double &, double &, double &, double &) {
        seen << "Summaries";
    });
    api->PriceRefused.connect([&](QString &symbol, QString &price, QString &reason) {
        refused << symbol + " " + price + " (" + reason + ")";
    });
    ASSERT_TRUE(env.logIn(*api, road));
    env.settle(600); // the broker's own ticks go by
    const double bid = api->SymbolByID(EURUSD)->Bid(), ask = api->SymbolByID(EURUSD)->Ask();
    double before[7] = {}, after[7] = {};
    ASSERT_EQ(api->AccountSummaries(101, before[0], before[1], before[2], before[3], before[4], before[5], before[6]),
              SuccessResult);

    int step = 0;
    for (const RefusedCase &c : kPushed) {
        SCOPED_TRACE(c.price);
        seen.clear();
        refused.clear();
        // GBPUSD's price after the refused one still applies.
        const QString gbp = QStringLiteral("1.25%1").arg(10 + ++step);
        ASSERT_EQ(env.broker.push("alice", kestro::MARKET_DATA_TOKEN,
                                  {QStringLiteral("10:00:%1,2,%2,%2,3,%3,%3").arg(10 + step).arg(c.price, gbp)}),
                  1);
        ASSERT_TRUE(env.waitFor([&] { return seen.contains("Prices GBPUSD"); }));
        EXPECT_EQ(refused, QStringList{QStringLiteral("EURUSD %1 (%2)").arg(c.named, c.reason)});
        EXPECT_FALSE(seen.contains("Prices EURUSD"));
        EXPECT_FALSE(seen.contains("PL 5001"));
        EXPECT_EQ(api->SymbolByID(EURUSD)->Bid(), bid);
        EXPECT_EQ(api->SymbolByID(EURUSD)->Ask(), ask);
        ASSERT_EQ(api->AccountSummaries(101, after[0], after[1], after[2], after[3], after[4], after[5], after[6]),
                  SuccessResult);
        EXPECT_TRUE(std::equal(before, before + 7, after));
    }
    // The session stayed up throughout, and its prices still move.
    EXPECT_EQ(env.broker.loginsOf("alice"), 1);
    seen.clear();
    ASSERT_EQ(env.broker.push("alice", kestro::MARKET_DATA_TOKEN, {"10:00:30,2,1.1010,1.1013"}), 1);
    ASSERT_TRUE(env.waitFor([&] { return seen.contains("Prices EURUSD"); }));
    EXPECT_TRUE(seen.contains("PL 5001"));
    EXPECT_EQ(api->SymbolByID(EURUSD)->Bid(), 1.101);
}

TEST(ApiRefusedPrices, ASymbolListWithARefusedPriceDropsTheLoadBeforeAnySymbolIsReported)
{
    using testsupport::SymbolListRow;
    struct LoadedCase
    {
        QString SymbolListRow::*cell;
        const char *price;
        const char *reason;
    };
    const LoadedCase cases[] = {
        {&SymbolListRow::bid, "NaN", "not a finite number"},
        {&SymbolListRow::ask, "inf", "not a finite number"},
        {&SymbolListRow::bid, "-Infinity", "not a finite number"},
        {&SymbolListRow::high, "nan", "not a finite number"},
        {&SymbolListRow::bid, "1e308", "the figures cannot hold it"},
        {&SymbolListRow::ask, "-1e308", "the figures cannot hold it"},
        {&SymbolListRow::bid, "1e304", "the figures cannot hold it"},
    };
    for (const LoadedCase &c : cases) {
        SCOPED_TRACE(c.price);
        testsupport::BrokerData data = testsupport::sampleBrokerData();
        for (auto &symbol : data.symbols) {
            if (symbol.id == EURUSD)
                symbol.row.*c.cell = QLatin1String(c.price);
        }
        ApiBrokerFixture env(std::move(data));
        auto api = env.makeApi("alice", "s3cret");
        ApiRoadLog road(*api);
        QStringList reasons, refused;
        api->SessionDropped.connect([&](QString &reason, QString &detail) { reasons << reason + ": " + detail; });
        api->PriceRefused.connect([&](QString &symbol, QString &, QString &) { refused << symbol; });
        api->Login();
        ASSERT_TRUE(env.waitFor([&] { return road.has("ConnectionState(False)"); }));
        EXPECT_EQ(reasons, QStringList{QStringLiteral("Message refused: Price refused: EURUSD %1 (%2)")
                                           .arg(c.price, c.reason)});
        EXPECT_EQ(road.road(), (QStringList{"ConnectionState(True)", "ConnectionState(False)"}));
        EXPECT_TRUE(refused.isEmpty());
    }
}

} // namespace
