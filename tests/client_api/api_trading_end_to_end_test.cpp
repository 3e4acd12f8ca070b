// Trading through the API object's own members and events, as the terminal trades, against the
// simulated broker over real TCP: market orders for the selected account and a refusal, closing
// two positions with the close-result log, entry orders placed and deleted, a requote with no
// time to count down, a re-route pushed by the broker, and the gate on pushed positions and
// orders around Login and a lost connection.

#include "client_api/facade/client_api.h"
#include "tests/client_api/client_api_probe.h"
#include "tests/support/broker/api_broker_fixture.h"
#include "tests/support/broker/broker_answers.h"
#include "tests/support/temp_data_folder.h"
#include "trading/infrastructure/log_file.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/model/account.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"
#include "general/low_level_tokens.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace orbiton;
using testsupport::ApiBrokerFixture;
using testsupport::ApiRoadLog;
using testsupport::BrokerRequest;

// The sample data without timed price pushes, with a sell 5009 and a buy 5010 of EURUSD more
// in account 101, and requotes answered within requoteSeconds.
testsupport::BrokerData tradingData(int requoteSeconds = 2)
{
    testsupport::BrokerData data = testsupport::sampleBrokerData();
    data.ticks.clear();
    data.variables.globals = QStringLiteral("1,0,%1,2,0,30,60,,2").arg(requoteSeconds);
    testsupport::BrokerPosition more = data.positions.first(); // 5001: 101 buys 1 lot of EURUSD
    more.ticket = 5009;
    more.side = -1;
    data.positions << more;
    more.ticket = 5010;
    more.side = 1;
    data.positions << more;
    return data;
}

qsizetype countOf(const QList<BrokerRequest> &requests, qint16 token)
{
    return std::count_if(requests.begin(), requests.end(),
                         [token](const BrokerRequest &r) { return r.token == token; });
}

// One API object of alice, logged in with her book loaded, and a log of its public events.
class ApiTrading : public ::testing::Test
{
protected:
    explicit ApiTrading(int requoteSeconds = 2) : env(tradingData(requoteSeconds)) {}

    void SetUp() override
    {
        api = env.makeApi("alice", "s3cret");
        road = std::make_unique<ApiRoadLog>(*api);
        on(api->NewOrderResult, [this](NewOrderResultEnum &r, double &, qint16 &, qint32 &,
                                       kestro::OperationTypeEnum &, double &lots, COSymbol &s, QString &,
                                       QString &tag) {
            events << QStringLiteral("NewOrderResult %1 %2 %3 %4").arg(r).arg(s.Name()).arg(lots).arg(tag);
        });
        on(api->MarketOrderAccepted, [this](qint32 &account, qint32 &, qint32 &ticket, kestro::OperationTypeEnum &,
                                            double &lots, COSymbol &s, double &, kestro::NewOrLiquidateEnum &,
                                            double &) {
            events << QStringLiteral("MarketOrderAccepted %1 %2 %3 %4")
                          .arg(account)
                          .arg(ticket)
                          .arg(s.Name())
                          .arg(lots);
        });
        on(api->NewOpenPosition, [this](COOpenPosition &p) {
            events << QStringLiteral("NewOpenPosition %1 %2").arg(p.Ticket()).arg(p.SymbolName());
        });
        on(api->DeleteOpenPosition,
           [this](COOpenPosition &p) { events << QStringLiteral("DeleteOpenPosition %1").arg(p.Ticket()); });
        on(api->NewLimitOrderResult, [this](NewOrderResultEnum &r, qint32 &, QString &, QString &tag) {
            events << QStringLiteral("NewLimitOrderResult %1 %2").arg(r).arg(tag);
        });
        on(api->DeleteLimitOrderResult, [this](NewOrderResultEnum &r, QString &ids, QString &tag) {
            events << QStringLiteral("DeleteLimitOrderResult %1 %2 %3").arg(r).arg(ids, tag);
        });
        on(api->NewPendingOrder, [this](COOrder &o) {
            events << QStringLiteral("NewPendingOrder %1 %2 %3").arg(o.OrderID()).arg(o.LimitPrice()).arg(o.Lots());
        });
        on(api->DeletePendingOrder,
           [this](COOrder &o) { events << QStringLiteral("DeletePendingOrder %1").arg(o.OrderID()); });
        on(api->RejectOrderResultRecieved,
           [this](qint32 &id) { events << QStringLiteral("RejectOrderResultRecieved %1").arg(id); });
        ASSERT_TRUE(env.logIn(*api, *road));
        events.clear();
    }

    template <typename... Args, typename Fn>
    void on(platform::Event<Args...> &event, Fn fn)
    {
        using Scoped = typename platform::Event<Args...>::ScopedConnection;
        m_connections.push_back(std::make_shared<Scoped>(event.connect(std::move(fn))));
    }
    bool seen(const QString &line)
    {
        return env.waitFor([&] { return events.contains(line); });
    }
    QStringList startingWith(const QString &prefix) const
    {
        QStringList out;
        for (const QString &e : events)
            if (e.startsWith(prefix))
                out << e;
        return out;
    }
    qsizetype brokerCount(qint16 token) const { return countOf(env.broker.requestsOf("alice"), token); }

    testsupport::TempDataFolder home; // the API log goes to its data folder
    ApiBrokerFixture env;
    std::unique_ptr<COrbitonClientAPI> api;
    std::unique_ptr<ApiRoadLog> road;
    QStringList events;

    void TearDown() override { m_connections.clear(); }

private:
    std::vector<std::shared_ptr<void>> m_connections;
};

TEST_F(ApiTrading, MarketOrdersGoToTheSelectedAccountAndARefusalOpensNothing)
{
    // The second account selected: its book loads again, and the order is its own.
    ASSERT_EQ(api->SelectAccount(102), SuccessResult);
    ASSERT_TRUE(env.waitFor([&] { return road->count("PendingOrdersLoaded") == 2; }));
    events.clear();

    EXPECT_EQ(api->NewMarketOrder(kestro::BuyType, 2, 1, "first"), SuccessResult);
    ASSERT_TRUE(env.waitFor([&] { return !startingWith("NewOpenPosition").isEmpty(); }));
    ASSERT_EQ(brokerCount(kestro::NEW_ORDER_TOKEN), 1);
    EXPECT_EQ(env.broker.requestsOf("alice").last().params.value(1).trimmed(), "102");
    env.settle(100);
    EXPECT_EQ(events, QStringList({"NewOrderResult 1 EURUSD 1 first", "MarketOrderAccepted 102 80001 EURUSD 1",
                                   "NewOpenPosition 80001 EURUSD"}));
    EXPECT_EQ(api->OpenPositionsCount(), 2);
    EXPECT_TRUE(api->OpenPositionByTicket(80001));

    // GBPUSD above 5 lots lacks the money: the result and nothing more.
    events.clear();
    EXPECT_EQ(api->NewMarketOrder(kestro::SellType, 3, 6, "big"), SuccessResult);
    ASSERT_TRUE(seen("NewOrderResult 2 GBPUSD 6 big"));
    env.settle();
    EXPECT_EQ(events, QStringList({"NewOrderResult 2 GBPUSD 6 big"}));
    EXPECT_EQ(api->OpenPositionsCount(), 2);
}

TEST_F(ApiTrading, ClosingTwoPositionsLogsEachResultAroundItsEvent)
{
    const QString logName = home.filePath(QStringLiteral("apiqrb.txt"));
    const auto logText = [&] { return QString::fromLatin1(home.read(QStringLiteral("apiqrb.txt"))); };
    QStringList times, atEvent;
    on(api->CloseOrderResult, [&](NewOrderResultEnum &r, double &price, qint16 &, qint32 &id,
                                  kestro::OperationTypeEnum &, double &, COSymbol &, QString &time,
                                  qint32 &openTicket, QString &) {
        times << time;
        atEvent << logText();
        events << QStringLiteral("CloseOrderResult %1 %2 %3 %4").arg(int(r)).arg(openTicket).arg(id).arg(price);
    });
    EXPECT_FALSE(QFile::exists(logName)) << "nothing is logged before a close result";

    EXPECT_EQ(api->CloseMarketOrder("5001,5009", "1,1", "two"), SuccessResult);
    ASSERT_TRUE(env.waitFor([&] { return startingWith("DeleteOpenPosition").size() == 2; }));
    // Buy 5001 closes at the bid, sell 5009 at alice's ask (bid 1.1 and her 2 pips).
    EXPECT_EQ(startingWith("CloseOrderResult"),
              QStringList({"CloseOrderResult 1 5001 80001 1.1", "CloseOrderResult 1 5009 80002 1.1002"}));
    EXPECT_EQ(startingWith("DeleteOpenPosition"), QStringList({"DeleteOpenPosition 5001", "DeleteOpenPosition 5009"}));
    // The manual clock pins the stamp; the server time is the broker's own.
    ASSERT_EQ(times.size(), 2);
    const QString lines[] = {
        "05-01-26 09:00:00 : 1 , 1.1 , 1 , 80001 , 1 , 1 , 2 , " + times[0] + " , 5001 , two\r\n",
        "05-01-26 09:00:00 : 1 , 1.1002 , 1 , 80002 , -1 , 1 , 2 , " + times[1] + " , 5009 , two\r\n"};
    const QString after = QStringLiteral("05-01-26 09:00:00 : After raising\r\n");
    // Each line is written before its event is raised, "After raising" once it has returned.
    EXPECT_EQ(atEvent, QStringList({lines[0], lines[0] + after + lines[1]}));
    EXPECT_EQ(logText(), lines[0] + after + lines[1] + after);
    EXPECT_EQ(api->OpenPositionsCount(), 2);
}

// A close books the position's profit at its close price into the account, as a trading
// server does: the Balance moves by it, and the Equity, which held it as floating profit, stays.
TEST_F(ApiTrading, AClosedPositionsProfitMovesTheBalanceAndLeavesTheEquity)
{
    const auto figures = [&] {
        double balance = 0, floating = 0, credit = 0, equity = 0, margin = 0, level = 0, free = 0;
        EXPECT_EQ(api->AccountSummaries(101, balance, floating, credit, equity, margin, level, free), SuccessResult);
        return std::pair{balance, equity};
    };
    const struct
    {
        const char *ticket;
        const char *lots;
        double profit;
    } closes[] = {
        {"5001", "1", 500},    // bought at 1.0950, closed at the bid 1.1
        {"5009", "0.5", -260}, // half of a sell at 1.0950, closed at alice's ask 1.1002
    };
    for (const auto &close : closes) {
        SCOPED_TRACE(close.ticket);
        const auto [balance, equity] = figures();
        const double netProfit = env.broker.data().account(101)->netProfit;
        EXPECT_EQ(api->CloseMarketOrder(close.ticket, close.lots, "tag"), SuccessResult);
        ASSERT_TRUE(env.waitFor([&] { return std::abs(figures().first - (balance + close.profit)) < 1e-6; }))
            << figures().first;
        EXPECT_NEAR(figures().second, equity, 1e-9);
        EXPECT_NEAR(env.broker.data().account(101)->netProfit, netProfit + close.profit, 1e-9);
    }
}

TEST_F(ApiTrading, AnEntryOrderIsPlacedAndDeletedThroughTheApiEvents)
{
    const qint32 before = api->OrdersCount();
    EXPECT_EQ(api->NewLimitOrder(kestro::BuyType, 3, 1, 1.24, QString(), QString(), "in"), SuccessResult);
    ASSERT_TRUE(seen("NewPendingOrder 7003 1.24 1"));
    EXPECT_EQ(startingWith("NewLimitOrderResult"), QStringList{"NewLimitOrderResult 1 in"});
    EXPECT_EQ(api->OrdersCount(), before + 1);

    events.clear();
    EXPECT_EQ(api->DeleteLimitOrder("7003", "out"), SuccessResult);
    ASSERT_TRUE(seen("DeletePendingOrder 7003"));
    env.settle(100);
    EXPECT_EQ(events, QStringList({"DeleteLimitOrderResult 1 7003 out", "DeletePendingOrder 7003"}));
    EXPECT_EQ(api->OrdersCount(), before);
    EXPECT_FALSE(api->OrderByID(7003));
}

TEST_F(ApiTrading, AReRouteToLocalhostLogsInThereAndTheDisconnectMessageEndsTheSession)
{
    QStringList routes;
    on(api->ServerRouted, [&](QString &oldIP, QString &newIP) { routes << oldIP + " -> " + newIP; });
    // The old connection is reported lost while the route push is handled, its account dropped.
    QList<qint32> actingForAtLoss;
    on(api->ConnectionState, [&](bool &up) {
        if (!up)
            actingForAtLoss << api->SelectedAccountID();
    });
    ASSERT_EQ(env.broker.push("alice", kestro::ROUT_SERVER_TOKEN, {"localhost"}), 1);
    ASSERT_TRUE(env.waitFor([&] { return !routes.isEmpty(); }));
    EXPECT_EQ(road->count("ConnectionState(False)"), 1);
    EXPECT_EQ(actingForAtLoss, QList<qint32>{0});
    ASSERT_TRUE(env.waitFor([&] { return road->count("PendingOrdersLoaded") == 2; }));
    // The new connection's load is reported as the first one's was, once.
    EXPECT_EQ(road->count("SymbolsLoaded"), 2);
    EXPECT_EQ(road->count("AllDataAreLoaded"), 2);
    EXPECT_EQ(road->count("ConnectionState(True)"), 2);
    EXPECT_EQ(routes, QStringList{"127.0.0.1 -> localhost"});
    EXPECT_EQ(api->ServerIP(), "localhost");
    EXPECT_EQ(api->ServerPort(), env.broker.port());
    EXPECT_EQ(brokerCount(qdg::LOGIN_TOKEN), 2);
    EXPECT_EQ(env.broker.connectionCount(), 2);
    EXPECT_FALSE(env.broker.isOpen(0));
    EXPECT_TRUE(env.broker.isLoggedOn(1));
    EXPECT_TRUE(api->LogedOn());

    ASSERT_EQ(env.broker.push("alice", kestro::DISCONNECT_TOKEN, {}), 1);
    ASSERT_TRUE(env.waitFor([&] { return road->has("SessionDisconnected"); }));
}

// A summaries answer of -1 asks the client to log in again: the connection is reported lost,
// and the new one's load raises SymbolsLoaded and AllDataAreLoaded once more.
TEST_F(ApiTrading, ASummariesAnswerOfMinusOneLogsInAgainAsANewConnection)
{
    env.broker.setSummariesRelogin("alice", 1);
    ASSERT_EQ(api->SelectAccount(api->SelectedAccountID()), SuccessResult);
    ASSERT_TRUE(env.waitFor([&] { return road->has("ConnectionState(False)"); }));
    ASSERT_TRUE(env.waitFor([&] { return road->count("AllDataAreLoaded") == 2; }));
    EXPECT_EQ(road->count("SymbolsLoaded"), 2);
    EXPECT_EQ(road->count("ConnectionState(False)"), 1);
    EXPECT_EQ(brokerCount(qdg::LOGIN_TOKEN), 2);
    EXPECT_TRUE(api->LogedOn());
}

// Requotes count no seconds here: the one report is the last.
class ApiRequote : public ApiTrading
{
protected:
    ApiRequote() : ApiTrading(0) {}
};

TEST_F(ApiRequote, ARequoteWithNoTimeLeftIsRejectedFromItsReportOrExpires)
{
    struct Case
    {
        const char *name;
        bool reject;
        qint16 answer; // what the broker records
    };
    for (const Case &c : {Case{"rejected in the report", true, kestro::REJECT_ORDER_TOKEN},
                          Case{"not answered", false, kestro::TIMER_EXPIRED_TOKEN}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        QList<qint16> timers;
        QList<qint32> ids;
        std::vector<CallingResultsEnum> answers;
        const qsizetype requestsBefore = env.broker.requestsOf("alice").size();
        auto link = api->OrderTimer.connect([&](qint32 &id, qint32 &, kestro::OperationTypeEnum &, double &,
                                                COSymbol &, double &, double &, qint32 &, qint16 &current,
                                                qint16 &all) {
            timers << current << all;
            ids << id;
            if (c.reject)
                answers.push_back(api->RejectOrder(id));
        });
        EXPECT_EQ(api->NewMarketOrder(kestro::BuyType, 4, 1, "gold"), SuccessResult);
        ASSERT_TRUE(env.waitFor([&] {
            const auto requests = env.broker.requestsOf("alice").mid(requestsBefore);
            return countOf(requests, kestro::REJECT_ORDER_TOKEN) + countOf(requests, kestro::TIMER_EXPIRED_TOKEN) > 0;
        }));
        env.fake.clock().advance(3000);
        env.settle();
        link.disconnect();

        EXPECT_EQ(timers, (QList<qint16>{0, 0}));
        ASSERT_EQ(ids.size(), 1);
        const auto requests = env.broker.requestsOf("alice").mid(requestsBefore);
        EXPECT_EQ(countOf(requests, c.answer), 1);
        EXPECT_EQ(countOf(requests, kestro::REJECT_ORDER_TOKEN) + countOf(requests, kestro::TIMER_EXPIRED_TOKEN), 1);
        EXPECT_EQ(requests.last().params.value(2).trimmed(), QString::number(ids[0]));
        if (c.reject) {
            EXPECT_EQ(answers, std::vector<CallingResultsEnum>{SuccessResult});
            ASSERT_TRUE(seen(QStringLiteral("RejectOrderResultRecieved %1").arg(ids[0])));
        }
        EXPECT_EQ(api->AcceptOrder(ids[0]), TimerExpiredResult);
        EXPECT_TRUE(startingWith("MarketOrderAccepted").isEmpty());
        EXPECT_TRUE(startingWith("NewOpenPosition").isEmpty());
    }
}

// Pushed new positions and new or deleted pending orders wait for the first symbol list after
// Login; after a lost connection they pass at once, the book still holding its accounts.
TEST(ApiPushGate, PushesBeforeTheSymbolListPassOnlyAfterALostConnection)
{
    testsupport::TempDataFolder home;
    ApiBrokerFixture env(tradingData());
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    ASSERT_TRUE(env.logIn(*api, road));
    const auto account = [&] {
        return ClientApiProbe::accountsManager(*api).AccountsTransactions()->AccountByAccountID(101);
    };
    ASSERT_TRUE(account());

    // Right after the login answer, before the symbol list is asked for, the broker pushes a
    // new position and a new order of account 101 and deletes its order 7001.
    testsupport::BrokerPosition position = env.broker.data().positions.first(); // of account 101
    position.ticket = 5098;
    testsupport::BrokerOrder order = env.broker.data().orders.first(); // 7001 of account 101
    order.id = 7098;
    bool armed = false;
    auto hook = env.broker.Received.connect([&](int, const BrokerRequest &r) {
        if (!armed || r.token != qdg::LOGIN_TOKEN)
            return;
        armed = false;
        env.broker.push("alice", kestro::NEW_OPEN_POSITION_TOKEN,
                        {"10", "101", testsupport::positionRowText(env.broker.data(), 10, position)});
        env.broker.push("alice", kestro::NEW_PENDING_ORDER_TOKEN, {"10", "101", testsupport::orderRowText(order)});
        env.broker.push("alice", kestro::DELETE_PENDING_ORDER_TOKEN, {"10", "101", "7001"});
    });
    // What the book shows right after each push has been handled.
    QStringList book;
    auto &dc = ClientApiProbe::dataClient(*api);
    auto positionLink = dc.NewOpenPosMsg.connect([&](qint32, qint32, const QString &) {
        book << (account()->OpenPositions()->Item("5098") ? "position added" : "position dropped");
    });
    auto orderLink = dc.NewPendingOrderMsg.connect([&](qint32, qint32, const QString &) {
        book << (account()->Orders()->Item("7098") ? "order added" : "order dropped");
    });
    auto deleteLink = dc.DeletePendingOrderMsg.connect([&](qint32, qint32, qint32) {
        book << (account()->Orders()->Item("7001") ? "delete dropped" : "order deleted");
    });

    // Login again on the same object: dropped.
    armed = true;
    api->Login();
    ASSERT_TRUE(env.waitFor([&] { return road.count("PendingOrdersLoaded") == 2; }));
    EXPECT_EQ(book, QStringList({"position dropped", "order dropped", "delete dropped"}));

    // A lost connection and the automatic login: passed.
    book.clear();
    armed = true;
    env.fake.clock().advance(10000); // the session stayed up: logged in to again at once
    env.broker.close("alice");
    ASSERT_TRUE(env.waitFor([&] { return road.has("ConnectionState(False)"); }));
    ASSERT_TRUE(env.waitFor([&] { return road.count("PendingOrdersLoaded") == 3; }));
    EXPECT_EQ(book, QStringList({"position added", "order added", "order deleted"}));
}

} // namespace
