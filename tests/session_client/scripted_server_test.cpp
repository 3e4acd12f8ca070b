// Sessions against the loopback test trading server, over real TCP. Timers run on the manual
// clock, so the watchdog and the reply time-out only move when a test advances it.

#include "tests/session_client/result_handler.h"
#include "tests/session_client/session_fixture.h"

#include "platform/qt_socket_connection.h"
#include "tests/support/server_wait.h"

using namespace sessiontest;

namespace {

class ScriptedServerTest : public ::testing::Test
{
protected:
    ScriptedServerTest()
    {
        platform::Runtime runtime = fake.runtime();
        runtime.createConnection = [] { return std::make_unique<platform::QtSocketConnection>(); };
        session = std::make_unique<qdc::CQDClient>(runtime);
        session->SetTokens(tokens);
        session->AddClientServerObject(prices);
        session->SetLoginUN("alice");
        session->SetLoginPW("s3cret");
        session->SetLoginType("CLIENTAPI");
        session->SetServerAddress("127.0.0.1");
        EXPECT_TRUE(server.listen());
        session->SetServerPort(server.port());
        session->State.connect([this](bool up) { log << (up ? "up" : "down"); });
        session->LoggedOn.connect([this](qint32 id) { log << QStringLiteral("LoggedOn(%1)").arg(id); });
        session->ServerTime.connect([this](const QString &t) { log << "ServerTime(" + t + ")"; });
        session->DisconnectNoHandshakeMsg.connect([this] { log << "watchdog"; });
        session->DisconnectMessageRecieved.connect(
            [this](qint16 code) { log << QStringLiteral("Disconnect(%1)").arg(code); });
        session->DataRecieved.connect([this](qint16 token, qint16 n, const QStringList &) {
            log << QStringLiteral("DataRecieved(%1,%2)").arg(token).arg(n);
        });
    }

    void play(const char *scriptName)
    {
        ASSERT_TRUE(server.loadScriptFile(QStringLiteral(MARVANE_TEST_DATA "/") + scriptName))
            << server.failure().toStdString();
    }
    void waitFor(const std::function<bool()> &done) { testsupport::waitForServer(server, done); }

    testsupport::FakeRuntime fake;
    std::shared_ptr<TinyTokens> tokens = std::make_shared<TinyTokens>();
    testsupport::TestTradingServer server{tokens};
    std::shared_ptr<RecordingHandler> prices = std::make_shared<RecordingHandler>(std::set<qint16>{101, 102}, "prices");
    std::unique_ptr<qdc::CQDClient> session;
    QStringList log;
};

TEST_F(ScriptedServerTest, RowsLostRowHandshakesReloginAndDisconnectOrder)
{
    play("rows_then_server_orders.script");
    session->LoggedOn.connect([this](qint32) {
        if (server.connectionsAccepted() == 1)
            prices->request(101, {"EURUSD"});
    });
    session->Login();
    waitFor([&] { return !prices->results.isEmpty(); });
    EXPECT_EQ(prices->results,
              QStringList{"prices multi(101,0,3,2,EURUSD|1.1;GBPUSD|1.2;USDJPY|150)"});

    // The login reply asked for a handshake within 15 s. The one sent with the rows restarted
    // the watchdog, so 14 s on it is still quiet; so it is 14 s after the next one.
    fake.clock().advance(14000);
    prices->request(102, {"tick"});
    waitFor([&] { return prices->results.size() == 2; });
    EXPECT_EQ(prices->results.last(), "prices one(102,1,tock)");
    fake.clock().advance(14000);
    EXPECT_FALSE(log.contains("watchdog"));
    prices->request(102, {"tick"});

    // ERROR -500 drops the connection and logs in again; DISCONNECT logs off for good.
    waitFor([&] { return server.finished() && log.count("down") == 2; });
    // The order is reported once the session has logged off; the closed socket follows.
    EXPECT_EQ(log, QStringList({"up", "LoggedOn(12)", "ServerTime(12:00:05)", "down", "up", "LoggedOn(12)",
                                "Disconnect(3)", "down"}));
    EXPECT_EQ(session->LoginUser(), -200);
    EXPECT_FALSE(session->LogedOn());
    fake.clock().advance(60000); // no reconnect attempt is pending
    EXPECT_EQ(server.connectionsAccepted(), 2);
}

TEST_F(ScriptedServerTest, AMalformedStreamLeavesTheSessionUpOrCleanlyReconnecting)
{
    play("malformed_stream.script");
    session->Login();
    waitFor([&] { return log.contains("ServerTime(alive)"); });
    waitFor([&] { return log.contains("down"); });
    fake.clock().advance(6000); // a session that fell at once logs in again one reconnect delay later
    waitFor([&] { return server.finished() && log.contains("ServerTime(again)"); });
    // Garbage and unknown tokens are pushes with token 0 (the empty messages between repeated
    // terminators too); the cut message is gone with the old connection.
    const QStringList unknown(5, "DataRecieved(0,0)");
    EXPECT_EQ(log, QStringList({"up", "LoggedOn(12)"}) + unknown + QStringList({"ServerTime(alive)", "down", "up", "LoggedOn(12)",
                                "ServerTime(again)"}));
    EXPECT_TRUE(session->LogedOn());
}

} // namespace
