// An API object logged in to the simulated broker over real TCP: a price push of a held symbol
// reaches the positions and the symbol, entry and SL/TP orders travel to the broker and come
// back as pushed orders, a broker rule refuses an order without touching the book, and the
// account history comes back as the accounts manager's history rows. The test listens to the
// accounts manager, which the API object feeds with the data client's pushes and answers.

#include "client_api/facade/client_api.h"
#include "tests/client_api/client_api_probe.h"
#include "tests/support/broker/api_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/model/account.h"
#include "trading/model/orders.h"

#include <gtest/gtest.h>

namespace {

using namespace orbiton;
using testsupport::ApiBrokerFixture;
using testsupport::ApiRoadLog;
using testsupport::BrokerRequest;

constexpr auto Client = kestro::CLIENT_USER_TYPE;

// A log of the events the accounts manager raises, over an API object logged in to the broker.
class OrdersEndToEnd : public ::testing::Test
{
protected:
    OrdersEndToEnd()
    {
        CDataClient &dc = ClientApiProbe::dataClient(*api);
        // The API object hands prices and pushes to its accounts manager itself.
        on(api->AccountHistoryReceived, [this](QList<CAccountHistory> &rows) {
            history = rows;
            historyArrived = true;
        });
        on(dc.ClientServer->NewLimitOrderResultRecieved, 
            [this](qint32 ret, const QString &, const QString &) { limitResults << ret; });

        on(am.SummariesChanged, [this](double &, double &, double &, double &, double &, double &, double &) {
            events << "SummariesChanged";
        });
        on(am.PosFloatingPLChanged, 
            [this](COOpenPosition &p) { events << QStringLiteral("PosFloatingPLChanged %1").arg(p.Ticket()); });
        on(am.SymbolPricesChanged, [this](COSymbol &s) {
            events << QStringLiteral("SymbolPricesChanged %1 %2 %3").arg(s.Name()).arg(s.Bid()).arg(s.Ask());
        });
        on(am.NewPendingOrder, [this](COOrder &o) {
            events << QStringLiteral("NewPendingOrder %1 %2").arg(o.OrderID()).arg(int(o.OrderType()));
        });
        on(am.DeletePendingOrder, 
            [this](COOrder &o) { events << QStringLiteral("DeletePendingOrder %1").arg(o.OrderID()); });

        EXPECT_TRUE(env.logIn(*api, road));
        events.clear();
    }

    // The sample data without its timed price pushes: each test pushes its own.
    static testsupport::BrokerData quietData()
    {
        testsupport::BrokerData data = testsupport::sampleBrokerData();
        data.ticks.clear();
        return data;
    }
    template <typename... Args, typename Fn>
    void on(platform::Event<Args...> &event, Fn fn)
    {
        using Scoped = typename platform::Event<Args...>::ScopedConnection;
        m_connections.push_back(std::make_shared<Scoped>(event.connect(std::move(fn))));
    }
    // The last request of alice with this token, "p1|p2|..." up to the first unused parameter.
    QString lastRequest(qint16 token) const
    {
        const QList<BrokerRequest> requests = env.broker.requestsOf("alice");
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            if (it->token == token)
                return it->params.join('|');
        }
        return QString();
    }
    bool waitForEvent(const QString &line)
    {
        return env.waitFor([&] { return events.contains(line); });
    }

    ApiBrokerFixture env{quietData()};
    std::unique_ptr<COrbitonClientAPI> api = env.makeApi("alice", "s3cret");
    ApiRoadLog road{*api};
    CAccountsManager &am = ClientApiProbe::accountsManager(*api);
    QStringList events;
    QList<CAccountHistory> history;
    bool historyArrived = false;
    QList<qint32> limitResults;

private:
    std::vector<std::shared_ptr<void>> m_connections;
};

TEST_F(OrdersEndToEnd, APricePushOfAHeldSymbolReachesSummariesPositionsAndTheSymbol)
{
    // GOLD: alice holds 5002 on it; her spread of 50 pips (0.5) puts her ask above the bid.
    ASSERT_EQ(env.broker.push("alice", kestro::MARKET_DATA_TOKEN, {"10:00:05,4,2001,2001.2"}), 1);
    ASSERT_TRUE(waitForEvent("SymbolPricesChanged GOLD 2001 2001.5"));
    EXPECT_EQ(events, QStringList({"SummariesChanged", "PosFloatingPLChanged 5002", "SymbolPricesChanged GOLD 2001 2001.5"}));
}

TEST_F(OrdersEndToEnd, EntryAndSlTpOrdersGoOutAndComeBackAsPushedOrders)
{
    const qint32 before = am.OrdersCount();
    ASSERT_EQ(am.NewLimitOrder(kestro::BuyType, 3, 1, 1.24, Client, QString(), QString(), "t1", "first"), SuccessResult);
    ASSERT_TRUE(waitForEvent("NewPendingOrder 7003 2"));
    EXPECT_EQ(lastRequest(kestro::NEW_LIMIT_ORDER_TOKEN), "10|101|3|1|1.24|1|||2|10|0|09:59:58|09:59:58|t1|first");
    EXPECT_EQ(am.OrdersCount(), before + 1);
    EXPECT_EQ(am.OrderByID(7003)->LimitPrice(), 1.24);

    ASSERT_EQ(am.DeleteLimitOrder("7003", Client, "t2"), SuccessResult);
    ASSERT_TRUE(waitForEvent("DeletePendingOrder 7003"));
    EXPECT_EQ(lastRequest(kestro::DELETE_LIMIT_ORDER_TOKEN), "10|101|7003|2|10|0|t2");
    EXPECT_EQ(am.OrdersCount(), before);

    // A stop-loss for the EURUSD buy 5001, below its bid of 1.1 by more than 5 pips.
    ASSERT_EQ(am.NewSLTPOrder(5001, 1, Client, 1.09, QString(), "t3"), SuccessResult);
    ASSERT_TRUE(waitForEvent("NewPendingOrder 7004 3"));
    EXPECT_EQ(lastRequest(kestro::NEW_SL_TP_TOKEN), "10|101|5001|2|1|1.09||2|10|0|09:59:58|09:59:58|t3");
    const auto slTp = am.OrderByID(7004);
    ASSERT_TRUE(slTp);
    EXPECT_EQ(slTp->OrderTicket(), 5001);
    EXPECT_EQ(slTp->BuySell(), kestro::SellType);
    EXPECT_EQ(slTp->SL(), 1.09);
}

TEST_F(OrdersEndToEnd, ChangedOrdersAndADeletedSlTpOrderComeBackAsPushes)
{
    ASSERT_EQ(am.UpdateLimitOrder(7001, 2, 1.23, Client, QString(), QString(), "u1"), SuccessResult);
    ASSERT_TRUE(waitForEvent("NewPendingOrder 7001 2"));
    EXPECT_EQ(am.OrderByID(7001)->Lots(), 2);
    EXPECT_EQ(am.OrderByID(7001)->LimitPrice(), 1.23);

    ASSERT_EQ(am.UpdateSLTPOrder(7002, 1, Client, 1.08, QString(), "u2"), SuccessResult);
    ASSERT_TRUE(waitForEvent("NewPendingOrder 7002 3"));
    EXPECT_EQ(lastRequest(kestro::UPDATE_SL_TP_ORDER_TOKEN), "10|101|7002|2|1|0|1.08||2|10|09:59:58|09:59:58|u2");
    EXPECT_EQ(am.OrderByID(7002)->SL(), 1.08);

    ASSERT_EQ(am.DeleteSLTPOrder("7002", Client, "u3"), SuccessResult);
    ASSERT_TRUE(waitForEvent("DeletePendingOrder 7002"));
    EXPECT_FALSE(am.OrderByID(7002));
}

TEST_F(OrdersEndToEnd, ARefusedOrderLeavesTheBookUnchanged)
{
    const qint32 before = am.OrdersCount();
    // The broker refuses entry orders on GOLD with -5.
    ASSERT_EQ(am.NewLimitOrder(kestro::BuyType, 4, 1, 1990, Client), SuccessResult);
    ASSERT_TRUE(env.waitFor([&] { return !limitResults.isEmpty(); }));
    EXPECT_EQ(limitResults, QList<qint32>({-5}));
    env.settle();
    EXPECT_EQ(am.OrdersCount(), before);
    EXPECT_TRUE(events.isEmpty()) << events.join('\n').toStdString();
}

TEST_F(OrdersEndToEnd, TheHistoryRequestBringsTheAccountsRows)
{
    ASSERT_EQ(am.GetAccountHistory(101, "01/12/2026", "31/12/2026"), SuccessResult);
    ASSERT_TRUE(env.waitFor([&] { return historyArrived; }));
    EXPECT_EQ(lastRequest(kestro::GET_ACCOUNT_HISTORY_TOKEN), " 10| 101|-1||01/12/2026|31/12/2026");
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].Ticket().toString(), "4001");
    EXPECT_EQ(history[0].SymbolName().toString(), "EURUSD");
    EXPECT_EQ(history[0].ClosePrice().toDouble(), 1.1);
    EXPECT_EQ(history[1].Ticket().toString(), "4002");
    EXPECT_EQ(history[1].AccTransAmount().toDouble(), 10000);
}

} // namespace

namespace {

// The login selects alice's first account (101); selecting 102 as soon as the data are loaded
// puts 102 in place before 101's orders are answered. Those orders stay 101's.
TEST(OrdersOfTheFirstAccount, AnsweredAfterAnotherSelectionStayWithTheirAccount)
{
    ApiBrokerFixture env;
    auto api = env.makeApi("alice", "s3cret");
    int loads = 0;
    auto select = api->AllDataAreLoaded.connect([&] { EXPECT_EQ(api->SelectAccount(102), SuccessResult); });
    auto count = api->PendingOrdersLoaded.connect([&] { ++loads; });
    api->Login();
    ASSERT_TRUE(env.waitFor([&] { return loads == 2; }));
    EXPECT_EQ(api->OrdersCount(), 0) << "102 holds no orders";
    EXPECT_FALSE(api->OrderByID(7001));

    ASSERT_EQ(api->SelectAccount(101), SuccessResult);
    ASSERT_TRUE(env.waitFor([&] { return loads == 3; }));
    EXPECT_EQ(api->OrdersCount(), 2);
    EXPECT_TRUE(api->OrderByID(7001));
    select.disconnect();
    count.disconnect();
}

// The login's summaries request for 101 is answered with no rows; the answers to the two
// selections after it each fill the account they were asked for.
TEST(SummariesAfterANoRowsAnswer, EachLaterAnswerFillsTheAccountItWasAskedFor)
{
    ApiBrokerFixture env;
    env.broker.setNoRows("alice", kestro::GET_SUMMARIES_TOKEN, 1);
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    ASSERT_TRUE(env.logIn(*api, road));
    for (const qint32 account : {102, 101}) {
        const qsizetype loads = road.count("PendingOrdersLoaded");
        ASSERT_EQ(api->SelectAccount(account), SuccessResult);
        ASSERT_TRUE(env.waitFor([&] { return road.count("PendingOrdersLoaded") > loads; }));
    }
    const struct
    {
        qint32 account;
        double balance, credit;
    } expected[] = {{101, 10237, 500}, {102, 2000, 0}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.account);
        double figures[7] = {};
        ASSERT_EQ(api->AccountSummaries(e.account, figures[0], figures[1], figures[2], figures[3], figures[4],
                                        figures[5], figures[6]),
                  SuccessResult);
        EXPECT_EQ(figures[0], e.balance);
        EXPECT_EQ(figures[2], e.credit);
    }
}

} // namespace
