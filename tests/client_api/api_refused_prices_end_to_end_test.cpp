// Prices the client API refuses where they enter, over the simulated broker: a pushed price or
// high/low that is no finite number or that the figures cannot hold raises PriceRefused and
// nothing else, and the push's other prices apply; a symbol list that carries one drops the load
// before any symbol is reported.

#include "client_api/facade/client_api.h"
#include "tests/support/broker/api_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

#include <gtest/gtest.h>

namespace {

using namespace orbiton;
using testsupport::ApiBrokerFixture;
using testsupport::ApiRoadLog;

constexpr qint32 EURUSD = 2;
constexpr qint32 UNITS = 5; // contract size 1, held by no account

// Prices and highs/lows the figures cannot hold. At EURUSD's contract size of 100,000 a lot at
// 1e303 makes 1e308, beyond the range in which money keeps its cents (9.0e13) though finite; a
// lot at 1e8 makes 1e13, but position 5001, made 10 lots here, 1e14. At UNITS' contract size of 1
// a lot makes its price.
struct RefusedCase
{
    qint32 symbol;
    const char *first, *second; // bid and ask, or high and low
    const char *named;          // the value the refusal names
    const char *reason;
    bool highLow = false;
};
const char *const kFigures = "the figures cannot hold it";
const char *const kNotFinite = "not a finite number";
const RefusedCase kPushed[] = {
    {EURUSD, "NaN", "NaN", "NaN", kNotFinite},
    {EURUSD, "inf", "inf", "inf", kNotFinite},
    {EURUSD, "-inf", "-inf", "-inf", kNotFinite},
    {EURUSD, "1e999", "1e999", "1e999", kNotFinite},
    {EURUSD, "1e308", "1e308", "1e308", kFigures},
    {EURUSD, "-1e308", "-1e308", "-1e308", kFigures},
    {EURUSD, "1e304", "1e304", "1e304", kFigures},
    {EURUSD, "1e303", "1e303", "1e303", kFigures},
    {EURUSD, "1e8", "1e8", "1e8/1e8", kFigures},
    {UNITS, "1e308", "1e308", "1e308", kFigures},
    {UNITS, "-1e308", "-1e308", "-1e308", kFigures},
    {UNITS, "1.5", "1e14", "1e14", kFigures},
    {EURUSD, "1e308", "1.09", "1e308", kFigures, true},
    {EURUSD, "1.11", "-1e308", "-1e308", kFigures, true},
    {EURUSD, "NaN", "1.09", "NaN", kNotFinite, true},
    {EURUSD, "1e303", "1.09", "1e303", kFigures, true},
    {UNITS, "1e14", "1", "1e14", kFigures, true},
    {UNITS, "1e308", "-1e308", "1e308", kFigures, true},
};

// The sample with position 5001 made 10 lots and UNITS, a copy of EURUSD (parameters included)
// of contract size 1.
testsupport::BrokerData refusalData()
{
    testsupport::BrokerData data = testsupport::sampleBrokerData();
    for (auto &position : data.positions) {
        if (position.ticket == 5001)
            position.lots = 10;
    }
    testsupport::BrokerSymbol units;
    for (const auto &symbol : data.symbols) {
        if (symbol.id == EURUSD)
            units = symbol;
    }
    units.id = UNITS;
    units.row.id = QString::number(UNITS);
    units.row.name = QStringLiteral("UNITS");
    units.row.factor = QStringLiteral("1");
    data.symbols.append(units);
    // The clients' parameters of EURUSD serve for UNITS too.
    for (qsizetype i = 0, count = data.params.size(); i < count; ++i) {
        if (data.params[i].symbol == EURUSD) {
            testsupport::BrokerParam param = data.params[i];
            param.symbol = UNITS;
            data.params.append(param);
        }
    }
    return data;
}

TEST(ApiRefusedPrices, APushedPriceOrHighLowThatIsNotFiniteOrThatTheFiguresCannotHoldRaisesOnlyItsRefusal)
{
    ApiBrokerFixture env(refusalData());
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    QStringList seen, refused;
    api->SymbolPricesChanged.connect([&](COSymbol &s) { seen << "Prices " + s.Name(); });
    api->SymbolHighLowChanged.connect([&](COSymbol &s) { seen << "HighLow " + s.Name(); });
    api->PosFloatingPLChanged.connect([&](COOpenPosition &p) { seen << "PL " + QString::number(p.Ticket()); });
    api->SummariesChanged.connect([&](double &, double &, double &, double &, double &, double &, double &) {
        seen << "Summaries";
    });
    api->PriceRefused.connect([&](QString &symbol, QString &price, QString &reason) {
        refused << symbol + " " + price + " (" + reason + ")";
    });
    ASSERT_TRUE(env.logIn(*api, road));
    env.settle(600); // the broker's own ticks go by
    const auto quote = [&](qint32 id) {
        const auto symbol = api->SymbolByID(id);
        return std::vector<double>{symbol->Bid(), symbol->Ask(), symbol->High(), symbol->Low()};
    };
    const std::vector<double> eurusd = quote(EURUSD), units = quote(UNITS);
    double before[7] = {}, after[7] = {};
    ASSERT_EQ(api->AccountSummaries(101, before[0], before[1], before[2], before[3], before[4], before[5], before[6]),
              SuccessResult);

    int step = 0;
    for (const RefusedCase &c : kPushed) {
        const QString name = c.symbol == EURUSD ? "EURUSD" : "UNITS";
        SCOPED_TRACE(QStringLiteral("%1 %2,%3%4").arg(name, c.first, c.second, c.highLow ? " high/low" : "").toStdString());
        seen.clear();
        refused.clear();
        // GBPUSD's values after the refused ones still apply.
        const QString gbp = QStringLiteral("1.25%1").arg(10 + ++step);
        const QString group = QStringLiteral("%1,%2,%3,3,%4,%4").arg(c.symbol).arg(c.first, c.second, gbp);
        const QString kind = c.highLow ? "HighLow " : "Prices ";
        if (c.highLow)
            ASSERT_EQ(env.broker.push("alice", kestro::NEW_HIGH_LOW_TOKEN, {group}), 1);
        else
            ASSERT_EQ(env.broker.push("alice", kestro::MARKET_DATA_TOKEN,
                                      {QStringLiteral("10:00:%1,").arg(10 + step) + group}),
                      1);
        ASSERT_TRUE(env.waitFor([&] { return seen.contains(kind + "GBPUSD"); }));
        EXPECT_EQ(refused, QStringList{QStringLiteral("%1 %2 (%3)").arg(name, c.named, c.reason)});
        EXPECT_FALSE(seen.contains(kind + name));
        EXPECT_FALSE(seen.contains("PL 5001"));
        EXPECT_EQ(quote(EURUSD), eurusd);
        EXPECT_EQ(quote(UNITS), units);
        ASSERT_EQ(api->AccountSummaries(101, after[0], after[1], after[2], after[3], after[4], after[5], after[6]),
                  SuccessResult);
        EXPECT_TRUE(std::equal(before, before + 7, after));
    }
    // The session stayed up throughout, and its prices still move.
    EXPECT_EQ(env.broker.loginsOf("alice"), 1);
    seen.clear();
    refused.clear();
    ASSERT_EQ(env.broker.push("alice", kestro::MARKET_DATA_TOKEN, {"10:00:30,2,1.1010,1.1013,5,9e13,9e13"}), 1);
    ASSERT_TRUE(env.waitFor([&] { return seen.contains("Prices EURUSD") && seen.contains("Prices UNITS"); }));
    EXPECT_TRUE(seen.contains("PL 5001"));
    EXPECT_EQ(api->SymbolByID(EURUSD)->Bid(), 1.101);
    EXPECT_EQ(api->SymbolByID(UNITS)->Bid(), 9e13);
    EXPECT_TRUE(refused.isEmpty());
}

TEST(ApiRefusedPrices, ASymbolListWithARefusedPriceDropsTheLoadBeforeAnySymbolIsReported)
{
    using testsupport::SymbolListRow;
    struct LoadedCase
    {
        QString SymbolListRow::*cell;
        const char *price;
        const char *reason;
        const char *factor = "100000"; // the contract size
    };
    const LoadedCase cases[] = {
        {&SymbolListRow::bid, "NaN", kNotFinite},
        {&SymbolListRow::ask, "inf", kNotFinite},
        {&SymbolListRow::bid, "-Infinity", kNotFinite},
        {&SymbolListRow::high, "nan", kNotFinite},
        {&SymbolListRow::bid, "1e308", kFigures},
        {&SymbolListRow::ask, "-1e308", kFigures},
        {&SymbolListRow::bid, "1e304", kFigures},
        {&SymbolListRow::bid, "1e303", kFigures},
        {&SymbolListRow::high, "1e304", kFigures},
        {&SymbolListRow::low, "-1e303", kFigures},
        {&SymbolListRow::bid, "1e308", kFigures, "1"},
        {&SymbolListRow::ask, "-1e308", kFigures, "1"},
        {&SymbolListRow::bid, "1e14", kFigures, "1"},
        {&SymbolListRow::high, "1e308", kFigures, "1"},
        {&SymbolListRow::low, "-1e308", kFigures, "1"},
    };
    for (const LoadedCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at contract size %2").arg(c.price, c.factor).toStdString());
        testsupport::BrokerData data = testsupport::sampleBrokerData();
        for (auto &symbol : data.symbols) {
            if (symbol.id == EURUSD) {
                symbol.row.*c.cell = QLatin1String(c.price);
                symbol.row.factor = QLatin1String(c.factor);
            }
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
