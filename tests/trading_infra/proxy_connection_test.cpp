// The SOCKS4 exchange of the proxy connection and the proxy tester, over fake sockets.

#include "trading/infrastructure/proxy_tester.h"

#include "tests/support/fake_runtime.h"
#include "tests/trading_infra/test_helpers.h"

using kestro::ProxyConnection;
using kestro::ProxyTester;
using testsupport::FakeConnection;

namespace {

// QByteArray with an explicit size keeps embedded zero bytes, and fromLatin1 maps each byte to one
// character, so the result has exactly size characters.
QString bytes(const char *data, int size)
{
    return QString::fromLatin1(QByteArray(data, size));
}

// SOCKS4 replies are 8 bytes. The second byte, 0x5A, means the request was granted and 0x5B means
// it was rejected.
const QString Granted = bytes("\x00\x5A\x00\x00\x00\x00\x00\x00", 8);
const QString Rejected = bytes("\x00\x5B\x00\x00\x00\x00\x00\x00", 8);

// The fake inner socket is owned by the proxy connection. The raw pointer kept here is used to
// drive its state and inspect what was sent.
struct Socks4Fixture
{
    Socks4Fixture()
    {
        auto inner = std::make_unique<FakeConnection>();
        fake = inner.get();
        conn = std::make_unique<ProxyConnection>(std::move(inner));
        // Records every state the outer connection reports, so the tests can see that a refused
        // request never passed through Connected.
        conn->stateChanged.connect([this] { states << conn->state(); });
        conn->received.connect([this] { received += conn->receive(); });
        // The password is present only so the tests can check that it never reaches the wire;
        // SOCKS4 has no password field.
        conn->setProxy({platform::ProxyType::Socks4, QStringLiteral("10.1.1.1"), QStringLiteral("bob"),
                        QStringLiteral("never-sent"), 1080});
    }
    FakeConnection *fake = nullptr;
    std::unique_ptr<ProxyConnection> conn;
    QList<int> states;
    QString received;
};

} // namespace

TEST(ProxyConnection, Socks4RequestCarriesPortAddressAndUserIdAndAGrantOpensTheConnection)
{
    Socks4Fixture f;
    // connectTo dials the proxy's address and port rather than the target's.
    f.conn->connectTo(QStringLiteral("1.2.3.4"), 443);
    EXPECT_EQ(f.fake->lastHost, "10.1.1.1");
    EXPECT_EQ(f.fake->lastPort, 1080);
    // Sending before the proxy has granted the request raises a Network fault.
    EXPECT_FAULT(f.conn->send(QStringLiteral("early")), platform::FaultKind::Network);
    f.fake->setState(platform::StateConnected);
    // The inner socket is connected, but the outer connection stays Connecting and blocked until
    // the proxy replies.
    EXPECT_EQ(f.conn->state(), platform::StateConnecting);
    EXPECT_TRUE(f.conn->blocked());
    ASSERT_EQ(f.fake->sent.size(), 1);
    EXPECT_EQ(f.fake->sent.at(0), bytes("\x04\x01\x01\xBB\x01\x02\x03\x04" "bob\x00", 12))
        << "no password in a SOCKS4 request";

    // The reply may arrive in pieces, and data may follow it at once.
    f.fake->deliver(Granted.left(3));
    EXPECT_EQ(f.conn->state(), platform::StateConnecting);
    // The rest of the reply arrives together with application data. The reply is consumed, and
    // "welcome" is handed on as received data.
    f.fake->deliver(Granted.mid(3) + "welcome");
    EXPECT_EQ(f.conn->state(), platform::StateConnected);
    EXPECT_FALSE(f.conn->blocked());
    EXPECT_EQ(f.received, "welcome");
    f.conn->send(QStringLiteral("hello"));
    EXPECT_EQ(f.fake->sent.last(), "hello");
    EXPECT_TRUE(f.conn->lastError().isEmpty());
}

TEST(ProxyConnection, Socks4NamesGoToTheProxyAndRefusalsClose)
{
    Socks4Fixture f;
    f.conn->connectTo(QStringLiteral("srv.example"), 80);
    f.fake->setState(platform::StateConnected);
    EXPECT_EQ(f.fake->sent.at(0), bytes("\x04\x01\x00\x50\x00\x00\x00\x01" "bob\x00" "srv.example\x00", 24));

    f.fake->deliver(Rejected);
    EXPECT_EQ(f.conn->state(), platform::StateClosed);
    EXPECT_EQ(f.states.last(), platform::StateClosed);
    EXPECT_TRUE(f.conn->lastError().contains("rejected"));
    // A rejected request goes straight from Connecting to Closed, without passing through
    // Connected.
    EXPECT_FALSE(f.states.contains(platform::StateConnected));

    // A proxy that cannot be reached.
    f.conn->connectTo(QStringLiteral("1.2.3.4"), 80);
    // The inner socket closing before any reply is reported with its own message.
    f.fake->setState(platform::StateClosed);
    EXPECT_EQ(f.conn->lastError(), "the SOCKS4 proxy could not be reached");
}

TEST(ProxyConnection, Socks4RefusesWhatItCannotCarry)
{
    Socks4Fixture f;
    // SOCKS4 cannot carry an IPv6 address, a port above 65535, or a user id containing a zero
    // byte. Each is refused before any socket is dialled.
    EXPECT_FAULT(f.conn->connectTo(QStringLiteral("::1"), 80), platform::FaultKind::InvalidArgument);
    EXPECT_FAULT(f.conn->connectTo(QStringLiteral("1.2.3.4"), 70000), platform::FaultKind::InvalidArgument);
    f.conn->setProxy({platform::ProxyType::Socks4, QStringLiteral("p"), QString(QChar(0)), {}, 1});
    EXPECT_FAULT(f.conn->connectTo(QStringLiteral("1.2.3.4"), 80), platform::FaultKind::InvalidArgument);
    EXPECT_EQ(f.fake->connectCalls, 0);

    // Other proxies are the inner connection's business.
    f.conn->setProxy({platform::ProxyType::Http, QStringLiteral("p"), QStringLiteral("u"), QStringLiteral("w"), 3128});
    EXPECT_EQ(f.fake->proxy().type, platform::ProxyType::Http);
    f.conn->connectTo(QStringLiteral("srv"), 80);
    EXPECT_EQ(f.fake->lastHost, "srv");
}

namespace {

struct TesterFixture
{
    testsupport::FakeRuntime fake;
    ProxyTester tester{fake.runtime()};

    // Type 2 is SOCKS5 and type 1 is SOCKS4 (see the tests below). The host may carry its own port
    // after a colon.
    qint32 start(qint32 type = 2, const QString &host = QStringLiteral("www.example.com"))
    {
        return tester.ZvTestProxyAsync(QStringLiteral("127.0.0.1"), 1080, QStringLiteral("alice"),
                                       QStringLiteral("pa55word"), host, 0, type);
    }
    qint32 poll(QString &text)
    {
        // A known text is set before each poll, so what the poll writes is visible.
        text = QStringLiteral("Test result string");
        return tester.ZvGetTestProxyResult(text);
    }
};

// No error or result text may reveal the user name or password given to the tester.
void expectNoCredentials(const QString &text)
{
    EXPECT_FALSE(text.contains("alice")) << text.toStdString();
    EXPECT_FALSE(text.contains("pa55word")) << text.toStdString();
}

} // namespace

TEST(ProxyTester, AConnectionThroughTheProxyMeansItWorks)
{
    TesterFixture f;
    // A return of 0 means the test was started.
    ASSERT_EQ(f.start(), 0);
    FakeConnection *c = f.fake.lastConnection();
    EXPECT_EQ(c->proxy().type, platform::ProxyType::Socks5);
    EXPECT_EQ(c->lastHost, "www.example.com");
    EXPECT_EQ(c->lastPort, ProxyTester::DefaultTestPort);
    QString text;
    // A poll returns -1 while the test is still pending, 0 when the connection through the proxy
    // succeeded, and 1 when it failed.
    EXPECT_EQ(f.poll(text), -1);
    c->setState(platform::StateConnected);
    EXPECT_EQ(f.poll(text), 0);
    // A successful test closes its connection once the result is known.
    EXPECT_EQ(c->state(), platform::StateClosed) << "the test connection is dropped";
}

TEST(ProxyTester, FailuresCarryAReasonWithoutTheCredentials)
{
    TesterFixture f;
    QString text;
    // Polling when no test is running reports a failure.
    EXPECT_EQ(f.poll(text), 1) << "no test started";

    // A port given with the host replaces ProxyTester::DefaultTestPort.
    ASSERT_EQ(f.start(2, QStringLiteral("127.0.0.1:8443")), 0);
    EXPECT_EQ(f.fake.lastConnection()->lastPort, 8443);
    f.fake.lastConnection()->setState(platform::StateClosed);
    EXPECT_EQ(f.poll(text), 1);
    EXPECT_EQ(text, "the proxy at 127.0.0.1:1080 could not open a connection to 127.0.0.1:8443");
    expectNoCredentials(text);

    // SOCKS4 adds the proxy's own reason.
    ASSERT_EQ(f.start(1, QStringLiteral("1.2.3.4:80")), 0);
    f.fake.lastConnection()->setState(platform::StateConnected);
    f.fake.lastConnection()->deliver(Rejected);
    EXPECT_EQ(f.poll(text), 1);
    EXPECT_TRUE(text.endsWith("could not reach the server")) << text.toStdString();

    // No answer within the time limit.
    ASSERT_EQ(f.start(), 0);
    // One millisecond before TimeoutMsecs the test is still pending. Exactly at the limit it
    // fails.
    f.fake.clock().advance(ProxyTester::TimeoutMsecs - 1);
    EXPECT_EQ(f.poll(text), -1);
    f.fake.clock().advance(1);
    EXPECT_EQ(f.poll(text), 1);
    EXPECT_TRUE(text.contains("no answer")) << text.toStdString();
    expectNoCredentials(text);

    // Closing a running test ends it.
    ASSERT_EQ(f.start(), 0);
    // Closing the tester ends the running test, which then reports a failure.
    f.tester.ZvClose(0);
    EXPECT_EQ(f.poll(text), 1);
}

TEST(ProxyTester, BadArgumentsRefuseToStart)
{
    TesterFixture f;
    struct Case
    {
        QString address;
        qint32 port;
        qint32 type;
        QString host;
    };
    // In order: an empty proxy address, port 0, a port above 65535, an unknown type 3, an empty
    // host, a non-numeric host port, and an IPv6 host with SOCKS4.
    const Case cases[] = {
        {"", 1080, 2, "h"}, {"p", 0, 2, "h"}, {"p", 70000, 2, "h"},
        {"p", 1080, 3, "h"}, {"p", 1080, 2, ""}, {"p", 1080, 2, "h:x"},
        {"p", 1080, 1, "::1"},
    };
    for (const Case &c : cases) {
        EXPECT_NE(f.tester.ZvTestProxyAsync(c.address, c.port, QStringLiteral("alice"), QStringLiteral("pa55word"),
                                            c.host, 0, c.type),
                  0)
            << c.address.toStdString() << " " << c.port << " " << c.host.toStdString();
        QString error;
        // Every refusal leaves an error text, which is also checked to be free of the credentials.
        f.tester.ZvGetLastError(error);
        EXPECT_FALSE(error.isEmpty());
        expectNoCredentials(error);
    }
}
