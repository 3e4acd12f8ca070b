// Market orders, requotes, closing, close by hedge and delivery items of an API object logged
// in to the simulated broker over real TCP, with the requote countdown on the manual clock.
// The API object hands the data client's result and order-status events to its accounts manager;
// the test listens to both and to the API object.

#include "client_api/facade/m_orders.h"
#include "tests/client_api/client_api_probe.h"
#include "tests/support/broker/api_broker_fixture.h"
#include "tests/support/temp_data_folder.h"
#include "trading/infrastructure/row_codecs.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/model/account.h"
#include "trading/model/open_position.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using namespace orbiton;
using testsupport::ApiBrokerFixture;
using testsupport::ApiRoadLog;

// Sample broker data with a shorter requote countdown and three extra positions, all on account
// 101 and symbol 2.
testsupport::BrokerData tradingData()
{
    testsupport::BrokerData data = testsupport::sampleBrokerData();
    data.variables.globals = QStringLiteral("1,0,2,2,0,30,60,,2"); // requotes count 2 seconds
    // Each position is 1 lot at 1.1. Only the ticket and the side value change.
    const auto position = [](qint32 ticket, qint32 side) {
        testsupport::BrokerPosition p;
        p.ticket = ticket;
        p.account = 101;
        p.symbol = 2;
        p.side = side;
        p.lots = 1;
        p.price = 1.1;
        return p;
    };
    // 5010 and 5011 have opposite side values and are paired in the close-by-hedge test; 5009 is
    // closed together with 5001 in the closing test.
    data.positions << position(5009, -1) << position(5010, 1) << position(5011, -1);
    return data;
}

// Each test logs in a fresh API object to the broker fixture, then records the manager's and data
// client's events as text lines in log.
class TradingEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        api = env.makeApi("alice", "s3cret");
        // The road log is attached before Login so that the PendingOrdersLoaded event is not
        // missed.
        ApiRoadLog road(*api);
        api->Login();
        // Waiting for the pending orders means login has finished loading before any order is
        // sent.
        ASSERT_TRUE(env.waitFor([&] { return road.has("PendingOrdersLoaded"); }));
        ASSERT_TRUE(am().SelectedAccount());
        // The 2 seconds come from the globals string set in tradingData.
        ASSERT_EQ(am().ChangePriceSeconds(), 2);
        // Handlers are wired only after login, so login-time events never reach log.
        wire();
    }

    // ClientApiProbe reaches the accounts manager held inside the API object.
    CAccountsManager &am() { return ClientApiProbe::accountsManager(*api); }
    CDataClient &dc() { return ClientApiProbe::dataClient(*api); }

    // A log of what the manager and the data client raise.
    void wire()
    {
        CDataClient &d = dc();
        CAccountsManager &m = am();
        // Logs the result number, the symbol name and the tag, for example "NewOrderResult 1
        // EURUSD first".
        keep(m.NewOrderResult.connect([this](NewOrderResultEnum &r, double &, qint16 &, qint32 &, kestro::OperationTypeEnum &,
                                             double &, COSymbol &s, QString &, QString &tag) {
            log << QStringLiteral("NewOrderResult %1 %2 %3").arg(r).arg(s.Name(), tag);
        }));
        keep(m.CloseOrderResult.connect([this](NewOrderResultEnum &r, double &, qint16 &, qint32 &,
                                               kestro::OperationTypeEnum &, double &, COSymbol &, QString &,
                                               qint32 &ticket, QString &) {
            log << QStringLiteral("CloseOrderResult %1 %2").arg(r).arg(ticket);
        }));
        keep(m.MarketOrderAccepted.connect([this](qint32 &, qint32 &id, qint32 &, kestro::OperationTypeEnum &,
                                                  double &, COSymbol &s, double &price, kestro::NewOrLiquidateEnum &,
                                                  double &) {
            log << QStringLiteral("MarketOrderAccepted %1 %2 %3").arg(id).arg(s.Name()).arg(price);
        }));
        keep(m.OrderTimer.connect([this](std::shared_ptr<CMOrder> &o) {
            // Logs the order id, the seconds left and the new price as words 1, 2 and 3, which the
            // requote tests read with section().
            log << QStringLiteral("OrderTimer %1 %2 %3").arg(o->ID()).arg(o->CurrentTimer()).arg(o->NewPrice());
        }));
        keep(m.CloseByHedgeResultReceived.connect([this](NewOrderResultEnum &r, qint32 &t1, qint32 &t2) {
            log << QStringLiteral("CloseByHedgeResultReceived %1 %2 %3").arg(r).arg(t1).arg(t2);
        }));
        keep(api->NewOpenPosition.connect([this](COOpenPosition &p) {
            log << QStringLiteral("NewOpenPosition %1").arg(p.Ticket());
        }));
        keep(api->DeleteOpenPosition.connect([this](COOpenPosition &p) {
            log << QStringLiteral("DeleteOpenPosition %1").arg(p.Ticket());
        }));
        keep(d.NewOpenPosMsg.connect([this](qint32, qint32 account, const QString &) {
            log << QStringLiteral("NewOpenPosMsg %1").arg(account);
        }));
        keep(d.CloseOpenPosMsg.connect([this](qint32, qint32, qint32, qint32 openTicket, const QString &row,
                                              const QString &, const QString &) {
            // An empty row after a close is logged as "gone", any other row as "left".
            log << QStringLiteral("CloseOpenPosMsg %1 %2").arg(openTicket).arg(row.isEmpty() ? "gone" : "left");
        }));
    }
    // Ends the connection with the test, before the API object goes.
    template <typename C>
    void keep(C connection)
    {
        // The lambda is mutable so it can call disconnect on its own copy of the connection.
        m_disconnects.push_back([connection]() mutable { connection.disconnect(); });
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so api still exists while each handler
        // is cut.
        for (auto &d : m_disconnects)
            d();
    }
    // Waits through env.waitFor until the exact line is in log and returns what waitFor reports.
    bool logged(const QString &line) { return env.waitFor([&] { return log.contains(line); }); }
    qsizetype brokerCount(qint16 token) const
    {
        // Counts only alice's requests carrying the given token.
        const auto requests = env.broker.requestsOf("alice");
        return std::count_if(requests.begin(), requests.end(),
                             [token](const testsupport::BrokerRequest &r) { return r.token == token; });
    }
    // Keeps log order, so tests can compare sequences of lines.
    QStringList startingWith(const QString &prefix) const
    {
        QStringList out;
        for (const QString &l : log)
            if (l.startsWith(prefix))
                out << l;
        return out;
    }

    // Members are built in declaration order, so the data folder exists before env and api.
    testsupport::TempDataFolder home; // first: the API's log files go to its data folder
    ApiBrokerFixture env{tradingData()};
    std::unique_ptr<COrbitonClientAPI> api;
    QStringList log;

private:
    std::vector<std::function<void()>> m_disconnects;
};

TEST_F(TradingEndToEnd, AMarketOrderIsAcceptedAndItsPositionPushedWhileARefusalOpensNothing)
{
    EXPECT_EQ(am().NewMarketOrder(kestro::BuyType, 2, 1, "first"), SuccessResult);
    // The data client's push for account 101 shows the broker opened a position.
    ASSERT_TRUE(logged("NewOpenPosMsg 101"));
    ASSERT_EQ(startingWith("NewOpenPosition").size(), 1) << "the new position reaches the API's user";
    // Result 1 comes back for the successful buy, with the tag passed through unchanged.
    ASSERT_EQ(startingWith("NewOrderResult"), QStringList({"NewOrderResult 1 EURUSD first"}));
    ASSERT_EQ(startingWith("MarketOrderAccepted").size(), 1);
    EXPECT_TRUE(startingWith("MarketOrderAccepted")[0].contains(" EURUSD "));

    // Clearing the log means the next checks see only the second order's events.
    log.clear();
    EXPECT_EQ(am().NewMarketOrder(kestro::SellType, 3, 6, "big"), SuccessResult);
    // The 6-lot sell on symbol 3 is answered with result 2, and the test expects no position from
    // it.
    ASSERT_TRUE(logged("NewOrderResult 2 GBPUSD big"));
    // settle lets any late events arrive, so the equality shows nothing followed the refusal.
    env.settle();
    EXPECT_EQ(log, QStringList({"NewOrderResult 2 GBPUSD big"})) << "no position follows a refusal";
}

TEST_F(TradingEndToEnd, AnEntryOrderStaysPendingUntilTheServerReportsItExecuted)
{
    // These API-level handlers are kept only for this test; TearDown cuts them like the rest.
    keep(api->NewLimitOrderResult.connect([this](NewOrderResultEnum &r, qint32 &, QString &, QString &tag) {
        log << QStringLiteral("NewLimitOrderResult %1 %2").arg(r).arg(tag);
    }));
    keep(api->NewPendingOrder.connect([this](COOrder &o) { log << QStringLiteral("NewPendingOrder %1").arg(o.OrderID()); }));
    keep(api->LimitOrderAccepted.connect([this](qint32 &account, qint32 &, qint32 &, kestro::OperationTypeEnum &,
                                                double &lots, COSymbol &s) {
        log << QStringLiteral("LimitOrderAccepted %1 %2 %3").arg(account).arg(s.Name()).arg(lots);
    }));
    const qint32 before = api->OrdersCount();
    // A buy limit for 1 lot of symbol 3 at 1.24, tagged "entry".
    EXPECT_EQ(api->NewLimitOrder(kestro::BuyType, 3, 1, 1.24, QString(), QString(), "entry"), SuccessResult);
    ASSERT_TRUE(logged("NewLimitOrderResult 1 entry"));
    ASSERT_TRUE(env.waitFor([&] { return !startingWith("NewPendingOrder").isEmpty(); }));
    env.settle();
    EXPECT_EQ(startingWith("LimitOrderAccepted"), QStringList()) << "placing an order executes nothing";
    EXPECT_EQ(api->OrdersCount(), before + 1);
    // The order id is the second word of "NewPendingOrder <id>".
    const qint32 id = startingWith("NewPendingOrder")[0].section(' ', 1, 1).toInt();
    EXPECT_TRUE(api->OrderByID(id)) << "the order stays in the account's list";
    // Exactly one new-limit-order request reached the broker.
    EXPECT_EQ(brokerCount(kestro::NEW_LIMIT_ORDER_TOKEN), 1);

    // The server's execution report reaches the API's user.
    kestro::OrderAuditRowArgs executed;
    // The audit row names the new order on client 10 and account 101 with status 5, which this
    // test uses as the execution report.
    executed.client = 10;
    executed.account = 101;
    executed.orderType = kestro::LimitOrdersType;
    executed.orderId = id;
    executed.status = 5;
    executed.newBuy = 1.24;
    executed.newSell = 1.24;
    executed.amount = 1;
    executed.symbolId = 3;
    ASSERT_EQ(env.broker.push("alice", kestro::ORDER_AUDIT_TOKEN,
                              {kestro::orderAuditRowString(executed, QDateTime::currentDateTime())}),
              1);
    // The accepted event carries account 101, the symbol's name and the 1 lot from the audit row.
    ASSERT_TRUE(logged("LimitOrderAccepted 101 GBPUSD 1"));
}

TEST_F(TradingEndToEnd, AnUnansweredRequoteReportsThreeTimesThenExpiresAtTheBroker)
{
    // A 1-lot buy of symbol 4, which the test expects to be requoted rather than filled.
    EXPECT_EQ(am().NewMarketOrder(kestro::BuyType, 4, 1, "gold"), SuccessResult);
    ASSERT_TRUE(env.waitFor([&] { return !startingWith("OrderTimer").isEmpty(); }));
    const QStringList first = startingWith("OrderTimer");
    const QString id = first[0].section(' ', 1, 1);
    // The first report's countdown equals ChangePriceSeconds, 2.
    EXPECT_EQ(first[0].section(' ', 2, 2), "2");
    // Each 1000 ms step of the manual clock adds one report, so the countdown goes 2, 1, 0 for
    // three reports.
    env.fake.clock().advance(1000);
    env.fake.clock().advance(1000);
    ASSERT_EQ(startingWith("OrderTimer").size(), 3);
    EXPECT_EQ(startingWith("OrderTimer")[2].section(' ', 2, 2), "0");
    // Once the countdown reaches 0, the client sends one timer-expired request.
    ASSERT_TRUE(env.waitFor([&] { return brokerCount(kestro::TIMER_EXPIRED_TOKEN) == 1; }));
    // The request's third parameter is the requoted order's id.
    EXPECT_EQ(env.broker.requestsOf("alice").last().params.value(2).trimmed(), id);
    // Accepting after expiry returns TimerExpiredResult, and no acceptance event follows.
    EXPECT_EQ(am().AcceptOrder(id.toInt()), TimerExpiredResult);
    env.settle();
    EXPECT_EQ(startingWith("MarketOrderAccepted"), QStringList());
}

TEST_F(TradingEndToEnd, ARequoteAcceptedInItsFirstReportIsExecutedAtTheNewPrice)
{
    std::vector<CallingResultsEnum> answers;
    // The order is accepted from inside its first report, while the countdown still reads 2.
    keep(am().OrderTimer.connect([&](std::shared_ptr<CMOrder> &o) {
        if (o->CurrentTimer() == 2)
            answers.push_back(am().AcceptOrder(o->ID()));
    }));
    EXPECT_EQ(am().NewMarketOrder(kestro::SellType, 4, 2, "gold"), SuccessResult);
    ASSERT_TRUE(env.waitFor([&] { return !startingWith("MarketOrderAccepted").isEmpty(); }));
    EXPECT_EQ(answers, std::vector<CallingResultsEnum>({SuccessResult}));
    EXPECT_EQ(brokerCount(kestro::ACCEPT_ORDER_TOKEN), 1);
    const QString timer = startingWith("OrderTimer").value(0);
    const QString accepted = startingWith("MarketOrderAccepted").value(0);
    // The accepted order has the same id as the requote (word 1) and the requote's new price (word
    // 3).
    EXPECT_EQ(accepted.section(' ', 1, 1), timer.section(' ', 1, 1)) << "the same order";
    EXPECT_EQ(accepted.section(' ', 3, 3), timer.section(' ', 3, 3)) << "at the requote's price";
    // Running the clock 3 seconds past the countdown sends no expiry, because the order was
    // already accepted.
    env.fake.clock().advance(3000);
    env.settle();
    EXPECT_EQ(brokerCount(kestro::TIMER_EXPIRED_TOKEN), 0);
}

TEST_F(TradingEndToEnd, ClosingTwoPositionsGivesTwoResultsAndLeavesNoneMarked)
{
    // The tickets and their lots are given as parallel comma lists.
    EXPECT_EQ(am().CloseMarketOrder("5001,5009", "1,1", "close"), SuccessResult);
    const auto &positions = *am().SelectedAccount()->OpenPositions();
    // Both positions are marked liquidated as soon as the close is sent, before the broker
    // answers.
    EXPECT_TRUE(positions.Item("5001")->Liquidated() && positions.Item("5009")->Liquidated());
    ASSERT_TRUE(env.waitFor([&] { return startingWith("CloseOpenPosMsg").size() == 2; }));
    EXPECT_EQ(startingWith("CloseOrderResult"), QStringList({"CloseOrderResult 1 5001", "CloseOrderResult 1 5009"}));
    // Both rows arrive empty, so each position is gone in full.
    EXPECT_EQ(startingWith("CloseOpenPosMsg"), QStringList({"CloseOpenPosMsg 5001 gone", "CloseOpenPosMsg 5009 gone"}));
    ASSERT_TRUE(env.waitFor([&] { return startingWith("DeleteOpenPosition").size() == 2; }));
    EXPECT_EQ(startingWith("DeleteOpenPosition"), QStringList({"DeleteOpenPosition 5001", "DeleteOpenPosition 5009"}));
    // After the deletions, none of the remaining positions is still marked.
    for (const auto &p : positions.Items())
        EXPECT_FALSE(p->Liquidated()) << p->Ticket();
}

TEST_F(TradingEndToEnd, CloseByHedgeAndDeliveryItemsComeBackFromTheBroker)
{
    // The close-by-hedge request goes straight through the data client's server object for client
    // 10 and account 101, pairing tickets 5010 and 5011.
    dc().ClientServer->CloseHedge(10, 101, 5010, 5011, 1, 1.1, kestro::CLIENT_USER_TYPE, dc().LoginUser());
    ASSERT_TRUE(logged("CloseByHedgeResultReceived 1 5010 5011"));
    // Each hedged ticket gets its own close message.
    ASSERT_TRUE(env.waitFor([&] { return startingWith("CloseOpenPosMsg").size() == 2; }));

    qdc::ResultRows items;
    keep(dc().DeliveryItemsRecieved.connect(
        [&](bool, const qdc::ResultRows &rows, qint32, qint16) { items = rows; }));
    // The items come back through the data client's DeliveryItemsRecieved event, captured in
    // items.
    EXPECT_EQ(am().GetDeliveryItems(4), SuccessResult);
    ASSERT_TRUE(env.waitFor([&] { return !items.isEmpty(); }));
    EXPECT_EQ(brokerCount(kestro::GET_DELIVERY_ITEMS_TOKEN), 1);
    ASSERT_EQ(items.size(), 2);
    // Each row has seven cells; the first row is compared in full.
    EXPECT_EQ(items[0], QStringList({"4", "BAR1", "bar1.png", "Gold bar", "One ounce, cast", "0.01", "1"}));
}

} // namespace
