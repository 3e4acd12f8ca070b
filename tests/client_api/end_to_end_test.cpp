// CClientServer on a session over real TCP against the scripted loopback test trading server,
// which speaks the trading library's token table. Timers run on the manual clock.

#include "tests/client_api/api_session.h"
#include "tests/client_api/event_log.h"

#include "platform/qt_socket_connection.h"
#include "tests/support/server_wait.h"


namespace {

// Builds a session on a real socket connection, with the client server object attached, and points
// it at a loopback test server that shares the same token table.
class EndToEndTest : public ::testing::Test
{
protected:
    EndToEndTest()
    {
        platform::Runtime runtime = fake.runtime();
        // Only the connection factory is replaced; the other runtime parts, such as the clock,
        // come from the fake.
        runtime.createConnection = [] { return std::make_unique<platform::QtSocketConnection>(); };
        session = std::make_unique<qdc::CQDClient>(runtime);
        session->SetTokens(tokens);
        session->AddClientServerObject(api);
        session->SetLoginUN("alice");
        session->SetLoginPW("s3cret");
        session->SetLoginType("CLIENTAPI");
        session->SetServerAddress("127.0.0.1");
        // The server must be listening before its port is read for the session.
        EXPECT_TRUE(server.listen());
        session->SetServerPort(server.port());
    }

    void play(const char *scriptName)
    {
        // Scripts are read from the test data folder; on failure the server's message is printed.
        ASSERT_TRUE(server.loadScriptFile(QStringLiteral(MARVANE_TEST_DATA "/") + scriptName))
            << server.failure().toStdString();
    }
    void waitFor(const std::function<bool()> &done) { testsupport::waitForServer(server, done); }

    testsupport::FakeRuntime fake;
    // One token table serves both the server and the session, so both read tokens the same way.
    std::shared_ptr<kestro::CTokens> tokens = std::make_shared<kestro::CTokens>();
    testsupport::TestTradingServer server{tokens};
    std::shared_ptr<orbiton::CClientServer> api = std::make_shared<orbiton::CClientServer>();
    // Declared after api, since it is built from it.
    apitest::EventLog log{*api};
    std::unique_ptr<qdc::CQDClient> session;
};

TEST_F(EndToEndTest, LoadAnAccountThenAMalformedOrderAnswerLogsInAgain)
{
    play("order_answer_too_short.script");
    session->Login();
    waitFor([&] { return session->LogedOn(); });

    api->GetAccComplementData(12, 34);
    waitFor([&] { return !log.entries.isEmpty(); });
    // Values as the server script sends them: a reply parsed from real socket data comes out as a
    // single event.
    EXPECT_EQ(log.entries, QStringList{"CompDataReceived(1|12|34|1000.5|01/02/2026 10:00|True|False|3,0.5)"});

    log.entries.clear();
    api->GetOpenPositions(12, 34);
    waitFor([&] { return !log.entries.isEmpty(); });
    EXPECT_EQ(log.entries,
              QStringList{"OpenPositionsRecieved(False|[10,EURUSD,1.1;11,GBPUSD,1.2;12,USDJPY,150]|3|3)"});

    log.entries.clear();
    // Advancing the manual clock checks that nothing waits on a timer: the login again happens at
    // once.
    fake.clock().advance(10000); // the session stayed up: logged in to again at once
    api->NewOrder(12, 34, 3, kestro::BuyType, 0.5, 1.25, 100, 12, "t1", "t2", "tag", "note");
    // Waits until the script has run to its end and the session has logged in again.
    waitFor([&] { return server.finished() && session->LogedOn(); });
    // Two accepted connections: the first, and the one after the malformed order answer dropped
    // it.
    EXPECT_EQ(server.connectionsAccepted(), 2);
    // The malformed answer raises no event.
    EXPECT_TRUE(log.entries.isEmpty()) << log.entries.join('\n').toStdString();
}

} // namespace
