// API objects against the simulated broker over real TCP on 127.0.0.1: the login and load road,
// logins that end early (refused password, no accounts, a library too old), a lost connection
// with the automatic re-login, a request with a stale session id, and tear-down while logged on.

#include "client_api/facade/client_api.h"
#include "tests/client_api/client_api_probe.h"
#include "tests/support/broker/api_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/model/account.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"
#include "trading/model/summaries.h"
#include "general/low_level_tokens.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

using namespace orbiton;
using testsupport::ApiBrokerFixture;
using testsupport::ApiRoadLog;
using testsupport::BrokerRequest;

// "token p1 p2 ..." per request, logins, handshakes and row acknowledgements left out.
QStringList requestLines(const QList<BrokerRequest> &requests)
{
    QStringList out;
    for (const BrokerRequest &r : requests) {
        if (r.token == qdg::LOGIN_TOKEN || r.token == qdg::RESULT_OK_TOKEN || r.token == kestro::CONNECT_HANDCHAKE_TOKEN)
            continue;
        out << (QString::number(r.token) + ' ' + r.params.join(' ')).trimmed();
    }
    return out;
}

qsizetype loginsOf(const ApiBrokerFixture &env, const QString &user)
{
    const QList<BrokerRequest> requests = env.broker.requestsOf(user);
    return std::count_if(requests.begin(), requests.end(),
                         [](const BrokerRequest &r) { return r.token == qdg::LOGIN_TOKEN; });
}

const QStringList kFullRoad = {"ConnectionState(True)", "SymbolsLoaded", "AllDataAreLoaded", "OpenPositionsLoaded",
                               "PendingOrdersLoaded"};

TEST(ApiBrokerEndToEnd, TheLoginRoadLoadsTheUsersBookInTheDocumentedOrder)
{
    ApiBrokerFixture env;
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    ASSERT_TRUE(env.logIn(*api, road));

    EXPECT_EQ(road.road(), kFullRoad);
    EXPECT_EQ(requestLines(env.broker.requestsOf("alice")),
              (QStringList{"306 CLIENTAPI 10", "132 10 CLIENT", "104 10 CLIENT 10", "313 10", "314 10", "103",
                           "224  10 101", "106  10 101", "102  10 101", "111  10 101"}));
    EXPECT_TRUE(api->LogedOn());

    // The book: alice's two accounts, the first selected with its positions, orders and figures.
    CAccountsManager &am = ClientApiProbe::accountsManager(*api);
    const auto &model = *am.AccountsTransactions();
    EXPECT_EQ(model.AccountsCount(), 2);
    EXPECT_TRUE(model.AccountByAccountID(102));
    EXPECT_FALSE(model.AccountByAccountID(201));
    const auto account = am.SelectedAccount();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->AccountID(), 101);
    QList<qint32> tickets, orders;
    for (qint32 i = 1; i <= account->OpenPositions()->Count(); ++i)
        tickets << account->OpenPositions()->Item(i)->Ticket();
    for (qint32 i = 1; i <= account->Orders()->Count(); ++i)
        orders << account->Orders()->Item(i)->OrderId();
    std::sort(tickets.begin(), tickets.end());
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(tickets, (QList<qint32>{5001, 5002}));
    EXPECT_EQ(orders, (QList<qint32>{7001, 7002}));
    const auto &figures = *account->SummeryInfo();
    EXPECT_DOUBLE_EQ(figures.TotalDeposit(), 10000);
    EXPECT_DOUBLE_EQ(figures.NetProfit(), 250.5);
    EXPECT_DOUBLE_EQ(figures.TotalCommission(), -12);
    EXPECT_DOUBLE_EQ(figures.TotalInterest(), -1.5);
    EXPECT_DOUBLE_EQ(figures.Credit(), 500);
    EXPECT_DOUBLE_EQ(figures.MarginRequirement(), 400);
    // The server variables reached the accounts manager and the session.
    EXPECT_EQ(am.TreePrivID(), 10);
    EXPECT_EQ(ClientApiProbe::dataClient(*api).ClientTimeoutTimer(), 60);
    EXPECT_DOUBLE_EQ(am.GMTOffset(), 2);
}

// Logins that end before the book loads, and what each leaves behind.
TEST(ApiBrokerEndToEnd, LoginsThatEndEarlyRaiseNoLoadEvent)
{
    struct Case
    {
        const char *name;
        const char *user;
        const char *password;
        const char *versions;
        QStringList road;
        QStringList notices; // each with the session's state when it was shown
    };
    const QList<Case> cases = {
        {"wrong password", "alice", "S3CRET", "10,5,2", {"InvalidUsernamePassword", "ConnectionState(False)"}, {}},
        {"no accounts", "carol", "nothing", "10,5,2", {"ConnectionState(True)", "ConnectionState(False)"},
         {"Could not login without any account|title=|logged off"}},
        {"library too old", "alice", "s3cret", "10,5,3", {"ConnectionState(True)", "ConnectionState(False)"},
         {"You have to use Orbiton API version 10.5.3 or more|title=|logged on"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::BrokerData data = testsupport::sampleBrokerData();
        data.variables.versions = c.versions;
        ApiBrokerFixture env(data);
        COrbitonClientAPI *current = nullptr;
        QStringList notices;
        platform::Runtime runtime = env.runtime();
        runtime.notify = [&](const QString &text, const QString &title) {
            notices << text + "|title=" + title + (current->LogedOn() ? "|logged on" : "|logged off");
        };
        COrbitonClientAPI api(runtime);
        current = &api;
        api.SetLoginInfo(c.user, c.password, "127.0.0.1", env.broker.port());
        ApiRoadLog road(api);
        api.Login();
        ASSERT_TRUE(env.waitFor([&] { return road.road().size() >= c.road.size() && !api.LogedOn(); }));
        env.settle();
        // Without a re-login: the reconnect delay passes and nobody logs in again.
        env.passReconnectDelay();
        env.settle();
        EXPECT_EQ(road.road(), c.road);
        EXPECT_EQ(notices, c.notices);
        EXPECT_FALSE(api.LogedOn());
        EXPECT_EQ(loginsOf(env, c.user), 1);
    }
}

TEST(ApiBrokerEndToEnd, ALostConnectionLogsInAgainAndRunsTheWholeRoadOnceMore)
{
    ApiBrokerFixture env;
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    ASSERT_TRUE(env.logIn(*api, road));

    // At the event the book is already reset and the loaded flag cleared.
    QList<bool> atEvent;
    api->ConnectionState.connect([&](bool &up) {
        if (!up)
            atEvent = {ClientApiProbe::allDataLoaded(*api), bool(ClientApiProbe::accountsManager(*api).SelectedAccount())};
    });
    env.broker.close("alice");
    ASSERT_TRUE(env.waitFor([&] { return road.has("ConnectionState(False)"); }));
    EXPECT_EQ(atEvent, (QList<bool>{false, false}));
    EXPECT_TRUE(ClientApiProbe::symbolsReceived(*api)); // only Login clears it

    env.passReconnectDelay();
    ASSERT_TRUE(env.waitFor([&] { return road.count("PendingOrdersLoaded") == 2; }));
    EXPECT_EQ(road.road(), kFullRoad + QStringList{"ConnectionState(False)"} + kFullRoad);
    EXPECT_EQ(loginsOf(env, "alice"), 2);
}

TEST(ApiBrokerEndToEnd, TheServersDisconnectMessageIsReported)
{
    ApiBrokerFixture env;
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    ASSERT_TRUE(env.logIn(*api, road));
    bool loadedAtEvent = true;
    api->SessionDisconnected.connect([&] { loadedAtEvent = ClientApiProbe::allDataLoaded(*api); });

    EXPECT_EQ(env.broker.push("alice", kestro::DISCONNECT_TOKEN, {}), 1);
    ASSERT_TRUE(env.waitFor([&] { return road.has("SessionDisconnected"); }));
    EXPECT_FALSE(loadedAtEvent);
}

TEST(ApiBrokerEndToEnd, AStaleSessionIdLogsInAgainWhileOtherConnectionsAreServed)
{
    ApiBrokerFixture env;
    auto alice = env.makeApi("alice", "s3cret");
    auto bob = env.makeApi("bob", "hunter2");
    ApiRoadLog aliceRoad(*alice), bobRoad(*bob);
    ASSERT_TRUE(env.logIn(*alice, aliceRoad));
    ASSERT_TRUE(env.logIn(*bob, bobRoad));

    // A connection that sends garbage is closed by the broker.
    QTcpSocket garbage;
    garbage.connectToHost("127.0.0.1", env.broker.port());
    ASSERT_TRUE(env.waitFor([&] { return garbage.state() == QAbstractSocket::ConnectedState; }));
    garbage.write("this is no message of the protocol+3!");
    ASSERT_TRUE(env.waitFor([&] { return garbage.state() == QAbstractSocket::UnconnectedState; }));

    // Alice's next request carries a session id the broker no longer knows: ERROR -500, and
    // her session, which stayed up, logs in again at once and loads once more.
    env.fake.clock().advance(10000);
    env.broker.expireSessions("alice");
    EXPECT_EQ(ClientApiProbe::accountsManager(*alice).SelectAccount(102), SuccessResult);
    ASSERT_TRUE(env.waitFor([&] { return aliceRoad.count("AllDataAreLoaded") == 2; }));
    EXPECT_GE(loginsOf(env, "alice"), 2);

    // Bob was served all along and still is.
    EXPECT_EQ(ClientApiProbe::accountsManager(*bob).SelectAccount(201), SuccessResult);
    ASSERT_TRUE(env.waitFor([&] { return bobRoad.count("PendingOrdersLoaded") == 2; }));
    EXPECT_EQ(bobRoad.count("AllDataAreLoaded"), 1); // a new selection loads nothing anew
    EXPECT_EQ(loginsOf(env, "bob"), 1);
}

TEST(ApiBrokerEndToEnd, DestroyingALoggedOnObjectRaisesNothingAndEndsItsConnection)
{
    ApiBrokerFixture env;
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    ASSERT_TRUE(env.logIn(*api, road));
    env.settle(); // requests the login sent are recorded by the broker before the count is taken
    const QStringList before = road.entries;
    const qsizetype requestsBefore = env.broker.requestsOf("alice").size();

    api.reset();
    ASSERT_TRUE(env.waitFor([&] { return !env.broker.isOpen(0); }));
    env.settle();
    EXPECT_EQ(road.entries, before);
    EXPECT_EQ(env.broker.requestsOf("alice").size(), requestsBefore); // no logout request either
}

} // namespace
