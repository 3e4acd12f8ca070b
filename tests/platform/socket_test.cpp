/*
 * Drives QtSocketConnection over loopback: connecting, exchanging text both ways, closing, and a
 * refused connect. Listeners on stateChanged and received record into local variables, and
 * spinUntil runs the event loop until the expected value shows up.
 */
#include "platform/fault.h"
#include "platform/qt_socket_connection.h"
#include "tests/support/spin.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using platform::QtSocketConnection;
using testsupport::spinUntil;

TEST(QtSocketConnection, LoopbackConnectSendReceiveClose)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));

    QtSocketConnection client;
    QList<int> states;
    QString received;
    client.stateChanged.connect([&] { states << client.state(); });
    client.received.connect([&] { received += client.receive(); });
    // Before any connect the connection reports port 0.
    EXPECT_EQ(client.localPort(), 0);
    client.connectTo(QStringLiteral("127.0.0.1"), server.serverPort());
    ASSERT_TRUE(spinUntil([&] { return client.state() == platform::StateConnected && server.hasPendingConnections(); }));
    ASSERT_TRUE(spinUntil([&] { return states.contains(platform::StateConnected); }));
    EXPECT_FALSE(client.blocked());
    EXPECT_NE(client.localPort(), 0);
    EXPECT_EQ(client.peerAddress(), "127.0.0.1");

    QtSocketConnection accepted{std::unique_ptr<QTcpSocket>(server.nextPendingConnection())};
    QString atServer;
    accepted.received.connect([&] { atServer += accepted.receive(); });

    // Latin-1: one byte a character, the high half included.
    const QString text = QStringLiteral("ab\u00e9+3!") + QChar(0xff);
    client.send(text);
    ASSERT_TRUE(spinUntil([&] { return atServer == text; }));
    accepted.send(QStringLiteral("reply"));
    ASSERT_TRUE(spinUntil([&] { return received == "reply"; }));

    // A close is reported after the call returns, never inside it.
    bool inCall = true;
    bool reportedDuringCall = false;
    // inCall stays true until close returns, so any report made inside the call sets the flag.
    client.stateChanged.connect([&] { reportedDuringCall |= inCall; });
    client.close();
    inCall = false;
    EXPECT_FALSE(reportedDuringCall);
    // The close is still reported, later, from the event loop.
    ASSERT_TRUE(spinUntil([&] { return !states.isEmpty() && states.last() == platform::StateClosed; }));
}

TEST(QtSocketConnection, RefusedConnectionEndsClosed)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    // Freeing the port makes the connect below be refused rather than accepted.
    probe.close(); // nothing listens there now

    QtSocketConnection client;
    int events = 0;
    client.stateChanged.connect([&] { ++events; });
    client.connectTo(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(spinUntil([&] { return events > 0 && client.state() == platform::StateClosed; }));
    // 70000 is beyond the 16-bit port range, so connectTo throws a Fault instead of reporting a
    // state.
    EXPECT_THROW(client.connectTo(QStringLiteral("127.0.0.1"), 70000), platform::Fault);
}
