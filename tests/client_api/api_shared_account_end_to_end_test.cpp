// Two users of one client logged on at once against the simulated broker over real TCP: what the
// API object of one of them raises when the other trades on their shared account, whose changes
// the broker pushes to both sessions. For the selected account the pushes raise their position,
// order and summaries events, and an order audit raises MarketOrderAccepted or
// MarketOrderRejected even for an order this session never sent; the results stay with the
// session that asked. For another account the book is updated and nothing is raised.

#include "client_api/facade/client_api.h"
#include "tests/client_api/api_session.h"
#include "tests/client_api/client_api_probe.h"
#include "tests/support/broker/api_broker_fixture.h"
#include "tests/support/temp_data_folder.h"
#include "trading/model/account.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace orbiton;
using testsupport::ApiBrokerFixture;
using testsupport::ApiRoadLog;

// The sample data without timed price pushes; dave is a second user of alice's client 10, and
// a close of GBPUSD is held and then refused with status 60.
testsupport::BrokerData sharedData()
{
    testsupport::BrokerData data = testsupport::sampleBrokerData();
    data.ticks.clear();
    data.users << testsupport::BrokerUser{"dave", "d4ve", 10, "1,2,3,4"};
    data.rules << testsupport::BrokerRule{.kind = "CP", .symbol = 3, .code = 60};
    return data;
}

// The trading events of one API object, one line each.
class TradingEvents
{
public:
    explicit TradingEvents(COrbitonClientAPI &api)
    {
        on(api.MarketOrderAccepted, [this](qint32 &account, qint32 &id, qint32 &ticket, auto &...) {
            lines << QStringLiteral("MarketOrderAccepted %1 %2 %3").arg(account).arg(id).arg(ticket);
        });
        on(api.MarketOrderRejected, [this](qint32 &id, auto &...) { note("MarketOrderRejected", id); });
        on(api.OrderTimer, [this](qint32 &id, auto &...) { note("OrderTimer", id); });
        on(api.NewOpenPosition, [this](COOpenPosition &p) { note("NewOpenPosition", p.Ticket()); });
        on(api.UpdateOpenPosition, [this](COOpenPosition &p) { note("UpdateOpenPosition", p.Ticket()); });
        on(api.DeleteOpenPosition, [this](COOpenPosition &p) { note("DeleteOpenPosition", p.Ticket()); });
        on(api.NewPendingOrder, [this](COOrder &o) { note("NewPendingOrder", o.OrderID()); });
        on(api.DeletePendingOrder, [this](COOrder &o) { note("DeletePendingOrder", o.OrderID()); });
        on(api.SummariesChanged, [this](auto &...) { lines << "SummariesChanged"; });
        on(api.NewOrderResult, [this](auto &...) { lines << "NewOrderResult"; });
        on(api.CloseOrderResult, [this](auto &...) { lines << "CloseOrderResult"; });
        on(api.NewLimitOrderResult, [this](auto &...) { lines << "NewLimitOrderResult"; });
        on(api.DeleteLimitOrderResult, [this](auto &...) { lines << "DeleteLimitOrderResult"; });
        on(api.AcceptOrderResultRecieved, [this](auto &...) { lines << "AcceptOrderResultRecieved"; });
        on(api.LimitOrderAccepted, [this](auto &...) { lines << "LimitOrderAccepted"; });
    }
    // The lines since the last call.
    QStringList take() { return std::exchange(lines, {}); }

    QStringList lines;

private:
    void note(const char *event, qint32 id) { lines << QStringLiteral("%1 %2").arg(QLatin1String(event)).arg(id); }
    template <typename... Args, typename Fn>
    void on(platform::Event<Args...> &event, Fn fn)
    {
        using Scoped = typename platform::Event<Args...>::ScopedConnection;
        m_connections.push_back(std::make_shared<Scoped>(event.connect(std::move(fn))));
    }
    std::vector<std::shared_ptr<void>> m_connections;
};

// Alice trades; dave watches with account 101 selected, as both are after logging in.
class SharedAccount : public ::testing::Test
{
protected:
    SharedAccount() : env(sharedData()) {}

    void SetUp() override
    {
        ASSERT_TRUE(env.logIn(*alice, aliceRoad));
        ASSERT_TRUE(env.logIn(*dave, daveRoad));
        ASSERT_TRUE(dave->OpenPositionByTicket(5001)) << "account 101 selected";
        aliceSees.take();
        daveSees.take();
    }
    // Waits until alice has seen line, and lets dave's copies of the pushes come in.
    void aliceSaw(const QString &line)
    {
        ASSERT_TRUE(env.waitFor([&] { return aliceSees.lines.contains(line); }))
            << aliceSees.lines.join(", ").toStdString();
        env.settle(150);
    }
    std::shared_ptr<kestro::CAccount> davesBook(qint32 account)
    {
        return ClientApiProbe::accountsManager(*dave).AccountsTransactions()->AccountByAccountID(account);
    }
    double davesMargin(qint32 account)
    {
        double balance = 0, floating = 0, credit = 0, equity = 0, margin = 0, level = 0, free = 0;
        EXPECT_EQ(dave->AccountSummaries(account, balance, floating, credit, equity, margin, level, free),
                  SuccessResult);
        return margin;
    }

    testsupport::TempDataFolder home; // the API log goes to its data folder
    ApiBrokerFixture env;
    std::unique_ptr<COrbitonClientAPI> alice = env.makeApi("alice", "s3cret");
    std::unique_ptr<COrbitonClientAPI> dave = env.makeApi("dave", "d4ve");
    ApiRoadLog aliceRoad{*alice};
    ApiRoadLog daveRoad{*dave};
    TradingEvents aliceSees{*alice};
    TradingEvents daveSees{*dave};
};

TEST_F(SharedAccount, TheOtherSessionRaisesThePushedEventsOfTheSelectedAccountAndNoResults)
{
    // A market order: the audit raises MarketOrderAccepted with alice's order id on dave too.
    // The position's own push reports the summaries first, then the summaries push again.
    ASSERT_EQ(alice->NewMarketOrder(kestro::BuyType, 2, 1, "buy"), SuccessResult);
    aliceSaw("NewOpenPosition 80001");
    const QString accepted = aliceSees.lines.filter("MarketOrderAccepted").value(0);
    ASSERT_TRUE(accepted.startsWith("MarketOrderAccepted 101 ")) << accepted.toStdString();
    const QStringList opened{accepted, "SummariesChanged", "NewOpenPosition 80001", "SummariesChanged"};
    EXPECT_EQ(aliceSees.take(), QStringList{"NewOrderResult"} + opened);
    EXPECT_EQ(daveSees.take(), opened);
    EXPECT_TRUE(dave->OpenPositionByTicket(80001));

    ASSERT_EQ(alice->CloseMarketOrder("80001", "1", "close"), SuccessResult);
    aliceSaw("DeleteOpenPosition 80001");
    const QStringList closed{"SummariesChanged", "DeleteOpenPosition 80001", "SummariesChanged"};
    EXPECT_EQ(aliceSees.take(), QStringList{"CloseOrderResult"} + closed);
    EXPECT_EQ(daveSees.take(), closed);

    ASSERT_EQ(alice->NewLimitOrder(kestro::BuyType, 3, 1, 1.24, QString(), QString(), "in"), SuccessResult);
    aliceSaw("NewPendingOrder 7003");
    ASSERT_EQ(alice->DeleteLimitOrder("7003", "out"), SuccessResult);
    aliceSaw("DeletePendingOrder 7003");
    EXPECT_EQ(aliceSees.take(), QStringList({"NewLimitOrderResult", "NewPendingOrder 7003", "DeleteLimitOrderResult",
                                             "DeletePendingOrder 7003"}));
    EXPECT_EQ(daveSees.take(), QStringList({"NewPendingOrder 7003", "DeletePendingOrder 7003"}));

    // A close the broker holds and refuses: its audit raises MarketOrderRejected with the close
    // order's id on dave too, who never sent it.
    ASSERT_EQ(alice->NewMarketOrder(kestro::BuyType, 3, 1, "buy"), SuccessResult);
    aliceSaw("NewOpenPosition 80003"); // the close took ticket 80002
    aliceSees.take();
    daveSees.take();
    ASSERT_EQ(alice->CloseMarketOrder("80003", "1", "held"), SuccessResult);
    ASSERT_TRUE(env.waitFor([&] { return !aliceSees.lines.filter("MarketOrderRejected").isEmpty(); }));
    env.settle(150);
    const QString rejected = aliceSees.lines.filter("MarketOrderRejected").value(0);
    EXPECT_EQ(aliceSees.take(), QStringList({"CloseOrderResult", rejected}));
    EXPECT_EQ(daveSees.take(), QStringList({rejected}));
}

// A requote is alice's alone: dave hears of the position her answer opens, not of the order.
TEST_F(SharedAccount, ARequoteCountsDownOnlyForItsRequester)
{
    auto answer = alice->OrderTimer.connect([&](qint32 &id, auto &...) { alice->AcceptOrder(id); });
    ASSERT_EQ(alice->NewMarketOrder(kestro::BuyType, 4, 1, "gold"), SuccessResult);
    aliceSaw("NewOpenPosition 80001");
    const QStringList alices = aliceSees.take();
    EXPECT_EQ(alices.filter("OrderTimer").size(), 1);
    EXPECT_EQ(alices.filter("MarketOrderAccepted").size(), 1);
    EXPECT_EQ(daveSees.take(), QStringList({"SummariesChanged", "NewOpenPosition 80001", "SummariesChanged"}));
}

// With another account selected, dave's book follows the new position and the summaries of
// account 101 without an event; the close of that position is not applied to it.
TEST_F(SharedAccount, ForAnAccountNotSelectedTheBookChangesQuietly)
{
    ASSERT_EQ(dave->SelectAccount(102), SuccessResult);
    ASSERT_TRUE(env.waitFor([&] { return daveRoad.count("PendingOrdersLoaded") == 2; }));
    env.settle(100);
    daveSees.take();
    const double margin = davesMargin(101);
    for (testsupport::BrokerSymbol &s : env.broker.data().symbols)
        s.margin = s.id == 2 ? -1000 : 0;

    ASSERT_EQ(alice->NewMarketOrder(kestro::BuyType, 2, 1, "buy"), SuccessResult);
    aliceSaw("NewOpenPosition 80001");
    ASSERT_EQ(alice->NewLimitOrder(kestro::BuyType, 3, 1, 1.24, QString(), QString(), "in"), SuccessResult);
    aliceSaw("NewPendingOrder 7003");
    EXPECT_EQ(daveSees.take(), QStringList());
    EXPECT_TRUE(davesBook(101)->OpenPositions()->Item("80001"));
    EXPECT_TRUE(davesBook(101)->Orders()->Item("7003"));
    EXPECT_EQ(davesMargin(101), margin - 1000); // the requirement as the broker writes it

    ASSERT_EQ(alice->CloseMarketOrder("80001", "1", "close"), SuccessResult);
    aliceSaw("DeleteOpenPosition 80001");
    EXPECT_EQ(daveSees.take(), QStringList());
    EXPECT_TRUE(davesBook(101)->OpenPositions()->Item("80001")) << "closes of an account not selected are not applied";
    EXPECT_EQ(davesMargin(101), margin) << "its summaries are";
}

} // namespace
