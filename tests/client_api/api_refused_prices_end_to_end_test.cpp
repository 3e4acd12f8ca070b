// Prices the client API refuses where they enter, over the simulated broker: a pushed price or
// high/low that is no finite number or that the figures cannot hold raises PriceRefused and
// nothing else, and the push's other prices apply; a symbol list that carries one drops the load
// before any symbol is reported. Money figures that come without a price (summaries, positions)
// and that the figures cannot hold drop the load or push that brings them before any is stored.

#include "client_api/facade/client_api.h"
#include "tests/support/broker/api_broker_fixture.h"
#include "tests/support/broker/broker_answers.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/model/model_numbers.h"

#include <gtest/gtest.h>

namespace {

using namespace orbiton;
using testsupport::ApiBrokerFixture;
using testsupport::ApiRoadLog;

constexpr qint32 EURUSD = 2;
constexpr qint32 GOLD = 4;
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
    testsupport::addSymbolLike(data, EURUSD, UNITS, QStringLiteral("UNITS")).factor = QStringLiteral("1");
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

// Every money figure the API reports, to check that none lies beyond the bound.
struct ReportedFigures
{
    explicit ReportedFigures(COrbitonClientAPI &api)
    {
        api.SummariesChanged.connect(
            [this](double &b, double &f, double &c, double &e, double &m, double &, double &em) {
                for (const double figure : {b, f, c, e, m, em})
                    add(figure);
            });
        api.PosFloatingPLChanged.connect([this](COOpenPosition &p) { add(p.FloatingProfitLoss()); });
        api.NewOpenPosition.connect([this](COOpenPosition &p) { add(p.FloatingProfitLoss()); });
        api.UpdateOpenPosition.connect([this](COOpenPosition &p) { add(p.FloatingProfitLoss()); });
    }
    void add(double figure)
    {
        ++count;
        if (!kestro::keepsCents(figure))
            beyond << figure;
    }
    int count = 0;
    QList<double> beyond;
};

// A reference rate converts the profit of the positions on the symbols quoted through it:
// EURGBP's times GBPUSD, EURJPY's over USDJPY. A rate that would take their figures past the
// bound is refused for them though nobody holds the rate's own symbol, and the converted
// symbols' next prices are taken.
TEST(ApiRefusedPrices, AReferenceRateIsRefusedForThePositionsItConvertsAndTheirNextPricesAreTaken)
{
    constexpr qint32 GBPUSD = 3, EURGBP = 6, USDJPY = 7, EURJPY = 8;
    testsupport::BrokerData data = refusalData();
    const auto addSymbol = [&data](qint32 id, const char *name, qint32 ref, const char *refCase, const char *bid,
                                   const char *ask) {
        testsupport::SymbolListRow &row = testsupport::addSymbolLike(data, EURUSD, id, QLatin1String(name));
        row.refId = QString::number(ref);
        row.refPriceCase = QLatin1String(refCase);
        row.bid = QLatin1String(bid);
        row.ask = QLatin1String(ask);
    };
    addSymbol(EURGBP, "EURGBP", GBPUSD, "1", "0.85", "0.8503");
    addSymbol(USDJPY, "USDJPY", USDJPY, "2", "150", "150.03");
    addSymbol(EURJPY, "EURJPY", USDJPY, "2", "161", "161.03");
    data.positions.append({.ticket = 5006, .account = 101, .symbol = EURGBP, .lots = 100, .price = 0.80});
    data.positions.append({.ticket = 5007, .account = 101, .symbol = EURJPY, .lots = 1000, .price = 61});
    ApiBrokerFixture env(std::move(data));
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    ReportedFigures figures(*api);
    QStringList seen, refused;
    api->SymbolPricesChanged.connect([&](COSymbol &s) { seen << s.Name(); });
    api->PriceRefused.connect([&](QString &symbol, QString &price, QString &reason) {
        refused << symbol + " " + price + " (" + reason + ")";
    });
    ASSERT_TRUE(env.logIn(*api, road));
    env.settle(600);

    struct Case
    {
        qint32 rate;
        const char *name, *price, *converted, *convertedPrices;
    };
    // 0.05 x 8e8 x 100 lots x 100,000 is 4e14; 100 / 0.0001 x 1000 lots x 100,000 is 1e14.
    const Case cases[] = {{GBPUSD, "GBPUSD", "8e8", "EURGBP", "0.8610,0.8613"},
                          {USDJPY, "USDJPY", "0.0001", "EURJPY", "162.10,162.13"}};
    int step = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double rateBid = api->SymbolByID(c.rate)->Bid();
        const auto push = [&](qint32 id, const QString &prices) {
            // Each text ends with a GOLD price, which shows that it has been handled.
            const QString gold = QStringLiteral("2001.%1").arg(++step, 2, 10, QLatin1Char('0'));
            seen.clear();
            ASSERT_EQ(env.broker.push("alice", kestro::MARKET_DATA_TOKEN,
                                      {QStringLiteral("10:00:%1,%2,%3,%4,%5,%5").arg(10 + step).arg(id).arg(prices)
                                           .arg(GOLD).arg(gold)}),
                      1);
            ASSERT_TRUE(env.waitFor([&] { return seen.contains("GOLD"); }));
        };
        push(c.rate, QStringLiteral("%1,%1").arg(c.price));
        EXPECT_EQ(refused, QStringList{QStringLiteral("%1 %2/%2 (the figures cannot hold it)").arg(c.name, c.price)});
        EXPECT_FALSE(seen.contains(c.name));
        EXPECT_EQ(api->SymbolByID(c.rate)->Bid(), rateBid);
        // Nothing the refused rate left behind refuses the converted symbol's next price, nor
        // the rate's own next sound one.
        refused.clear();
        push(c.converted == QLatin1String("EURGBP") ? EURGBP : EURJPY, QLatin1String(c.convertedPrices));
        EXPECT_TRUE(seen.contains(c.converted));
        push(c.rate, c.rate == GBPUSD ? QStringLiteral("1.2610,1.2614") : QStringLiteral("151.10,151.13"));
        EXPECT_TRUE(seen.contains(c.name));
        EXPECT_TRUE(refused.isEmpty()) << refused.join(", ").toStdString();
    }
    EXPECT_GT(figures.count, 0);
    EXPECT_TRUE(figures.beyond.isEmpty());
    EXPECT_EQ(env.broker.loginsOf("alice"), 1);
}

// A load whose money figures the bound cannot hold, at the prices it loads (a deposit, a
// position's open price, a symbol of contract size 1 at a price one lot can hold and ten
// cannot), drops before any such figure is reported, naming the account and the figure. The
// load after it, sound, is taken whole.
TEST(ApiRefusedPrices, ALoadWhoseMoneyFiguresTheBoundCannotHoldDropsBeforeAnyIsReported)
{
    struct Case
    {
        const char *name;
        std::function<void(testsupport::BrokerData &)> spoil;
        const char *refusal; // the start of the drop's detail
    };
    const Case cases[] = {
        {"deposit", [](testsupport::BrokerData &d) { d.accounts[0].deposit = 1e14; },
         "Summaries of account 101 refused: deposit 100000000000000 (the figures cannot hold it)"},
        {"balance", [](testsupport::BrokerData &d) { d.accounts[0].deposit = d.accounts[0].netProfit = 5e13; },
         "Summaries of account 101 refused: balance 99999999999986.5 (the figures cannot hold it)"},
        {"open price", [](testsupport::BrokerData &d) { d.positions[0].price = 1e12; },
         "Position 5001 of account 101 refused: profit -9.99"},
        {"index of contract size 1",
         [](testsupport::BrokerData &d) {
             for (auto &symbol : d.symbols) {
                 if (symbol.id == UNITS)
                     symbol.row.bid = symbol.row.ask = QStringLiteral("2e13");
             }
             d.positions.append({.ticket = 5008, .account = 101, .symbol = UNITS, .lots = 10, .price = 1});
         },
         "Position 5008 of account 101 refused: profit 19999999999999"},
        // Each position keeps its cents on its own; the account's figures with both do not.
        {"positions together",
         [](testsupport::BrokerData &d) {
             for (auto &symbol : d.symbols) {
                 if (symbol.id == UNITS)
                     symbol.row.bid = symbol.row.ask = QStringLiteral("5e13");
             }
             d.positions.append({.ticket = 5008, .account = 101, .symbol = UNITS, .lots = 1, .price = 1});
             d.positions.append({.ticket = 5010, .account = 101, .symbol = UNITS, .lots = 1, .price = 1});
         },
         "Open positions of account 101 refused: the account's floating profit or loss 1000000000"},
        // The parameters come before the positions in a load: the position they would take past
        // the bound is refused.
        {"parameters",
         [](testsupport::BrokerData &d) {
             for (auto &param : d.params) {
                 if (param.client == 10 && param.symbol == GOLD)
                     param.spread = QStringLiteral("1e15");
             }
         },
         "Position 5002 of account 101 refused: profit -"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::BrokerData sound = refusalData();
        testsupport::BrokerData data = sound;
        c.spoil(data);
        ApiBrokerFixture env(std::move(data));
        auto api = env.makeApi("alice", "s3cret");
        ApiRoadLog road(*api);
        ReportedFigures figures(*api);
        QStringList reasons;
        api->SessionDropped.connect([&](QString &reason, QString &detail) { reasons << reason + ": " + detail; });
        api->Login();
        ASSERT_TRUE(env.waitFor([&] { return road.has("ConnectionState(False)"); }));
        ASSERT_EQ(reasons.size(), 1);
        EXPECT_TRUE(reasons[0].startsWith(QLatin1String("Message refused: ") + c.refusal)) << reasons[0].toStdString();
        EXPECT_TRUE(figures.beyond.isEmpty());

        // The broker's figures are sound again: the next login loads them whole.
        env.broker.data() = sound;
        env.passReconnectDelay();
        ASSERT_TRUE(env.waitFor([&] { return road.has("PendingOrdersLoaded"); }));
        double f[7] = {};
        ASSERT_EQ(api->AccountSummaries(101, f[0], f[1], f[2], f[3], f[4], f[5], f[6]), SuccessResult);
        EXPECT_EQ(f[0], 10237); // the balance: deposit, net profit, commission and interest
        EXPECT_EQ(reasons.size(), 1);
        EXPECT_TRUE(figures.beyond.isEmpty());
    }
}

// Pushed summaries, a pushed position or pushed client parameters whose figures the bound cannot
// hold drop the session before they are stored; the same pushes with sound figures, after the
// login again, are taken.
TEST(ApiRefusedPrices, APushedSummaryPositionOrParametersTheBoundCannotHoldDropTheSessionAndSoundOnesAreTaken)
{
    ApiBrokerFixture env(refusalData());
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    ReportedFigures figures(*api);
    QStringList reasons, positions;
    api->SessionDropped.connect([&](QString &reason, QString &detail) { reasons << reason + ": " + detail; });
    api->NewOpenPosition.connect([&](COOpenPosition &p) { positions << QString::number(p.Ticket()); });
    ASSERT_TRUE(env.logIn(*api, road));
    const auto summaries = [](const char *deposit) {
        return QStringList{"10", "101", "-12", "-1.5", "400", "250.5", deposit, "500", "0", "0"};
    };
    testsupport::BrokerPosition position{.ticket = 5009, .account = 101, .symbol = EURUSD, .lots = 1, .price = 1e12};
    struct Case
    {
        const char *name;
        qint16 token;
        QStringList bad, sound;
        const char *refusal;
    };
    const QString badRow = testsupport::positionRowText(env.broker.data(), 10, position);
    position.price = 1.09;
    const QString soundRow = testsupport::positionRowText(env.broker.data(), 10, position);
    // Alice's parameters with GOLD's spread or EURUSD's commission changed: position 5002 sells
    // half a lot of GOLD, 5001 holds 10 lots of EURUSD.
    const auto params = [&env](const QString &goldSpread, double eurusdCommission) {
        QList<testsupport::BrokerParam> list = env.broker.data().paramsOf(10);
        for (testsupport::BrokerParam &param : list) {
            if (param.symbol == GOLD)
                param.spread = goldSpread;
            if (param.symbol == EURUSD)
                param.commission = eurusdCommission;
        }
        return QStringList{"10", testsupport::clientParameterList(list)};
    };
    const Case cases[] = {
        {"summaries", kestro::SUMMARIES_CHANGED_TOKEN, summaries("1e14"), summaries("20000"),
         "Summaries of account 101 refused: deposit 100000000000000"},
        {"position", kestro::NEW_OPEN_POSITION_TOKEN, {"10", "101", badRow}, {"10", "101", soundRow},
         "Position 5009 of account 101 refused: profit -9.99"},
        {"spread", kestro::CLIENT_PARAMETERS_TOKEN, params("1e15", 0), params("60", 0),
         "Client parameters of account 101 refused: GOLD spread 1E+15"},
        {"commission", kestro::CLIENT_PARAMETERS_TOKEN, params("50", 1e13), params("50", 3),
         "Client parameters of account 101 refused: EURUSD commission 10000000000000"},
    };
    int logins = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reasons.clear();
        ASSERT_EQ(env.broker.push("alice", c.token, c.bad), 1);
        ASSERT_TRUE(env.waitFor([&] { return !reasons.isEmpty(); }));
        EXPECT_TRUE(reasons[0].startsWith(QLatin1String("Message refused: ") + c.refusal)) << reasons[0].toStdString();
        const qsizetype loaded = road.count("PendingOrdersLoaded");
        env.fake.clock().advance(60000); // the wait grows with each login again
        ASSERT_TRUE(env.waitFor([&] { return road.count("PendingOrdersLoaded") > loaded; }));
        EXPECT_EQ(env.broker.loginsOf("alice"), ++logins);
        ASSERT_EQ(env.broker.push("alice", c.token, c.sound), 1);
        env.settle();
        EXPECT_EQ(reasons.size(), 1);
        double f[7] = {};
        ASSERT_EQ(api->AccountSummaries(101, f[0], f[1], f[2], f[3], f[4], f[5], f[6]), SuccessResult);
        EXPECT_EQ(f[0], c.token == kestro::SUMMARIES_CHANGED_TOKEN ? 20237 : 10237); // the balance
    }
    EXPECT_EQ(positions, QStringList{"5009"});
    EXPECT_TRUE(figures.beyond.isEmpty());
}

} // namespace
