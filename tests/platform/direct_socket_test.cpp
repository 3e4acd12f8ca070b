#include "platform/direct_socket_connection.h"
#include "platform/fault.h"
#include "platform/system_socket_connection.h"
#include "tests/platform/socket_hub_probe.h"
#include "tests/support/spin.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <sys/socket.h>
#include <type_traits>
#include <vector>

using platform::SocketHub;
using platform::StateClosed;
using platform::StateClosing;
using platform::StateConnected;
using testsupport::spinUntil;

namespace {

// A loopback server whose accepted sockets the test drives by hand.
struct Server
{
    QTcpServer listener;
    std::unique_ptr<QTcpSocket> peer;

    Server() { EXPECT_TRUE(listener.listen(QHostAddress::LocalHost)); }
    int port() const { return listener.serverPort(); }
    // Connects the client and accepts it.
    bool connect(platform::ISocketConnection &client)
    {
        client.connectTo(QStringLiteral("127.0.0.1"), port());
        return accept();
    }
    bool accept()
    {
        if (!spinUntil([&] { return listener.hasPendingConnections(); }))
            return false;
        peer.reset(listener.nextPendingConnection());
        peer->setParent(nullptr);
        return true;
    }
    QByteArray readUntil(qsizetype size)
    {
        QByteArray all;
        spinUntil([&] {
            all += peer->readAll();
            return all.size() >= size;
        }, 30000);
        return all;
    }
};

// What a connection reported, each event with the state read when it was handled.
struct Log
{
    QList<int> states;
    QString text;
    QList<int> stateAtReceipt;
    // Whether the connected state had been reported when each receipt was.
    QList<bool> connectedBeforeReceipt;

    void listen(platform::ISocketConnection &c, bool read = true)
    {
        c.stateChanged.connect([this, &c] { states << c.state(); });
        c.received.connect([this, &c, read] {
            stateAtReceipt << c.state();
            connectedBeforeReceipt << states.contains(StateConnected);
            if (read)
                text += c.receive();
        });
    }
    bool closed() const { return !states.isEmpty() && states.last() == StateClosed; }
};

// Connections of one type, each with its log and its peer, all connected.
template <typename T>
struct Group
{
    Server server;
    std::vector<std::unique_ptr<T>> clients;
    std::vector<Log> logs;
    std::vector<std::unique_ptr<QTcpSocket>> peers;

    explicit Group(int count) : logs(std::size_t(count)) {}
    bool connect()
    {
        for (Log &log : logs) {
            clients.push_back(std::make_unique<T>());
            log.listen(*clients.back());
            if (!server.connect(*clients.back()))
                return false;
            peers.push_back(std::move(server.peer));
        }
        return spinUntil([&] {
            return std::all_of(logs.begin(), logs.end(), [](const Log &log) { return log.states.contains(StateConnected); });
        });
    }
};

// A turn of the event loop as the program's trap runs it: a fault that leaves a listener ends
// what it interrupted, is counted, and the turn goes on. The hub's round starts from here, not
// from the event dispatcher, so that the fault comes back to this frame.
int trappedTurn(SocketHub &hub)
{
    int faults = 0;
    try {
        QCoreApplication::sendPostedEvents();
    } catch (const platform::Fault &) {
        ++faults;
    }
    try {
        platform::SocketHubProbe::round(hub);
    } catch (const platform::Fault &) {
        ++faults;
    }
    return faults;
}

const platform::Fault kListenersFault(platform::FaultKind::Network, QStringLiteral("a listener's fault"));

// The direct connection on each of its hub's paths: the same contract holds on all.
template <SocketHub::Path path>
struct DirectOn : platform::DirectSocketConnection
{
    static constexpr SocketHub::Path kPath = path;
    DirectOn() : DirectSocketConnection(SocketHub::forThisThread(path)) {}
};
using PlainDirect = DirectOn<SocketHub::Path::Plain>;
using RingDirect = DirectOn<SocketHub::Path::Ring>;

template <typename T>
class DirectSocket : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if constexpr (std::is_same_v<T, RingDirect>) {
            if (!SocketHub::forThisThread(SocketHub::Path::Ring)->batched())
                GTEST_SKIP() << "the kernel offers no io_uring here";
        }
    }
    // The hub that watches the connections under test.
    static std::shared_ptr<SocketHub> hub()
    {
        if constexpr (std::is_same_v<T, platform::SystemSocketConnection>)
            return SocketHub::forThisThread();
        else
            return SocketHub::forThisThread(T::kPath);
    }
};
struct ConnectionNames
{
    template <typename T>
    static std::string GetName(int)
    {
        if constexpr (std::is_same_v<T, PlainDirect>)
            return "plain";
        else if constexpr (std::is_same_v<T, RingDirect>)
            return "ring";
        else
            return "system";
    }
};
using Connections = ::testing::Types<PlainDirect, RingDirect, platform::SystemSocketConnection>;
TYPED_TEST_SUITE(DirectSocket, Connections, ConnectionNames);

} // namespace

TYPED_TEST(DirectSocket, ConnectsExchangesLatin1AndReportsCloseAfterTheCall)
{
    Server server;
    TypeParam client;
    Log log;
    log.listen(client);
    ASSERT_TRUE(server.connect(client));
    // The server speaks first: the connected state is reported before the first receipt.
    server.peer->write("hello\xe9");
    ASSERT_TRUE(spinUntil([&] { return log.text.size() == 6; }));
    EXPECT_EQ(log.text, QStringLiteral("hello\u00e9"));
    EXPECT_EQ(log.stateAtReceipt, QList<int>{StateConnected});
    EXPECT_EQ(log.connectedBeforeReceipt, QList<bool>{true});
    EXPECT_FALSE(client.blocked());
    EXPECT_EQ(client.localPort(), server.peer->peerPort());
    EXPECT_EQ(client.peerAddress(), "127.0.0.1");

    const QString text = QStringLiteral("ab\u00e9+3!") + QChar(0xff);
    client.send(text);
    EXPECT_EQ(server.readUntil(7), text.toLatin1());

    // The close is reported after the call returns, never inside it.
    const qsizetype reported = log.states.size();
    client.close();
    EXPECT_EQ(log.states.size(), reported);
    EXPECT_EQ(client.localPort(), 0);
    ASSERT_TRUE(spinUntil([&] { return log.closed(); }));
    ASSERT_TRUE(spinUntil([&] { return server.peer->state() == QAbstractSocket::UnconnectedState; }));
}

TYPED_TEST(DirectSocket, EndsOfAConnection)
{
    struct Case
    {
        const char *name;
        // What the server does once connected; the client reads everything it is handed.
        void (*act)(Server &server);
        QString expectedText;
    };
    const Case cases[] = {
        {"refused: nothing listens", nullptr, {}},
        {"the peer sends and closes", [](Server &s) { s.peer->write("last words"); s.peer->disconnectFromHost(); },
         QStringLiteral("last words")},
        {"the peer closes without a word", [](Server &s) { s.peer->abort(); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Server server;
        const int port = server.port();
        if (!c.act)
            server.listener.close();
        TypeParam client;
        Log log;
        log.listen(client);
        client.connectTo(QStringLiteral("127.0.0.1"), port);
        if (c.act) {
            ASSERT_TRUE(server.accept());
            ASSERT_TRUE(spinUntil([&] { return log.states.contains(StateConnected); }));
            c.act(server);
        }
        ASSERT_TRUE(spinUntil([&] { return log.closed(); }));
        EXPECT_EQ(log.text, c.expectedText);
        // What arrived before the close was handed out while the connection still stood.
        for (int state : log.stateAtReceipt)
            EXPECT_EQ(state, StateConnected);
        EXPECT_FALSE(client.blocked());
        EXPECT_EQ(client.peerAddress(), QString());
    }
}

TYPED_TEST(DirectSocket, ReachesAHostByNameAndSendsWhatWasWrittenWhileConnecting)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::Any));
    TypeParam client;
    Log log;
    log.listen(client);
    client.connectTo(QStringLiteral("localhost"), listener.serverPort());
    EXPECT_TRUE(client.blocked());
    client.send(QStringLiteral("early"));
    ASSERT_TRUE(spinUntil([&] { return listener.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> peer(listener.nextPendingConnection());
    peer->setParent(nullptr);
    QByteArray got;
    ASSERT_TRUE(spinUntil([&] { return (got += peer->readAll()) == "early"; }));
    ASSERT_TRUE(spinUntil([&] { return log.states.contains(StateConnected); }));

    // A host that does not resolve ends closed.
    client.connectTo(QString(), 1);
    ASSERT_TRUE(spinUntil([&] { return log.closed(); }));
    EXPECT_THROW(client.connectTo(QStringLiteral("127.0.0.1"), 70000), platform::Fault);
}

TYPED_TEST(DirectSocket, ALargeWriteWaitsForThePeerAndACloseSendsItFirst)
{
    Server server;
    TypeParam client;
    Log log;
    log.listen(client);
    ASSERT_TRUE(server.connect(client));
    ASSERT_TRUE(spinUntil([&] { return log.states.contains(StateConnected); }));

    // More than the kernel's buffers hold while the server reads nothing.
    QString chunk;
    for (int i = 0; i < 1000; ++i)
        chunk += QStringLiteral("%1,").arg(i);
    const QString big = chunk.repeated(32 * 1024 * 1024 / chunk.size());
    client.send(big);
    client.send(QStringLiteral("end"));
    client.close();
    EXPECT_EQ(client.state(), StateClosing);
    EXPECT_TRUE(client.blocked());
    const QByteArray got = server.readUntil(big.size() + 3);
    EXPECT_TRUE(got == (big + QStringLiteral("end")).toLatin1());
    ASSERT_TRUE(spinUntil([&] { return log.closed(); }));
    EXPECT_EQ(client.state(), StateClosed);
}

TYPED_TEST(DirectSocket, NothingIsHandedOutAfterClose)
{
    Server server;
    TypeParam client;
    Log log;
    log.listen(client, false);
    // The first receipt is left unread and the connection closed from its listener.
    client.received.connect([&] { client.close(); });
    ASSERT_TRUE(server.connect(client));
    server.peer->write("first");
    ASSERT_TRUE(spinUntil([&] { return log.closed(); }));
    server.peer->write("second");
    ASSERT_TRUE(spinUntil([&] { return server.peer->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(log.stateAtReceipt.size(), 1);
    EXPECT_EQ(client.receive(), QString());
    client.send(QStringLiteral("ignored once closed"));
    EXPECT_EQ(client.state(), StateClosed);
}

TYPED_TEST(DirectSocket, ListenersMayDestroyConnections)
{
    // Destroyed with its notices still queued.
    {
        Server server;
        auto client = std::make_unique<TypeParam>();
        bool called = false;
        client->stateChanged.connect([&] { called = true; });
        client->connectTo(QStringLiteral("127.0.0.1"), server.port());
        client.reset();
        bool flushed = false;
        QMetaObject::invokeMethod(&server.listener, [&] { flushed = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(spinUntil([&] { return flushed; }));
        EXPECT_FALSE(called);
    }
    // Two connections ready in the same turn, each destroying the other from its listener:
    // the one left is never called again.
    {
        Server server;
        std::unique_ptr<TypeParam> a = std::make_unique<TypeParam>();
        std::unique_ptr<TypeParam> b = std::make_unique<TypeParam>();
        int calls = 0;
        a->received.connect([&] { ++calls; b.reset(); });
        b->received.connect([&] { ++calls; a.reset(); });
        a->connectTo(QStringLiteral("127.0.0.1"), server.port());
        ASSERT_TRUE(server.accept());
        std::unique_ptr<QTcpSocket> first = std::move(server.peer);
        b->connectTo(QStringLiteral("127.0.0.1"), server.port());
        ASSERT_TRUE(server.accept());
        ASSERT_TRUE(spinUntil([&] { return a->state() == StateConnected && b->state() == StateConnected; }));
        first->write("x");
        server.peer->write("y");
        first->flush();
        server.peer->flush();
        ASSERT_TRUE(spinUntil([&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        EXPECT_NE(a == nullptr, b == nullptr);
    }
    // Destroyed by its own receipt's listener while the peer's close is in the same read
    // (a receipt of whole read rooms, then the end).
    {
        Server server;
        auto client = std::make_unique<TypeParam>();
        client->received.connect([&] { client.reset(); });
        ASSERT_TRUE(server.connect(*client));
        ASSERT_TRUE(spinUntil([&] { return client->state() == StateConnected; }));
        server.peer->write(QByteArray(2 * platform::SocketHub::kReadRoomSize, 'z'));
        server.peer->flush();
        server.peer->disconnectFromHost();
        ASSERT_TRUE(spinUntil([&] { return client == nullptr; }));
    }
}

TYPED_TEST(DirectSocket, ConnectionsReadyTogetherKeepTheirOwnBytesAndOrder)
{
    constexpr int kCount = 40;
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    std::vector<std::unique_ptr<TypeParam>> clients;
    std::vector<Log> logs(kCount);
    for (int i = 0; i < kCount; ++i) {
        clients.push_back(std::make_unique<TypeParam>());
        logs[std::size_t(i)].listen(*clients.back());
        // Every receipt is answered from its listener: the answers of one turn go out together.
        clients.back()->received.connect([&clients, i] { clients[std::size_t(i)]->send(QStringLiteral("re:%1;").arg(i)); });
        clients.back()->connectTo(QStringLiteral("127.0.0.1"), listener.serverPort());
    }
    ASSERT_TRUE(spinUntil([&] {
        return std::all_of(clients.begin(), clients.end(), [](const auto &c) { return c->state() == StateConnected; });
    }));
    std::vector<std::unique_ptr<QTcpSocket>> peers(kCount);
    ASSERT_TRUE(spinUntil([&] {
        while (QTcpSocket *accepted = listener.nextPendingConnection()) {
            accepted->setParent(nullptr);
            std::unique_ptr<QTcpSocket> peer(accepted);
            for (int i = 0; i < kCount && peer; ++i)
                if (clients[std::size_t(i)]->localPort() == peer->peerPort())
                    peers[std::size_t(i)] = std::move(peer);
        }
        return std::all_of(peers.begin(), peers.end(), [](const auto &p) { return p != nullptr; });
    }));
    for (int i = 0; i < kCount; ++i)
        peers[std::size_t(i)]->write(QStringLiteral("to %1\u00e9").arg(i).toLatin1());
    for (auto &peer : peers)
        peer->flush();
    for (int i = 0; i < kCount; ++i) {
        const QByteArray answer = QStringLiteral("re:%1;").arg(i).toLatin1();
        QByteArray got;
        ASSERT_TRUE(spinUntil([&] { return (got += peers[std::size_t(i)]->readAll()) == answer; })) << got.constData();
        const Log &log = logs[std::size_t(i)];
        EXPECT_EQ(log.text, QStringLiteral("to %1\u00e9").arg(i));
        EXPECT_EQ(log.states.count(StateConnected), 1);
        EXPECT_FALSE(log.states.contains(StateClosed));
        EXPECT_EQ(log.stateAtReceipt, QList<int>{StateConnected});
    }
    // Sent and closed in the same turn: the peer gets the bytes, then the end.
    clients[0]->send(QStringLiteral("bye"));
    clients[0]->close();
    QByteArray last;
    ASSERT_TRUE(spinUntil([&] {
        last += peers[0]->readAll();
        return peers[0]->state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(last, "bye");
    EXPECT_TRUE(logs[0].closed());
}

TYPED_TEST(DirectSocket, LongStreamsOnManyConnectionsArriveWholeAndInOrderBeforeTheirEnd)
{
    // Each stream spans many read rooms and reads, and each of its pieces tells where it belongs.
    constexpr int kCount = 8;
    const auto stream = [](int connection) {
        QByteArray bytes;
        for (int chunk = 0; bytes.size() < 2 * platform::SocketHub::kReadRoomSize; ++chunk)
            bytes += QByteArray::number(connection) + ':' + QByteArray::number(chunk) + ';';
        return bytes;
    };
    Group<TypeParam> group(kCount);
    ASSERT_TRUE(group.connect());
    const std::vector<Log> &logs = group.logs;
    const std::vector<std::unique_ptr<QTcpSocket>> &peers = group.peers;
    for (int i = 0; i < kCount; ++i) {
        peers[std::size_t(i)]->write(stream(i));
        peers[std::size_t(i)]->disconnectFromHost(); // once everything written has gone
    }
    ASSERT_TRUE(spinUntil([&] { return std::all_of(logs.begin(), logs.end(), [](const Log &log) { return log.closed(); }); }, 30000));
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const Log &log = logs[std::size_t(i)];
        EXPECT_TRUE(log.text == QString::fromLatin1(stream(i))) << "got " << log.text.size() << " characters";
        EXPECT_EQ(log.stateAtReceipt.count(StateConnected), log.stateAtReceipt.size());
    }
}

TYPED_TEST(DirectSocket, AFaultOrANestedLoopInAReadRoundCostsTheOtherConnectionsNoBytesAndNoOrder)
{
    // Every connection's first piece is ready for the same round of the hub; the second comes
    // later. Either every listener throws, or the first one handed a receipt runs an event loop
    // of its own while the others' first pieces may still wait in the round.
    constexpr int kCount = 4;
    const auto piece = [](int connection, int number) { return QStringLiteral("%1:%2;").arg(connection).arg(number); };
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "a listener runs a nested event loop" : "every listener throws");
        Group<TypeParam> group(kCount);
        ASSERT_TRUE(group.connect());
        const auto send = [&](int number) {
            for (int i = 0; i < kCount; ++i) {
                group.peers[std::size_t(i)]->write(piece(i, number).toLatin1());
                group.peers[std::size_t(i)]->flush();
            }
        };
        const auto allGot = [&](int number) {
            for (int i = 0; i < kCount; ++i) {
                if (!group.logs[std::size_t(i)].text.contains(piece(i, number)))
                    return false;
            }
            return true;
        };
        bool throwing = !nested;
        bool nestedLoopRan = false;
        for (auto &client : group.clients) {
            client->received.connect([&] {
                if (throwing)
                    throw kListenersFault;
                if (nested && !std::exchange(nestedLoopRan, true)) {
                    send(2);
                    EXPECT_TRUE(spinUntil([&] { return allGot(2); }));
                }
            });
        }
        const std::shared_ptr<SocketHub> hub = TestFixture::hub();
        send(1);
        ASSERT_TRUE(platform::SocketHubProbe::waitForReady(*hub, kCount));
        int faults = 0;
        for (int turn = 0; turn < 4 * kCount && !allGot(1); ++turn)
            faults += trappedTurn(*hub);
        EXPECT_EQ(faults, nested ? 0 : kCount);
        throwing = false;
        if (!nested)
            send(2);
        ASSERT_TRUE(spinUntil([&] { return allGot(2); }));
        for (int i = 0; i < kCount; ++i)
            EXPECT_EQ(group.logs[std::size_t(i)].text.toStdString(), (piece(i, 1) + piece(i, 2)).toStdString());
    }
}

TYPED_TEST(DirectSocket, AFaultOrANestedLoopOnAFailedWriteCostsTheOtherWritesNothing)
{
    // Three connections write in the same event handling, the first to a peer that has reset
    // it. The listener of its close throws, or runs an event loop of its own in which the
    // others write again and close: each of their peers gets every byte once.
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "the listener runs a nested event loop" : "the listener throws");
        Group<TypeParam> group(3);
        ASSERT_TRUE(group.connect());
        std::vector<QByteArray> got(3);
        const auto othersDone = [&] {
            bool done = true;
            for (std::size_t i = 1; i < 3; ++i) {
                got[i] += group.peers[i]->readAll();
                done = done && group.peers[i]->state() == QAbstractSocket::UnconnectedState;
            }
            return done;
        };
        const auto othersWriteAndClose = [&] {
            for (std::size_t i = 1; i < 3; ++i) {
                group.clients[i]->send(QStringLiteral("second;"));
                group.clients[i]->close();
            }
        };
        TypeParam &failing = *group.clients[0];
        bool throwing = !nested;
        failing.stateChanged.connect([&] {
            if (failing.state() != StateClosed)
                return;
            if (throwing)
                throw kListenersFault;
            othersWriteAndClose();
            EXPECT_TRUE(spinUntil(othersDone));
        });
        const linger reset{1, 0};
        ASSERT_EQ(setsockopt(int(group.peers[0]->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
        group.peers[0]->abort();
        const std::shared_ptr<SocketHub> hub = TestFixture::hub();
        ASSERT_TRUE(platform::SocketHubProbe::waitForReady(*hub, 1)); // the reset has arrived
        for (auto &client : group.clients)
            client->send(QStringLiteral("first;"));
        int faults = 0;
        for (int turn = 0; turn < 8 && !group.logs[0].closed(); ++turn)
            faults += trappedTurn(*hub);
        EXPECT_TRUE(group.logs[0].closed());
        EXPECT_EQ(faults, nested ? 0 : 1);
        throwing = false;
        if (!nested)
            othersWriteAndClose();
        ASSERT_TRUE(spinUntil(othersDone));
        EXPECT_EQ(got[1].toStdString(), "first;second;");
        EXPECT_EQ(got[2].toStdString(), "first;second;");
    }
}

TYPED_TEST(DirectSocket, AWriteOfTheLastMomentStillGoesAndAFailedOneCloses)
{
    // Sent, then the connection destroyed in the same turn: the bytes still go.
    {
        Server server;
        auto client = std::make_unique<TypeParam>();
        ASSERT_TRUE(server.connect(*client));
        ASSERT_TRUE(spinUntil([&] { return client->state() == StateConnected; }));
        client->send(QStringLiteral("last"));
        client.reset();
        EXPECT_EQ(server.readUntil(4), "last");
    }
    // Sent to a peer that has reset the connection: the close is reported once, after the call.
    {
        Server server;
        TypeParam client;
        Log log;
        log.listen(client);
        ASSERT_TRUE(server.connect(client));
        ASSERT_TRUE(spinUntil([&] { return log.states.contains(StateConnected); }));
        const linger reset{1, 0};
        ASSERT_EQ(setsockopt(int(server.peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
        server.peer->abort();
        const QList<int> before = log.states;
        client.send(QStringLiteral("after the reset"));
        EXPECT_EQ(log.states, before);
        ASSERT_TRUE(spinUntil([&] { return log.closed(); }));
        bool flushed = false;
        QMetaObject::invokeMethod(&server.listener, [&] { flushed = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(spinUntil([&] { return flushed; }));
        EXPECT_EQ(log.states, before + QList<int>{StateClosed});
        EXPECT_EQ(log.text, QString());
        EXPECT_EQ(client.state(), StateClosed);
    }
}

TEST(SystemSocketConnection, TakesAProxyAtTheNextConnect)
{
    // A stand-in HTTP proxy: it only records the request it is sent.
    Server proxy;
    Server target;
    platform::SystemSocketConnection client;
    Log log;
    log.listen(client);

    // A type the Qt socket does not take changes nothing.
    EXPECT_THROW(client.setProxy({platform::ProxyType::Socks4, QStringLiteral("127.0.0.1"), {}, {}, proxy.port()}),
                 platform::Fault);
    client.setProxy({platform::ProxyType::Http, QStringLiteral("127.0.0.1"), {}, {}, proxy.port()});
    client.connectTo(QStringLiteral("127.0.0.1"), target.port());
    ASSERT_TRUE(proxy.accept());
    EXPECT_TRUE(proxy.readUntil(8).startsWith("CONNECT "));

    client.setProxy({});
    client.connectTo(QStringLiteral("127.0.0.1"), target.port());
    ASSERT_TRUE(target.accept());
    ASSERT_TRUE(spinUntil([&] { return client.state() == StateConnected; }));
    target.peer->write("direct");
    ASSERT_TRUE(spinUntil([&] { return log.text == "direct"; }));
    EXPECT_THROW(platform::DirectSocketConnection().setProxy({platform::ProxyType::Http, QStringLiteral("p"), {}, {}, 1}),
                 platform::Fault);
}

namespace {

// A listener that keeps each accepted connection's descriptor for the test to hand on.
struct DescriptorServer : QTcpServer
{
    QList<qintptr> accepted;
    void incomingConnection(qintptr descriptor) override { accepted << descriptor; }
};

} // namespace

TEST(DirectSocketConnection, TakesOverAnAcceptedSocketOnEitherPath)
{
    for (const SocketHub::Path path : {SocketHub::Path::Plain, SocketHub::Path::Ring}) {
        SCOPED_TRACE(path == SocketHub::Path::Plain ? "plain" : "ring");
        DescriptorServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        ASSERT_TRUE(spinUntil([&] { return !server.accepted.isEmpty() && client.state() == QAbstractSocket::ConnectedState; }));

        platform::DirectSocketConnection adopted(SocketHub::forThisThread(path));
        Log log;
        log.listen(adopted);
        ASSERT_TRUE(adopted.adoptConnected(int(server.accepted.takeFirst())));
        EXPECT_EQ(adopted.state(), StateConnected);
        EXPECT_EQ(adopted.localPort(), server.serverPort());
        EXPECT_EQ(adopted.peerAddress(), QStringLiteral("127.0.0.1"));

        // Both ways, the client's bytes read as the loop finds them.
        client.write("to the server\xe9");
        ASSERT_TRUE(spinUntil([&] { return log.text.size() == 14; }));
        EXPECT_EQ(log.text, QStringLiteral("to the server\u00e9"));
        adopted.send(QStringLiteral("back"));
        QByteArray back;
        ASSERT_TRUE(spinUntil([&] {
            back += client.readAll();
            return back == "back";
        }));
        // Connected from the start: the only state reported is the client's close.
        client.disconnectFromHost();
        ASSERT_TRUE(spinUntil([&] { return log.closed(); }));
        EXPECT_EQ(log.states, QList<int>{StateClosed});
    }
}

TEST(DirectSocketConnection, AReadTheRingFailsByItselfIsMadeAgainPlainly)
{
    const std::shared_ptr<SocketHub> hub = SocketHub::forThisThread(SocketHub::Path::Ring);
    if (!hub->batched())
        GTEST_SKIP() << "the kernel offers no io_uring here";
    platform::SocketRing &ring = *platform::SocketHubProbe::ring(*hub);
    struct Case
    {
        const char *name;
        int error;
        bool kept; // whether the error is the ring's own, not the socket's
    };
    const Case cases[] = {
        {"out of memory", -ENOMEM, true},
        {"out of buffers", -ENOBUFS, true},
        {"cancelled", -ECANCELED, true},
        {"the socket's own failure", -ECONNRESET, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Server server;
        platform::DirectSocketConnection client(hub);
        Log log;
        log.listen(client);
        ASSERT_TRUE(server.connect(client));
        ASSERT_TRUE(spinUntil([&] { return log.states.contains(StateConnected); }));
        platform::SocketRingProbe::failReads(ring, c.error);
        server.peer->write("first;");
        server.peer->flush();
        ASSERT_TRUE(spinUntil([&] { return !log.text.isEmpty() || log.closed(); }));
        const int failed = platform::SocketRingProbe::readsFailed(ring);
        platform::SocketRingProbe::failReads(ring, 0);
        EXPECT_GE(failed, 1);
        if (!c.kept) {
            EXPECT_EQ(log.text.toStdString(), "");
            EXPECT_EQ(client.state(), StateClosed);
            continue;
        }
        EXPECT_EQ(log.text.toStdString(), "first;");
        ASSERT_EQ(client.state(), StateConnected);
        server.peer->write("second;");
        ASSERT_TRUE(spinUntil([&] { return log.text.size() > 6; }));
        EXPECT_EQ(log.text.toStdString(), "first;second;");
        EXPECT_FALSE(log.states.contains(StateClosed));
    }
}

TEST(DirectSocketConnection, RefusesADescriptorThatIsNoConnectedSocket)
{
    platform::DirectSocketConnection adopted;
    const int unconnected = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(unconnected, 0);
    EXPECT_FALSE(adopted.adoptConnected(unconnected));
    EXPECT_EQ(adopted.state(), StateClosed);
    EXPECT_EQ(adopted.peerAddress(), QString());
    adopted.send(QStringLiteral("nowhere")); // dropped: nothing to write to
}
