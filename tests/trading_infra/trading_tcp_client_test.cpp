// The trading library's TCP client over a fake socket and the manual clock: the send queue,
// the reconnect delay, the watchdog, the stream split, proxy settings and proxy tests.

#include "trading/infrastructure/tcp_client.h"

#include "tests/support/fake_runtime.h"
#include "tests/support/recording_runtime.h"
#include "tests/trading_infra/test_helpers.h"

#include <set>

using kestro::CTcpClient;
using testsupport::FakeConnection;
using testsupport::RecordingRuntime;

namespace {

// A proxy tester that answers from a script and records what it was asked.
class ScriptedTester final : public kestro::IProxyTester
{
public:
    // Records each call as its seven arguments joined by '|', and returns startResult. A non-zero
    // startResult makes TestProxy report failure at once, as the last proxy test shows.
    qint32 ZvTestProxyAsync(const QString &address, qint32 port, const QString &user, const QString &password,
                            const QString &host, qint32 reserved, qint32 type) override
    {
        calls << QStringList{address, QString::number(port), user, password, host, QString::number(reserved),
                             QString::number(type)}.join('|');
        return startResult;
    }
    // Counts every poll. The value −1 means the test is still running. Any other value also fills
    // result with reason, and the client stops polling once it sees one.
    qint32 ZvGetTestProxyResult(QString &result) override
    {
        ++polls;
        if (answer != -1)
            result = reason;
        return answer;
    }
    void ZvGetLastError(QString &error) override { error = lastError; }
    void ZvClose(qint32) override { ++closes; }

    qint32 startResult = 0;
    // −1 by default, so a started test keeps running until a case sets an answer.
    qint32 answer = -1;
    QString reason;
    QString lastError;
    QStringList calls;
    int polls = 0;
    int closes = 0;
};

class TradingTcpClientTest : public ::testing::Test
{
protected:
    TradingTcpClientTest()
    {
        // The client takes ownership of the tester, so the fixture keeps only a raw pointer to
        // read the tester's records; the pointer is valid only while client lives.
        auto scripted = std::make_unique<ScriptedTester>();
        tester = scripted.get();
        client = std::make_unique<CTcpClient>(recording.rt, std::move(scripted));
        // The client creates its socket while being constructed, so the fake's first connection is
        // that socket.
        conn = fake.connection(0);
        client->SetServerAddress(QStringLiteral("srv"));
        // Each listener appends to a fixture field, so tests compare whole sequences. In these
        // tests, state 0 is reported on connect and 1 on a drop.
        client->state.connect([this](kestro::TCPClientStatusType &s) { states << int(s); });
        client->Receive.connect([this](QString &m) { messages << m; });
        client->NotConnected.connect([this] { ++notConnected; });
        client->SentData.connect([this](qint32 &n) { sentBytes << n; });
        client->ReceivedData.connect([this](qint32 &n) { receivedBytes << n; });
        client->ProxyTestResult.connect([this](kestro::ProxyTestResultEnum &r, QString &msg) {
            proxyResults << QStringLiteral("%1:%2").arg(int(r)).arg(msg);
        });
    }

    // Connect only starts an attempt; the fake socket reports connected once the test sets its
    // state.
    void connectNow()
    {
        client->Connect();
        conn->setState(platform::StateConnected);
    }

    testsupport::FakeRuntime fake;
    RecordingRuntime recording{fake}; // timers.at(0) is the connect timer
    ScriptedTester *tester = nullptr;
    std::unique_ptr<CTcpClient> client;
    FakeConnection *conn = nullptr;
    QList<int> states;
    QStringList messages;
    int notConnected = 0;
    QList<qint32> sentBytes;
    QList<qint32> receivedBytes;
    QStringList proxyResults;
};

} // namespace

// While the socket is free, Send writes at once, and SentData reports each text's length (3, then
// 5). While it is blocked, texts queue and nothing leaves. After unblocking, each 10 ms of the
// clock sends one queued text, in order, and an empty queue sends nothing more.
TEST_F(TradingTcpClientTest, SendLeavesAtOnceWhenFreeAndOnePerTickWhenBlocked)
{
    connectNow();
    client->Send(QStringLiteral("one"));
    client->Send(QStringLiteral("three"));
    EXPECT_EQ(conn->sent, (QStringList{"one", "three"}));
    EXPECT_EQ(sentBytes, (QList<qint32>{3, 5}));

    conn->setBlocked(true);
    for (const char *t : {"a", "b", "c"})
        client->Send(QString::fromLatin1(t));
    fake.clock().advance(50);
    EXPECT_EQ(conn->sent.size(), 2) << "nothing leaves while the socket is blocked";

    conn->setBlocked(false);
    fake.clock().advance(10);
    EXPECT_EQ(conn->sent.last(), "a");
    fake.clock().advance(10);
    EXPECT_EQ(conn->sent.last(), "b");
    fake.clock().advance(10);
    EXPECT_EQ(conn->sent, (QStringList{"one", "three", "a", "b", "c"}));
    fake.clock().advance(1000);
    EXPECT_EQ(conn->sent.size(), 5);
    EXPECT_EQ(notConnected, 0);
}

// Sending with no connection raises NotConnected and writes nothing. A socket closing with texts
// queued discards them all without raising NotConnected again. A send that fails stays at the head
// of the queue and goes out on the next tick.
TEST_F(TradingTcpClientTest, TextsMeetingADownConnectionAreDroppedWithNotConnected)
{
    client->Send(QStringLiteral("x"));
    EXPECT_EQ(notConnected, 1);
    EXPECT_TRUE(conn->sent.isEmpty());

    // A loss clears the whole queue.
    connectNow();
    conn->setBlocked(true);
    client->Send(QStringLiteral("a"));
    client->Send(QStringLiteral("b"));
    conn->setBlocked(false);
    conn->setState(platform::StateClosed);
    fake.clock().advance(100);
    EXPECT_TRUE(conn->sent.isEmpty());
    EXPECT_EQ(notConnected, 1);

    // A failing send keeps the head for the next tick.
    conn->setState(platform::StateConnected);
    conn->setFailSends(true);
    client->Send(QStringLiteral("kept"));
    conn->setFailSends(false);
    fake.clock().advance(10);
    EXPECT_EQ(conn->sent, QStringList{"kept"});
}

// The count of 4 shows that a text sent from inside the listener is not dropped again within the
// same call. It waits for the next tick, so three ticks add three drops to the first.
TEST_F(TradingTcpClientTest, ANotConnectedListenerThatSendsAgainDoesNotLoop)
{
    int calls = 0;
    client->NotConnected.connect([&] {
        if (++calls < 100)
            client->Send(QStringLiteral("again"));
    });
    client->Send(QStringLiteral("first"));
    fake.clock().advance(30);
    EXPECT_EQ(calls, 4) << "one drop per tick: the call itself and three ticks";
}

// Each client picks its reconnect interval once, at construction, between 5000 and 10999 ms; 40
// clients must give more than 30 distinct values. After a refused attempt, the next one comes
// exactly one interval later and then repeats every interval.
TEST(TradingTcpClientDelay, ReconnectDelayIsFixedPerClientBetween5000And10999)
{
    testsupport::FakeRuntime fake;
    std::set<int> delays;
    for (int i = 0; i < 40; ++i) {
        RecordingRuntime recording(fake);
        // A null tester is accepted when no proxy test is run.
        CTcpClient client(recording.rt, nullptr);
        const int delay = recording.timers.at(0)->interval();
        EXPECT_GE(delay, 5000);
        EXPECT_LE(delay, 10999);
        delays.insert(delay);
    }
    EXPECT_GT(delays.size(), 30u) << "clients created together spread their attempts";

    RecordingRuntime recording(fake);
    CTcpClient client(recording.rt, nullptr);
    const int delay = recording.timers.at(0)->interval();
    FakeConnection *conn = fake.lastConnection();
    client.Connect();
    EXPECT_EQ(conn->connectCalls, 1);
    conn->setState(platform::StateClosed); // refused: attempts repeat every delay
    fake.clock().advance(delay - 1);
    EXPECT_EQ(conn->connectCalls, 1);
    fake.clock().advance(1);
    EXPECT_EQ(conn->connectCalls, 2);
    fake.clock().advance(delay);
    EXPECT_EQ(conn->connectCalls, 3);
}

// With a 1000 ms handshake timer, any delivered data restarts the watchdog. After the "noise" at
// 900 ms, the close comes at 1900 ms, not 1000. The close reports state 1 and schedules a
// reconnect after the client's interval. Under NoDisconnectWhenNoHandshakMsgType, nothing is
// closed even after 100 s of silence.
TEST_F(TradingTcpClientTest, WatchdogDropsASilentConnectionAndAnyDataFeedsIt)
{
    client->SetHandshakeMsgTimer(1000);
    connectNow();
    EXPECT_EQ(states, QList<int>{0});
    fake.clock().advance(900);
    conn->deliver(QStringLiteral("noise")); // no complete message, still a sign of life
    fake.clock().advance(900);
    EXPECT_EQ(conn->closeCalls, 0);
    fake.clock().advance(100);
    EXPECT_EQ(conn->closeCalls, 1);
    EXPECT_EQ(states, (QList<int>{0, 1}));
    EXPECT_TRUE(client->isConnecting()) << "the watchdog asks for a reconnect";
    const int attempts = conn->connectCalls;
    const int delay = recording.timers.at(0)->interval();
    fake.clock().advance(delay - 1);
    EXPECT_EQ(conn->connectCalls, attempts);
    fake.clock().advance(1);
    EXPECT_EQ(conn->connectCalls, attempts + 1);

    // Without the watchdog type nothing drops the connection.
    client->SetServerType(kestro::NoDisconnectWhenNoHandshakMsgType);
    conn->setState(platform::StateConnected);
    const int closes = conn->closeCalls;
    fake.clock().advance(100000);
    EXPECT_EQ(conn->closeCalls, closes);
}

// Each message ends with "+3!". Complete messages are emitted, and the remainder is kept until
// later data completes it. ReceivedData counts the raw characters of each delivery: 15, then 5.
TEST_F(TradingTcpClientTest, ReceivedDataIsSplitIntoMessagesAndTheTailKept)
{
    connectNow();
    conn->deliver(QStringLiteral("one+3!two+3!thr"));
    EXPECT_EQ(messages, (QStringList{"one", "two"}));
    conn->deliver(QStringLiteral("ee+3!"));
    EXPECT_EQ(messages, (QStringList{"one", "two", "three"}));
    EXPECT_EQ(receivedBytes, (QList<qint32>{15, 5}));

    // A loss drops the incomplete tail.
    conn->deliver(QStringLiteral("half"));
    conn->setState(platform::StateClosed);
    conn->setState(platform::StateConnected);
    conn->deliver(QStringLiteral("new+3!"));
    EXPECT_EQ(messages.last(), "new");
}

// Disconnect(false) reports state 1 once, and a later socket close is not reported again. No
// reconnect attempts follow.
TEST_F(TradingTcpClientTest, DisconnectWithoutReloginStopsTheAttempts)
{
    connectNow();
    client->Disconnect(false);
    EXPECT_EQ(states, (QList<int>{0, 1}));
    conn->setState(platform::StateClosed);
    EXPECT_EQ(states, (QList<int>{0, 1})) << "a second close is not reported again";
    EXPECT_FALSE(client->isConnecting());
    const int attempts = conn->connectCalls;
    fake.clock().advance(60000);
    EXPECT_EQ(conn->connectCalls, attempts);
    // After SetServerPort(0), ServerPort reads 4500.
    client->SetServerPort(0);
    EXPECT_EQ(client->ServerPort(), 4500);
}

// For SOCKS5, Connect first closes the socket, then hands the proxy fields to the platform socket,
// and then connects to the server's own address and port. After the proxy is switched off, the
// next Connect sets the proxy type back to None.
TEST_F(TradingTcpClientTest, ProxySettingsAreWrittenBeforeEachAttemptAndClearedWhenOff)
{
    client->SetProxyEnabled(true);
    client->SetProxyType(kestro::Socks5Proxy);
    client->SetProxyAddress(QStringLiteral("proxy.example"));
    client->SetProxyPort(1080);
    client->SetProxyUsername(QStringLiteral("u"));
    client->SetProxyPassword(QStringLiteral("p"));
    client->SetServerPort(4501);
    client->Connect();
    EXPECT_EQ(conn->closeCalls, 1) << "the socket is closed before the proxy is set";
    const platform::ProxySettings p = conn->proxy();
    EXPECT_EQ(p.type, platform::ProxyType::Socks5);
    EXPECT_EQ(p.host, "proxy.example");
    EXPECT_EQ(p.port, 1080);
    EXPECT_EQ(p.user, "u");
    EXPECT_EQ(p.password, "p");
    EXPECT_EQ(conn->lastHost, "srv");
    EXPECT_EQ(conn->lastPort, 4501);

    client->SetProxyEnabled(false);
    client->Connect();
    EXPECT_EQ(conn->proxy().type, platform::ProxyType::None);
}

// For SOCKS4, the client connects to the proxy's own address and port and sets no platform proxy.
// On connect, it sends a 9-byte request itself and stays Blocked, reporting no state. When the
// proxy's 8-byte reply arrives, it reports connected and passes the rest of that delivery through
// the message split. After that, Send writes directly.
TEST_F(TradingTcpClientTest, Socks4ConnectsThroughTheProxyAndReportsConnectedOnceGranted)
{
    client->SetProxyEnabled(true);
    client->SetProxyType(kestro::Socks4Proxy);
    client->SetProxyAddress(QStringLiteral("10.0.0.9"));
    client->SetProxyPort(1080);
    client->SetServerAddress(QStringLiteral("192.168.1.2"));
    client->SetServerPort(4500);
    client->Connect();
    EXPECT_EQ(conn->lastHost, "10.0.0.9");
    EXPECT_EQ(conn->lastPort, 1080);
    EXPECT_EQ(conn->proxy().type, platform::ProxyType::None) << "SOCKS4 is spoken by the client itself";
    conn->setState(platform::StateConnected);
    EXPECT_TRUE(states.isEmpty());
    EXPECT_TRUE(client->Blocked());
    ASSERT_EQ(conn->sent.size(), 1);
    EXPECT_EQ(conn->sent.at(0).toLatin1(), QByteArray("\x04\x01\x11\x94\xC0\xA8\x01\x02\x00", 9));

    conn->deliver(QString::fromLatin1(QByteArray("\x00\x5A\x00\x00\x00\x00\x00\x00", 8)) + "hi+3!");
    EXPECT_EQ(states, QList<int>{0});
    EXPECT_EQ(messages, QStringList{"hi"});
    client->Send(QStringLiteral("req"));
    EXPECT_EQ(conn->sent.last(), "req");
}

// TestProxy passes the address, port, user, password, CTcpClient::ProxyTestHost, 0 and, for HTTP,
// 0 to the tester. It then polls every 100 ms, giving 50 polls in 5000 ms. An answer of 0 raises
// result 2 with an empty message and stops polling. Any other answer raises 3 with the tester's
// reason. A non-zero start result raises 3 with the tester's last error, without waiting for a
// tick.
TEST_F(TradingTcpClientTest, ProxyTestReportsWhatTheTesterFinds)
{
    client->TestProxy(QStringLiteral("p.example"), 3128, QStringLiteral("u"), QStringLiteral("pw"), kestro::HTTPProxy);
    EXPECT_EQ(tester->calls, QStringList{"p.example|3128|u|pw|" + CTcpClient::ProxyTestHost + "|0|0"});
    fake.clock().advance(5000);
    EXPECT_EQ(tester->polls, 50);
    EXPECT_TRUE(proxyResults.isEmpty()) << "a running test raises nothing";
    tester->answer = 0;
    fake.clock().advance(100);
    EXPECT_EQ(proxyResults, QStringList{"2:"});
    fake.clock().advance(1000);
    EXPECT_EQ(tester->polls, 51) << "polling stops with the result";

    tester->answer = 7;
    tester->reason = QStringLiteral("refused");
    client->TestProxy(QStringLiteral("p"), 1, {}, {}, kestro::Socks5Proxy);
    fake.clock().advance(100);
    EXPECT_EQ(proxyResults.last(), "3:refused");

    tester->startResult = 4;
    tester->lastError = QStringLiteral("cannot start");
    client->TestProxy(QStringLiteral("p"), 1, {}, {}, kestro::Socks4Proxy);
    EXPECT_EQ(proxyResults.last(), "3:cannot start") << "reported at once, without a tick";

    // A client built without a tester raises an Object fault from TestProxy.
    CTcpClient withoutTester(fake.runtime(), nullptr);
    EXPECT_FAULT(withoutTester.TestProxy(QStringLiteral("p"), 1, {}, {}, kestro::HTTPProxy),
                 platform::FaultKind::Object);
}

// A second Deallocate closes neither the tester nor the socket again, and no reconnect attempts
// follow.
TEST_F(TradingTcpClientTest, DeallocateStopsEverythingAndClosesTheTester)
{
    connectNow();
    client->Deallocate();
    client->Deallocate();
    EXPECT_EQ(tester->closes, 1);
    EXPECT_EQ(conn->closeCalls, 1);
    const int attempts = conn->connectCalls;
    fake.clock().advance(60000);
    EXPECT_EQ(conn->connectCalls, attempts);
}
