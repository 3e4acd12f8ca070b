// The connection on its own: connect attempts, reconnect delay, watchdog, stream splitting.

#include "general/process.h"
#include "platform/fault.h"
#include "session_client/tcp_client.h"
#include "tests/support/fake_runtime.h"
#include "tests/support/recording_runtime.h"

#include <gtest/gtest.h>
#include <set>

using testsupport::FakeConnection;
using testsupport::RecordingRuntime;

namespace {

class TcpClientTest : public ::testing::Test
{
protected:
    TcpClientTest()
    {
        client = std::make_unique<qdc::CTcpClient>(fake.runtime());
        conn = fake.connection(0);
        client->SetProcess(&process);
        client->SetServerAddress(QStringLiteral("srv"));
        client->State.connect([this](int s) { states << s; });
        client->Receive.connect([this](const QString &m) { messages << m; });
    }

    testsupport::FakeRuntime fake;
    qdg::CProcess process;
    std::unique_ptr<qdc::CTcpClient> client;
    FakeConnection *conn = nullptr;
    QList<int> states;
    QStringList messages;
};

} // namespace

TEST_F(TcpClientTest, ConnectAttemptsRepeatUntilConnected)
{
    client->SetServerPort(0);
    client->SetServerPort(-3);
    EXPECT_EQ(client->ServerPort(), 4500);
    client->SetServerPort(4401.4);
    client->Connect();
    EXPECT_EQ(conn->connectCalls, 1);
    EXPECT_EQ(conn->lastPort, 4401);
    EXPECT_TRUE(client->isConnecting());
    conn->setState(platform::StateClosed); // refused: no event, the attempts go on
    QList<qint64> attemptTimes;
    for (int ms = 0; ms < 20000; ++ms) {
        const int before = conn->connectCalls;
        fake.clock().advance(1);
        if (conn->connectCalls != before)
            attemptTimes << fake.clock().elapsedMsecs();
    }
    ASSERT_GE(attemptTimes.size(), 3);
    const qint64 delay = attemptTimes[0];
    EXPECT_GE(delay, 3000);
    EXPECT_LE(delay, 5999);
    for (int i = 1; i < attemptTimes.size(); ++i)
        EXPECT_EQ(attemptTimes[i] - attemptTimes[i - 1], delay); // the same wait every time
    EXPECT_TRUE(states.isEmpty());
    conn->setState(platform::StateConnected);
    EXPECT_EQ(states, QList<int>{0});
    EXPECT_EQ(client->Status(), 0);
    const int attempts = conn->connectCalls;
    fake.clock().advance(60000);
    EXPECT_EQ(conn->connectCalls, attempts);
}

TEST_F(TcpClientTest, LossReportedOnceAndReconnectOneDelayLater)
{
    client->Connect();
    conn->setState(platform::StateConnected);
    conn->setState(platform::StateClosed);
    conn->setState(platform::StateClosed);
    EXPECT_EQ(states, QList<int>({0, 1}));
    fake.clock().advance(2999);
    EXPECT_EQ(conn->connectCalls, 1);
    fake.clock().advance(3000); // one delay later, at most 5999 ms
    EXPECT_EQ(conn->connectCalls, 2);

    // Disconnect(false): the loss is reported, nothing follows.
    conn->setState(platform::StateConnected);
    client->Disconnect(false);
    EXPECT_EQ(states, QList<int>({0, 1, 0, 1}));
    EXPECT_FALSE(client->isConnecting());
    fake.clock().advance(60000);
    EXPECT_EQ(conn->connectCalls, 2);
}

// A connection made with its event not handled yet (the thread busy with thousands of sessions)
// is left to report itself; one still being made is tried again, as a refused one.
TEST_F(TcpClientTest, RetriesLeaveAMadeConnectionAlone)
{
    struct Case
    {
        const char *name;
        int state;
        bool retried;
    };
    const Case cases[] = {
        {"made, its event waiting", platform::StateConnected, false},
        {"being made", platform::StateConnecting, true},
        {"refused", platform::StateClosed, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = conn->connectCalls;
        client->Connect();
        conn->changeState(c.state);
        fake.clock().advance(6000); // the longest delay
        EXPECT_EQ(conn->connectCalls - before > 1, c.retried);
        conn->setState(platform::StateClosed);
        client->Disconnect(false);
    }
}

TEST_F(TcpClientTest, WatchdogDropsWithReconnect)
{
    int expired = 0;
    client->DisconnectNoHandshakeMsg.connect([&] { ++expired; });
    EXPECT_EQ(client->HandshakeMsgTimer(), 100000);
    client->SetHandshakeMsgTimer(10000);
    // Not connected: nothing to watch, whatever is written.
    client->SetDontAutoDisconnect(false);
    fake.clock().advance(20000);
    EXPECT_EQ(expired, 0);

    client->Connect();
    conn->setState(platform::StateConnected);
    fake.clock().advance(9000);
    client->HandshakeMsgRecieved();
    fake.clock().advance(9999);
    EXPECT_EQ(expired, 0);
    fake.clock().advance(1);
    EXPECT_EQ(expired, 1);
    EXPECT_EQ(states, QList<int>({0, 1}));
    EXPECT_TRUE(client->isConnecting());

    // Another server type has no watchdog.
    client->SetServerType(2);
    conn->setState(platform::StateConnected);
    fake.clock().advance(100000);
    EXPECT_EQ(expired, 1);
}

TEST_F(TcpClientTest, StreamIsSplitIntoMessagesAcrossReceipts)
{
    client->Connect();
    conn->setState(platform::StateConnected);
    conn->deliver(QStringLiteral("one+3!two+3!thr"));
    EXPECT_EQ(messages, QStringList({"one", "two"}));
    conn->deliver(QStringLiteral("ee+3!"));
    EXPECT_EQ(messages, QStringList({"one", "two", "three"}));
}

TEST_F(TcpClientTest, FaultOfAConnectAttemptIsTrapped)
{
    struct Refusing final : FakeConnection
    {
        void connectTo(const QString &, int) override
        {
            ++connectCalls;
            throw platform::Fault(platform::FaultKind::Network, QStringLiteral("no route"));
        }
    };
    platform::Runtime rt = fake.runtime();
    Refusing *socket = nullptr;
    rt.createConnection = [&] {
        auto s = std::make_unique<Refusing>();
        socket = s.get();
        return s;
    };
    qdc::CTcpClient refusing(rt);
    int events = 0;
    refusing.State.connect([&](int) { ++events; });
    refusing.Connect();
    fake.clock().advance(12000);
    EXPECT_GE(socket->connectCalls, 3);
    EXPECT_EQ(events, 0);
}

// A fault out of the chain above the state event (the session, the API and their listeners)
// stays in the connection: the socket that raised the event never sees it. A connection that
// came up is dropped and made again one delay later; a loss keeps its reconnect.
TEST_F(TcpClientTest, AFaultAboveTheStateEventStaysInTheConnection)
{
    int faultOn = -1;
    client->State.connect([&](int state) {
        if (state == faultOn)
            throw platform::Fault(platform::FaultKind::Object, QStringLiteral("listener failed"));
    });
    client->Connect();

    faultOn = 1;
    conn->setState(platform::StateConnected);
    EXPECT_NO_THROW(conn->setState(platform::StateClosed));
    EXPECT_EQ(states, QList<int>({0, 1}));
    fake.clock().advance(6000);
    EXPECT_EQ(conn->connectCalls, 2);

    faultOn = 0;
    EXPECT_NO_THROW(conn->setState(platform::StateConnected));
    EXPECT_EQ(states, QList<int>({0, 1, 0, 1}));
    EXPECT_EQ(conn->closeCalls, 1);
    EXPECT_TRUE(client->isConnecting());
    fake.clock().advance(6000);
    EXPECT_EQ(conn->connectCalls, 3);
}

TEST(TcpClientDelay, ReconnectDelaysAreFixedPerConnectionAndSpread)
{
    testsupport::FakeRuntime fake;
    RecordingRuntime recording(fake);
    std::vector<std::unique_ptr<qdc::CTcpClient>> clients;
    std::multiset<int> delays;
    for (int i = 0; i < 500; ++i) {
        recording.timers.clear();
        clients.push_back(std::make_unique<qdc::CTcpClient>(recording.rt));
        ASSERT_EQ(recording.timers.size(), 2u); // connect timer, watchdog
        delays.insert(recording.timers[0]->interval());
    }
    EXPECT_GE(*delays.begin(), 3000);
    EXPECT_LE(*delays.rbegin(), 5999);
    EXPECT_GT(*delays.rbegin() - *delays.begin(), 2500);
    const std::set<int> distinct(delays.begin(), delays.end());
    EXPECT_GT(distinct.size(), 400u); // created in the same second, yet not in step
    for (int lowest = 3000; lowest < 6000; lowest += 500) // every sixth of the range is used
        EXPECT_GT(std::distance(delays.lower_bound(lowest), delays.lower_bound(lowest + 500)), 40);
}

// A host name with blanks around it never resolves: the attempts, also the repeated ones, go
// to the address trimmed, while the address keeps the text it was given.
TEST_F(TcpClientTest, ConnectsToTheAddressTrimmed)
{
    client->SetServerAddress(QStringLiteral("  trade.example \t"));
    client->Connect();
    EXPECT_EQ(conn->lastHost, "trade.example");
    fake.clock().advance(6000);
    EXPECT_EQ(conn->connectCalls, 2);
    EXPECT_EQ(conn->lastHost, "trade.example");
    EXPECT_EQ(client->ServerAddress(), "  trade.example \t");
}
