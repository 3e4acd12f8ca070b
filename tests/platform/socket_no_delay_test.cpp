// Every connection, outgoing or accepted, sends small requests at once: TCP_NODELAY is set on its
// socket, found here by its address among the process's descriptors.

#include "platform/direct_socket_connection.h"
#include "platform/qt_socket_connection.h"
#include "platform/system_socket_connection.h"
#include "tests/support/spin.h"

#include <QDir>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

using testsupport::spinUntil;

namespace {

int portOf(const sockaddr_storage &address)
{
    // Only IPv4 addresses yield a port; any other family gives -1, which matches no real port, so
    // such sockets are passed over.
    return address.ss_family == AF_INET ? ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port) : -1;
}

// The descriptor of this process's TCP socket from localPort to peerPort, or -1.
int socketBetween(int localPort, int peerPort)
{
    // The entries are links that do not resolve to ordinary files, which QDir lists only with the
    // System filter.
    const QStringList entries = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System);
    for (const QString &entry : entries) {
        const int fd = entry.toInt();
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localLength = sizeof(local);
        socklen_t peerLength = sizeof(peer);
        // Descriptors that are not connected sockets fail getsockname or getpeername and are
        // skipped; both ports must match, so the two ends of one loopback connection are told
        // apart by the order of the arguments.
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localLength) == 0
            && getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLength) == 0
            && portOf(local) == localPort && portOf(peer) == peerPort)
            return fd;
    }
    return -1;
}

bool noDelay(int fd)
{
    int on = 0;
    socklen_t length = sizeof(on);
    // A failing getsockopt counts as the option being off.
    return getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &length) == 0 && on != 0;
}

template <typename T>
class SocketNoDelay : public ::testing::Test
{
};
using Connections = ::testing::Types<platform::DirectSocketConnection, platform::SystemSocketConnection,
                                     platform::QtSocketConnection>;
// Runs the test once for each of the three connection types.
TYPED_TEST_SUITE(SocketNoDelay, Connections);

TYPED_TEST(SocketNoDelay, OutgoingAndAcceptedConnectionsSetNoDelay)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    TypeParam client;
    client.connectTo(QStringLiteral("127.0.0.1"), server.serverPort());
    ASSERT_TRUE(spinUntil([&] { return client.state() == platform::StateConnected && server.hasPendingConnections(); }));
    const int fd = socketBetween(client.localPort(), server.serverPort());
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(noDelay(fd));

    // The server's end, adopted by the connection that serves it.
    platform::QtSocketConnection accepted{std::unique_ptr<QTcpSocket>(server.nextPendingConnection())};
    // The same ports in reverse order pick the server's end of the same connection.
    const int acceptedFd = socketBetween(server.serverPort(), client.localPort());
    ASSERT_GE(acceptedFd, 0);
    EXPECT_TRUE(noDelay(acceptedFd));
}

} // namespace
