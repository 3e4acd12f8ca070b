// The data client itself: what it builds, the settings it passes through to its session, the
// session's events it turns into its own, and its release.

#include "tests/client_api/data_client_fixture.h"

#include "client_api/protocol/manager_reports.h"
#include "client_api/protocol/money_trans.h"
#include "tests/support/temp_data_folder.h"
#include "trading/infrastructure/log_file.h"
#include "trading/infrastructure/tokens_enum.h"

#include <QDir>

using apitest::DataClientLog;
using apitest::DataClientTest;

namespace {

// A data client that has never logged in: user -100, a timeout of 0 of its own while the session
// holds 300, relogin on, and a log file that is named but switched off.
TEST(DataClientBuild, BeforeAnyLogin)
{
    testsupport::FakeRuntime fake;
    orbiton::CDataClient dc(fake.runtime());
    qdc::CQDClient &session = orbiton::DataClientProbe::session(dc);
    EXPECT_EQ(dc.LoginUser(), -100);
    EXPECT_FALSE(dc.LogedOn());
    EXPECT_EQ(dc.ClientTimeoutTimer(), 0);
    EXPECT_EQ(session.ClientTimeoutTimer(), 300);
    EXPECT_EQ(dc.ExceptionTokens(), "");
    EXPECT_TRUE(session.AutoRelogin());
    EXPECT_FALSE(dc.SecurityRef);
    EXPECT_EQ(dc.log->FileName(), "c:\\APIlog.txt");
    EXPECT_FALSE(dc.log->LogEnabled());

    // Every handler claims its own tokens only; the client server is asked first.
    const struct
    {
        qdc::IClientServer *handler;
        std::vector<qint16> claimed;
    } handlers[] = {
        {dc.Reports.get(), {kestro::GET_REPORT_TOKEN}},
        {dc.MoneyTrans.get(), {kestro::ACCOUNT_TRANS_TOKEN}},
        {dc.OnlineSessions.get(), {kestro::GET_ONLINE_SESSIONS_TOKEN}},
    };
    int clientServerClaims = 0;
    // Each token from 0 to 350: a handler answers true only for its one listed token, and none of
    // those is also a client-server token.
    for (qint16 token = 0; token <= 350; ++token) {
        const bool byClientServer = dc.ClientServer->HasThisToken(token);
        clientServerClaims += byClientServer;
        for (const auto &h : handlers) {
            const bool claimed = std::find(h.claimed.begin(), h.claimed.end(), token) != h.claimed.end();
            EXPECT_EQ(h.handler->HasThisToken(token), claimed) << token;
            EXPECT_FALSE(claimed && byClientServer) << token;
        }
    }
    // The client server claims 45 of the tokens in this range.
    EXPECT_EQ(clientServerClaims, 45);
}

// The 68 events stand in their dispatch order: the log listens in that order.
TEST(DataClientBuild, EventsInDispatchOrder)
{
    testsupport::FakeRuntime fake;
    orbiton::CDataClient dc(fake.runtime());
    DataClientLog log(dc);
    // The log listens to 68 events, and their addresses must rise in the order they are listened
    // to.
    ASSERT_EQ(log.addresses().size(), 68u);
    EXPECT_TRUE(std::is_sorted(log.addresses().begin(), log.addresses().end(), std::less<const void *>()));
}

TEST_F(DataClientTest, SettingsPassThroughToTheSession)
{
    dc->SetServerAddress("other.example");
    dc->SetServerPort(4500);
    // 0 does not replace the port, so both still read 4500.
    dc->SetServerPort(0); // ignored by the session
    dc->SetLoginUN("bob");
    dc->SetLoginPW("pw");
    dc->SetLoginType("TYPE");
    dc->SetFirstIP("first.example");
    EXPECT_EQ(session().ServerAddress(), "other.example");
    EXPECT_EQ(dc->ServerAddress(), "other.example");
    EXPECT_EQ(session().ServerPort(), 4500);
    EXPECT_EQ(dc->ServerPort(), 4500);
    EXPECT_EQ(session().LoginUN(), "bob");
    EXPECT_EQ(session().LoginPW(), "pw");
    EXPECT_EQ(session().LoginType(), "TYPE");
    EXPECT_EQ(dc->LoginType(), "TYPE");
    EXPECT_EQ(dc->FirstIP(), "first.example");
    // FirstIP is kept by the data client alone; the session's address is still the one set above.
    EXPECT_EQ(session().ServerAddress(), "other.example"); // FirstIP is the data client's own

    // Kept copies: written through, read back from the data client.
    dc->SetClientTimeoutTimer(30);
    dc->SetExceptionTokens("102,107");
    EXPECT_EQ(session().ClientTimeoutTimer(), 30);
    EXPECT_EQ(session().ExceptionTokens(), "102,107");
    // A change made on the session does not show through, because the data client reads back its
    // own copy.
    session().SetClientTimeoutTimer(99);
    EXPECT_EQ(dc->ClientTimeoutTimer(), 30);
}

// A disconnect asked for by the data client logs off, sets the user to -200, and starts no
// reconnect: a minute on the manual clock brings no new connect call.
TEST_F(DataClientTest, LoginUserAndDisconnectWithoutRelogin)
{
    logIn();
    EXPECT_EQ(dc->LoginUser(), 12);
    dc->Disconnect();
    EXPECT_FALSE(dc->LogedOn());
    EXPECT_EQ(dc->LoginUser(), -200);
    const int connects = conn->connectCalls;
    fake.clock().advance(60000);
    EXPECT_EQ(conn->connectCalls, connects);
}

TEST_F(DataClientTest, DemoAccountDoesNothingAndGetSessionsAsksForTheList)
{
    logIn();
    // A demo account request sends nothing and raises nothing, even while logged in.
    dc->GenerateDemoAccount("1.2.3.4", 4401, "addr", "e@x", "name", "123", "XX", 1000, "pw");
    EXPECT_TRUE(conn->sent.isEmpty());
    EXPECT_TRUE(log.entries.isEmpty());

    dc->GetSessions(7);
    ASSERT_EQ(conn->sent.size(), 1);
    EXPECT_EQ(sentWithToken(kestro::GET_ONLINE_SESSIONS_TOKEN), 1);
    // The parameters are the user passed, 7, followed by "1".
    EXPECT_EQ(sentParameters(0), QStringList({"7", "1"}));
}

// An answer to a request no handler claims raises no event, yet still frees the queue for the next
// request.
TEST_F(DataClientTest, AnAnswerNoHandlerClaimsRaisesNothing)
{
    logIn();
    dc->ClientServer->BroadcastMessage(5, "hello");
    serverSends(qdg::RESULT_TOKEN, {"1"});
    dc->ClientServer->GetClients(3); // the queue moved on
    ASSERT_EQ(sentWithToken(kestro::GET_CLIENTS_TOKEN), 1);
    // Waiting-mode reports are dropped, since the session reports its mode at every step.
    log.entries.removeIf([](const QString &e) { return e.contains(QLatin1String("WaitingMode")); });
    EXPECT_TRUE(log.entries.isEmpty());
}

// Each session event and the entries it becomes: a server disconnect with 0 or 5 gives the same
// SessionDisconnected, and LoggedOn and NotConnected raise nothing of the data client's own.
TEST_F(DataClientTest, SessionEvents)
{
    const struct
    {
        const char *what;
        std::function<void(DataClientTest &)> act;
        QStringList expected;
    } cases[] = {
        {"state", [](auto &t) { t.session().State.raise(true); }, {"9 State(True)"}},
        {"waiting mode", [](auto &t) { t.session().WaitingMode.raise(qdc::ConnectingMode); }, {"10 WaitingMode(2)"}},
        {"server time", [](auto &t) { t.serverSends(qdg::TIME_TOKEN, {" 14/12/2026  10:00 "}); },
         {"5 ServerTime( 14/12/2026  10:00 )"}},
        {"refused login",
         [](auto &t) {
             // Logs in by hand and clears the log, so only the answer "NO" is compared: it gives
             // State(False) and then InvalidUsernamePassword.
             t.dc->Login();
             t.conn->setState(platform::StateConnected);
             t.log.entries.clear();
             t.serverSends(qdg::RESULT_TOKEN, {"NO"});
         },
         {"9 State(False)", "8 InvalidUsernamePassword()"}},
        {"no handshake", [](auto &t) { t.session().DisconnectNoHandshakeMsg.raise(); },
         {"66 DisconnectNoHandshakeMsg()"}},
        {"demo result", [](auto &t) { t.session().OpenDemoAccountResultRecieved.raise(qdc::NotGeneratedSameIP, "u1"); },
         {"33 OpenDemoAccountResultRecieved(3|u1)"}},
        {"server disconnect 0", [](auto &t) { t.session().DisconnectMessageRecieved.raise(0); },
         {"7 SessionDisconnected()"}},
        {"server disconnect 5", [](auto &t) { t.session().DisconnectMessageRecieved.raise(5); },
         {"7 SessionDisconnected()"}},
        {"logged on", [](auto &t) { t.session().LoggedOn.raise(12); }, {}},
        {"not connected", [](auto &t) { t.session().NotConnected.raise(); }, {}},
    };
    for (const auto &c : cases) {
        log.entries.clear();
        c.act(*this);
        // The session reports its mode at every step; only the case about it looks at them.
        QStringList got = log.entries;
        if (QLatin1String(c.what) != QLatin1String("waiting mode"))
            got.removeIf([](const QString &e) { return e.contains(QLatin1String("WaitingMode")); });
        EXPECT_EQ(got, c.expected) << c.what;
        // Every case ends logged off, so the next one starts from the same state.
        dc->Disconnect();
    }
}

// A disconnect sent by the server gives one SessionDisconnected, logs off, and starts no reconnect
// within a minute.
TEST_F(DataClientTest, TheServersDisconnectGivesOneEventAndNoRelogin)
{
    logIn();
    serverSends(qdg::DISCONNECT_TOKEN, {"3"});
    EXPECT_EQ(log.entries.filter("SessionDisconnected"), QStringList{"7 SessionDisconnected()"});
    EXPECT_FALSE(dc->LogedOn());
    const int connects = conn->connectCalls;
    fake.clock().advance(60000);
    EXPECT_EQ(conn->connectCalls, connects);
}

TEST_F(DataClientTest, SessionErrorsGoOnlyToTheSwitchedOffLog)
{
    // Takes the data folder for the test, so any file the log wrote would show in it.
    testsupport::TempDataFolder folder;
    session().ShowError.raise("title", "message");
    EXPECT_TRUE(log.entries.isEmpty());
    // Nothing is relayed and no file is written, since the log is switched off.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

// The session and the handlers go with the data client, while connected, without a disconnect
// of its own; listeners of the handlers' events reach nothing that is gone.
TEST_F(DataClientTest, ReleasedWhileConnected)
{
    logIn();
    // Held weakly, so the check shows whether the client server went with the data client.
    std::weak_ptr<orbiton::CClientServer> clientServer = dc->ClientServer;
    auto reports = dc->Reports; // a holder keeps one handler beyond the data client
    dc.reset();
    EXPECT_TRUE(clientServer.expired());
    // The connection the session had made is gone too.
    EXPECT_EQ(fake.connection(0), nullptr);
    // The retained handler outlives the data client; raising its event must not reach the log.
    reports->ReportDataReceived.raise(true, {});
    EXPECT_TRUE(log.entries.isEmpty());
}

} // namespace
