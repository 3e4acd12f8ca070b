// A data client over real TCP against the scripted loopback test trading server, which speaks
// the trading library's token table. Timers run on the manual clock.

#include "tests/client_api/api_session.h"
#include "tests/client_api/data_client_log.h"

#include "platform/qt_socket_connection.h"
#include "tests/support/fake_runtime.h"
#include "tests/support/server_wait.h"
#include "tests/support/spin.h"
#include "trading/infrastructure/tokens.h"

#include <gtest/gtest.h>

namespace {

class DataClientEndToEnd : public ::testing::Test
{
protected:
    DataClientEndToEnd()
    {
        platform::Runtime runtime = fake.runtime();
        runtime.createConnection = [] { return std::make_unique<platform::QtSocketConnection>(); };
        dc = std::make_unique<orbiton::CDataClient>(runtime);
        log = std::make_unique<apitest::DataClientLog>(*dc);
        EXPECT_TRUE(server.listen());
        dc->SetLoginType("CLIENTAPI");
        dc->SetFirstIP("127.0.0.1");
        dc->SetServerAddress("127.0.0.1");
        dc->SetServerPort(server.port());
        dc->SetLoginUN("alice");
        dc->SetLoginPW("s3cret");
    }

    void waitFor(const std::function<bool()> &done) { testsupport::waitForServer(server, done); }
    QStringList events() const
    {
        QStringList out = log->entries;
        out.removeIf([](const QString &e) { return e.contains(QLatin1String("WaitingMode")); });
        return out;
    }
    // Moves the manual clock past any reconnect delay and lets the sockets work.
    void letTheReconnectDelayPass()
    {
        fake.clock().advance(10000);
        testsupport::spinUntil([] { return false; }, 300);
    }

    testsupport::FakeRuntime fake;
    testsupport::TestTradingServer server{std::make_shared<kestro::CTokens>()};
    std::unique_ptr<orbiton::CDataClient> dc;
    std::unique_ptr<apitest::DataClientLog> log;
};

TEST_F(DataClientEndToEnd, LoginPushesReRouteAndTheServersDisconnect)
{
    ASSERT_TRUE(server.loadScriptFile(QStringLiteral(MARVANE_TEST_DATA "/data_client_session.script")))
        << server.failure().toStdString();
    QList<qint32> usersOnLogin;
    dc->State.connect([&](bool up) {
        if (up)
            usersOnLogin << dc->LoginUser();
    });
    dc->Login();
    // The re-route's login reports the connection it leaves lost; the closed connection's
    // State(False) follows the disconnect message on its own.
    waitFor([&] { return events().filter("State(False)").size() == 2; });
    EXPECT_EQ(events(), QStringList({"9 State(True)", "5 ServerTime(14/12/2026 10:00:05)",
                                     "2 ReceivePrices(1_2,1.1,1.2;3,150.1,150.2)",
                                     "67 ServerRouted(127.0.0.1|localhost)", "9 State(False)", "9 State(True)",
                                     "7 SessionDisconnected()", "9 State(False)"}));
    EXPECT_EQ(usersOnLogin, QList<qint32>({12, 12}));
    EXPECT_EQ(dc->ServerAddress(), "localhost");
    EXPECT_EQ(dc->ServerPort(), server.port());
    EXPECT_EQ(server.connectionsAccepted(), 2);

    // Sent away by the server: no new connection follows.
    letTheReconnectDelayPass();
    EXPECT_EQ(server.connectionsAccepted(), 2);
    EXPECT_FALSE(dc->LogedOn());

    dc->Login();
    waitFor([&] { return server.finished() && dc->LogedOn(); });
    EXPECT_EQ(server.connectionsAccepted(), 3);
    dc->Disconnect();
    letTheReconnectDelayPass();
    EXPECT_EQ(server.connectionsAccepted(), 3);
    EXPECT_EQ(dc->LoginUser(), -200);
}

} // namespace
