// The thin session client: settings pass through to its TCP client, events are relayed, and
// every received message reaches the listener as its own parsed message object.

#include "trading/infrastructure/q_client.h"

#include "trading/infrastructure/token_table.h"

#include "platform/qt_socket_connection.h"
#include "tests/support/fake_runtime.h"
#include "tests/support/spin.h"
#include "tests/trading_infra/local_proxy.h"
#include "tests/trading_infra/test_helpers.h"

#include <QTcpSocket>

using kestro::CQClient;
using testsupport::spinUntil;

namespace {

// A complete server message, including its terminator, as the client would receive it over the
// wire.
QString serverMessage(qint32 token, const QStringList &params)
{
    return kestro::CDataProtocol().Response(token, params);
}

} // namespace

TEST(QClient, EachReceivedMessageBecomesItsOwnParsedProcess)
{
    testsupport::FakeRuntime fake;
    // With the fake runtime, the client's connections are fakes that the test drives directly.
    CQClient client(fake.runtime(), nullptr);
    QList<std::shared_ptr<kestro::CProcess>> processes;
    QList<int> states;
    QList<qint32> received;
    client.Receive.connect([&](std::shared_ptr<kestro::CProcess> &p) { processes << p; });
    client.state.connect([&](kestro::TCPClientStatusType &s) { states << int(s); });
    client.ReceivedData.connect([&](qint32 &n) { received << n; });

    client.SetServerAddress(QStringLiteral("srv"));
    client.SetServerPort(4600);
    client.Connect();
    // The first connection the fake runtime has created, which is the one Connect dialled.
    testsupport::FakeConnection *conn = fake.connection(0);
    EXPECT_EQ(conn->lastHost, "srv");
    EXPECT_EQ(conn->lastPort, 4600);
    conn->setState(platform::StateConnected);

    const QString first = serverMessage(kestro::GET_PRICES_TOKEN, {"EURUSD", "1.1"});
    const QString second = serverMessage(kestro::RESULT_TOKEN, {"OK"});
    // Both messages arrive in a single delivery. The client must split them and emit one Receive
    // for each.
    conn->deliver(first + second);
    ASSERT_EQ(processes.size(), 2);
    // Each message gets its own process object, so a listener keeping the first is not affected by
    // the second.
    EXPECT_NE(processes[0], processes[1]);
    EXPECT_EQ(processes[0]->TokenID(), kestro::GET_PRICES_TOKEN);
    EXPECT_EQ(processes[0]->ParameterValue(2), "1.1");
    EXPECT_EQ(processes[0]->ProcessLogLevel(), CQClient::ReceiveLogLevel);
    EXPECT_EQ(processes[1]->TokenID(), kestro::RESULT_TOKEN);
    EXPECT_EQ(processes[1]->ParameterValue(1), "OK");
    // Only the transition to connected is reported; receiving data causes no further state
    // changes.
    EXPECT_EQ(states, QList<int>{kestro::STATUS_CONNECTED});
    // ReceivedData reports once per delivery, with the character count of everything delivered.
    EXPECT_EQ(received, QList<qint32>{qint32((first + second).size())});

    // Garbage is still handed over, as a process with no known token.
    conn->deliver(QStringLiteral("junk+3!"));
    EXPECT_EQ(processes.last()->TokenID(), kestro::UNDEFINED);
}

TEST(QClient, SettingsPassThroughAndSidIsKeptApart)
{
    testsupport::FakeRuntime fake;
    CQClient client(fake.runtime(), nullptr);
    client.SetSid(77);
    EXPECT_EQ(client.sid(), 77);
    // Port 0 is replaced by the default port 4500.
    client.SetServerPort(0);
    EXPECT_EQ(client.ServerPort(), 4500);
    client.SetProxyPort(3128);
    client.SetProxyType(kestro::Socks5Proxy);
    client.SetProxyUsername(QStringLiteral("u"));
    client.SetHandshakeMsgTimer(2500);
    client.SetServerType(kestro::NoDisconnectWhenNoHandshakMsgType);
    EXPECT_EQ(client.proxyPort(), 3128);
    EXPECT_EQ(client.ProxyType(), kestro::Socks5Proxy);
    EXPECT_EQ(client.ProxyUsername(), "u");
    EXPECT_EQ(client.HandshakeMsgTimer(), 2500);
    EXPECT_EQ(client.ServerType(), kestro::NoDisconnectWhenNoHandshakMsgType);
    // Child returns the same connection on every call, and it exists before any Connect.
    EXPECT_EQ(client.Child().get(), client.Child().get());
    EXPECT_TRUE(client.Child());
    // In this setup, TestProxy raises an Object fault.
    EXPECT_FAULT(client.TestProxy(QStringLiteral("p"), 1, {}, {}, kestro::HTTPProxy), platform::FaultKind::Object);

    int notConnected = 0;
    client.NotConnected.connect([&] { ++notConnected; });
    // Disconnecting a client that never connected emits no NotConnected and leaves it not
    // connecting.
    client.Disconnect(false);
    EXPECT_FALSE(client.isConnecting());
    EXPECT_EQ(notConnected, 0);
}

TEST(QClient, EndToEndThroughALoopbackServer)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A handshake, then a quote split across two writes.
        socket->write(serverMessage(kestro::CONNECT_HANDCHAKE_TOKEN, {"9"}).toLatin1());
        const QString quote = serverMessage(kestro::GET_PRICES_TOKEN, {"GBPUSD", "1.25", "1.26"});
        // The quote is split after 10 characters, with a flush in between, so that it can reach
        // the client in separate reads and the client has to join the pieces.
        socket->write(quote.left(10).toLatin1());
        socket->flush();
        socket->write(quote.mid(10).toLatin1());
    });

    // The system runtime opens real sockets, so the test waits on the event loop with spinUntil
    // instead of driving a fake connection.
    CQClient client(platform::Runtime::system());
    QList<std::shared_ptr<kestro::CProcess>> processes;
    client.Receive.connect([&](std::shared_ptr<kestro::CProcess> &p) { processes << p; });
    client.SetServerAddress(QStringLiteral("127.0.0.1"));
    client.SetServerPort(server.serverPort());
    client.Connect();
    ASSERT_TRUE(spinUntil([&] { return processes.size() == 2; }));
    EXPECT_EQ(client.status(), kestro::STATUS_CONNECTED);
    EXPECT_EQ(processes[0]->TokenID(), kestro::CONNECT_HANDCHAKE_TOKEN);
    EXPECT_EQ(processes[1]->TokenID(), kestro::GET_PRICES_TOKEN);
    EXPECT_EQ(processes[1]->ParameterValue(3), "1.26");
    client.Disconnect(false);
    EXPECT_TRUE(spinUntil([&] { return client.status() == kestro::STATUS_DISCONNECTED; }));
}

// A message that cannot be parsed or never ends must not end the program nor grow without
// bound: the receipt is dropped, the connection closed, and the client connects again one
// reconnect delay later, on a clean stream. The connection is a fake one handing the bytes
// over in socket-sized pieces, so that nothing waits on real time, however long 16 MB take.
TEST(QClient, AMessageThatFaultsInParsingDropsTheConnectionAndReconnects)
{
    const QString prices = kestro::TokenTable::instance().wireString(kestro::GET_PRICES_TOKEN);
    // 32768 parameters, one more than the 32767 allowed.
    const QString manyParameters = QStringLiteral("G)_1").repeated(32768);
    const struct
    {
        const char *what;
        QString message;
    } cases[] = {
        {"a session id beyond 32 bits", prices + QStringLiteral("s?<99999999999&h,G)_1+3!")},
        {"more than 32767 parameters", prices + QStringLiteral("s?<") + manyParameters + QStringLiteral("+3!")},
        {"a message past 16 MB without its end", prices + QStringLiteral("s?<G)_") + QString(16 * 1024 * 1024, u'x')},
    };
    // Delivering in 64 KiB pieces matches what a socket hands over in one read. It also lets the
    // loop stop as soon as the client closes the connection.
    constexpr qsizetype Piece = 65536;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::FakeRuntime fake;
        CQClient client(fake.runtime(), nullptr);
        int received = 0;
        QList<int> states;
        client.Receive.connect([&](std::shared_ptr<kestro::CProcess> &) { ++received; });
        client.state.connect([&](kestro::TCPClientStatusType &s) { states << int(s); });
        client.SetServerAddress(QStringLiteral("srv"));
        client.SetServerPort(4600);
        client.Connect();
        testsupport::FakeConnection &conn = *fake.connection(0);
        conn.setState(platform::StateConnected);

        // Delivery stops as soon as the client has closed the connection; the rest of the message
        // is never sent.
        for (qsizetype at = 0; at < c.message.size() && conn.closeCalls == 0; at += Piece)
            conn.deliver(c.message.mid(at, Piece));
        EXPECT_EQ(conn.closeCalls, 1);
        // The drop is reported as Disconnected, and no Receive is emitted for the faulting
        // message.
        EXPECT_EQ(states, (QList<int>{kestro::STATUS_CONNECTED, kestro::STATUS_DISCONNECTED}));
        EXPECT_EQ(received, 0);
        EXPECT_TRUE(client.isConnecting());

        // Each client waits its own 5000 to 10999 ms between attempts.
        const int attempts = conn.connectCalls;
        // At 4999 ms no new attempt has been made, since the shortest delay is 5000 ms.
        fake.clock().advance(4999);
        EXPECT_EQ(conn.connectCalls, attempts);
        // 4999 + 6000 = 10999 ms, the longest possible delay, so by now at least one new attempt
        // must have happened.
        fake.clock().advance(6000);
        EXPECT_GT(conn.connectCalls, attempts);
        conn.setState(platform::StateConnected);
        EXPECT_EQ(client.status(), kestro::STATUS_CONNECTED);
        // After reconnecting, a well-formed message is parsed normally, so nothing from the
        // dropped stream is left in the buffer.
        conn.deliver(serverMessage(kestro::RESULT_TOKEN, {"OK"}));
        EXPECT_EQ(received, 1);
    }
}

// The same drop over a real socket, whose loss is reported a turn of the event loop after the
// close.
TEST(QClient, OverALoopbackSocketAFaultingMessageDropsTheConnectionAndReconnects)
{
    // A session id beyond 32 bits.
    const QString message = kestro::TokenTable::instance().wireString(kestro::GET_PRICES_TOKEN)
        + QStringLiteral("s?<99999999999&h,G)_1+3!");
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int accepted = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Only the first accepted connection is sent the faulting message, so the reconnected
        // session receives nothing bad.
        if (++accepted == 1)
            socket->write(message.toLatin1());
    });
    testsupport::FakeRuntime fake;
    platform::Runtime runtime = fake.runtime();
    // Real sockets inside the fake runtime: the network is real, but the reconnect delay still
    // runs on the fake clock the test advances.
    runtime.createConnection = [] { return std::make_unique<platform::QtSocketConnection>(); };
    CQClient client(runtime, nullptr);
    int received = 0;
    QList<int> states;
    client.Receive.connect([&](std::shared_ptr<kestro::CProcess> &) { ++received; });
    client.state.connect([&](kestro::TCPClientStatusType &s) { states << int(s); });
    client.SetServerAddress(QStringLiteral("127.0.0.1"));
    client.SetServerPort(server.serverPort());
    client.Connect();
    // A real socket reports its loss one event-loop turn after the close, so the test waits until
    // both the connected and disconnected states have arrived.
    ASSERT_TRUE(spinUntil([&] { return states.size() == 2; }));
    EXPECT_EQ(states, (QList<int>{kestro::STATUS_CONNECTED, kestro::STATUS_DISCONNECTED}));
    EXPECT_EQ(received, 0);
    EXPECT_TRUE(client.isConnecting());
    // The longest reconnect delay; a shorter one may tick twice meanwhile.
    fake.clock().advance(11000);
    // A second accepted connection together with the Connected status shows that the client
    // reconnected after the drop.
    EXPECT_TRUE(spinUntil([&] { return accepted >= 2 && client.status() == kestro::STATUS_CONNECTED; }));
}
