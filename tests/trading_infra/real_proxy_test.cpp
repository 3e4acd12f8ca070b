// The trading TCP client and the proxy tester through real proxies on loopback: tinyproxy for
// HTTP (with a user and password), dante for SOCKS5 and SOCKS4. A proxy program that is not
// installed fails the test: scripts/setup installs both.

#include "trading/infrastructure/tcp_client.h"

#include "tests/support/spin.h"
#include "tests/trading_infra/local_proxy.h"
#include "tests/trading_infra/test_helpers.h"

using kestro::CTcpClient;
using proxytest::LocalProxy;
using testsupport::spinUntil;

namespace {

const QString User = QStringLiteral("alice");
const QString Password = QStringLiteral("s3cret-Pw");

#define START_OR_FAIL(proxy, ...)                                                                  \
    do {                                                                                           \
        const QString why = (proxy).start(__VA_ARGS__);                                            \
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();                                           \
    } while (false)

// Connects a client through the proxy to the echo server, sends one message and reads it back.
void expectRoundTrip(const LocalProxy &proxy, kestro::ProxyTypeEnum type, const QString &user = {},
                     const QString &password = {})
{
    proxytest::EchoServer echo;
    CTcpClient client(platform::Runtime::system());
    QStringList received;
    client.Receive.connect([&](QString &m) { received << m; });
    client.SetServerAddress(QStringLiteral("127.0.0.1"));
    client.SetServerPort(echo.port());
    client.SetProxyEnabled(true);
    client.SetProxyType(type);
    client.SetProxyAddress(QStringLiteral("127.0.0.1"));
    client.SetProxyPort(proxy.port());
    client.SetProxyUsername(user);
    client.SetProxyPassword(password);
    client.Connect();
    ASSERT_TRUE(spinUntil([&] { return client.status() == kestro::STATUS_CONNECTED; })) << "proxy type " << type;
    client.Send(QStringLiteral("ping G)_1+3!"));
    ASSERT_TRUE(spinUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList{"ping G)_1"});
    EXPECT_EQ(echo.accepted, 1);
    // The proxy's own record shows that the connection went through it, not past it.
    EXPECT_TRUE(spinUntil([&] { return proxy.log().contains(QString::number(echo.port())); }, 3000))
        << proxy.log().toStdString();
    client.Disconnect(false);
    EXPECT_TRUE(spinUntil([&] { return client.status() == kestro::STATUS_DISCONNECTED; }));
}

// Runs a proxy test to its end; returns the tester's result and puts its text in `text`.
qint32 runTest(kestro::ProxyTester &tester, quint16 proxyPort, qint32 type, quint16 targetPort, const QString &user,
               const QString &password, QString &text)
{
    const QString target = QStringLiteral("127.0.0.1:%1").arg(targetPort);
    if (tester.ZvTestProxyAsync(QStringLiteral("127.0.0.1"), proxyPort, user, password, target, 0, type) != 0) {
        tester.ZvGetLastError(text);
        return -2;
    }
    qint32 result = -1;
    spinUntil([&] { return (result = tester.ZvGetTestProxyResult(text)) != -1; });
    return result;
}

} // namespace

TEST(RealProxy, HttpProxyWithUserAndPassword)
{
    LocalProxy proxy;
    START_OR_FAIL(proxy, LocalProxy::Kind::Http, User, Password);
    expectRoundTrip(proxy, kestro::HTTPProxy, User, Password);

    // A wrong password gets nowhere: the client really goes through the proxy.
    proxytest::EchoServer echo;
    CTcpClient client(platform::Runtime::system());
    client.SetServerAddress(QStringLiteral("127.0.0.1"));
    client.SetServerPort(echo.port());
    client.SetProxyEnabled(true);
    client.SetProxyType(kestro::HTTPProxy);
    client.SetProxyAddress(QStringLiteral("127.0.0.1"));
    client.SetProxyPort(proxy.port());
    client.SetProxyUsername(User);
    client.SetProxyPassword(QStringLiteral("wrong-Pw-123"));
    client.Connect();
    EXPECT_FALSE(spinUntil([&] { return client.status() == kestro::STATUS_CONNECTED; }, 2000));
    EXPECT_EQ(echo.accepted, 0);
}

TEST(RealProxy, Socks5Proxy)
{
    LocalProxy proxy;
    START_OR_FAIL(proxy, LocalProxy::Kind::Socks);
    expectRoundTrip(proxy, kestro::Socks5Proxy);
}

TEST(RealProxy, Socks4Proxy)
{
    LocalProxy proxy;
    START_OR_FAIL(proxy, LocalProxy::Kind::Socks);
    expectRoundTrip(proxy, kestro::Socks4Proxy, QStringLiteral("anyone"));
}

TEST(RealProxy, TesterTellsWorkingFromFailingProxiesWithoutShowingCredentials)
{
    LocalProxy http;
    START_OR_FAIL(http, LocalProxy::Kind::Http, User, Password);
    LocalProxy socks;
    START_OR_FAIL(socks, LocalProxy::Kind::Socks);
    proxytest::EchoServer echo;
    kestro::ProxyTester tester(platform::Runtime::system());
    QString text;

    EXPECT_EQ(runTest(tester, http.port(), kestro::HTTPProxy, echo.port(), User, Password, text), 0);
    EXPECT_EQ(runTest(tester, socks.port(), kestro::Socks5Proxy, echo.port(), {}, {}, text), 0);
    EXPECT_EQ(runTest(tester, socks.port(), kestro::Socks4Proxy, echo.port(), {}, {}, text), 0);

    const QString wrong = QStringLiteral("wrong-Pw-123");
    EXPECT_EQ(runTest(tester, http.port(), kestro::HTTPProxy, echo.port(), User, wrong, text), 1);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(User)) << text.toStdString();
    EXPECT_FALSE(text.contains(wrong)) << text.toStdString();

    // A port where nothing listens.
    quint16 closedPort;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    EXPECT_EQ(runTest(tester, socks.port(), kestro::Socks4Proxy, closedPort, User, Password, text), 1);
    EXPECT_TRUE(text.contains("SOCKS4")) << text.toStdString();
    EXPECT_FALSE(text.contains(Password)) << text.toStdString();
}
