/*
 * Implements ProxyTester. ZvTestProxyAsync checks its arguments and returns a refusal code without
 * starting a test; otherwise it opens a ProxyConnection to the test host through the proxy and
 * returns 0. onState settles the outcome when the connection reports connected or closed.
 * ZvGetTestProxyResult reports that outcome and applies the timeout only when it is polled.
 * ZvClose and every new test drop the previous connection, and a test still running is marked
 * failed.
 */
#include "trading/infrastructure/proxy_tester.h"

#include "platform/fault.h"

namespace kestro {

namespace {

// Codes returned by ZvTestProxyAsync when a test cannot start; 0 means it started.
enum RefusalCode : qint32 {
    NoProxyAddress = 1,
    BadProxyPort = 2,
    UnknownProxyType = 3,
    BadTestHost = 4,
    ConnectFailed = 5,
};

// Any other type value maps to None, which ZvTestProxyAsync refuses with UnknownProxyType.
platform::ProxyType proxyTypeOf(qint32 type)
{
    switch (type) {
    case 0: return platform::ProxyType::Http;
    case 1: return platform::ProxyType::Socks4;
    case 2: return platform::ProxyType::Socks5;
    default: return platform::ProxyType::None;
    }
}

} // namespace

ProxyTester::ProxyTester(platform::Runtime runtime) : m_runtime(std::move(runtime)) {}

ProxyTester::~ProxyTester()
{
    // Detaches the state handler before the connection goes, so it never calls back into a
    // destroyed tester.
    ZvClose(0);
}

qint32 ProxyTester::ZvTestProxyAsync(const QString &ProxyAddress, qint32 ProxyPort, const QString &UserName,
                                     const QString &Password, const QString &TestHost, qint32 /*Reserved*/,
                                     qint32 ProxyType)
{
    ZvClose(0);
    if (ProxyAddress.trimmed().isEmpty())
        return refuse(NoProxyAddress, QStringLiteral("no proxy address was given"));
    if (ProxyPort < 1 || ProxyPort > 65535)
        return refuse(BadProxyPort, QStringLiteral("the proxy port %1 is out of range").arg(ProxyPort));
    const platform::ProxyType type = proxyTypeOf(ProxyType);
    if (type == platform::ProxyType::None)
        return refuse(UnknownProxyType, QStringLiteral("unknown proxy type %1").arg(ProxyType));

    QString host = TestHost.trimmed();
    int port = DefaultTestPort;
    const qsizetype colon = host.lastIndexOf(u':');
    // Only a single colon past the first character splits off a port: "example.org:8080" gives
    // port 8080, "example.org" keeps 443, and "::1" stays whole with 443. A port that does not
    // parse becomes -1 and is refused below.
    if (colon > 0 && host.indexOf(u':') == colon) { // "name:port"; an IPv6 address has no port here
        bool ok = false;
        port = host.mid(colon + 1).toInt(&ok);
        host.truncate(colon);
        if (!ok)
            port = -1;
    }
    if (host.isEmpty() || port < 1 || port > 65535)
        return refuse(BadTestHost, QStringLiteral("the test host is not a host name with an optional port"));

    m_proxyText = ProxyAddress.trimmed() + u':' + QString::number(ProxyPort);
    m_targetText = host + u':' + QString::number(port);
    m_outcome = Outcome::Running;
    m_reason.clear();
    m_connection = std::make_unique<ProxyConnection>(m_runtime.createConnection());
    // The handler is attached before connectTo, since the connection can change state during that
    // call.
    m_connection->stateChanged.connect([this] { onState(); });
    try {
        m_connection->setProxy({type, ProxyAddress.trimmed(), UserName, Password, ProxyPort});
        m_connection->connectTo(host, port);
    } catch (const platform::Fault &fault) {
        // Closing first marks the test failed; the caller still gets ConnectFailed, with the
        // fault's text as the last error.
        ZvClose(0);
        // Our own faults name neither the user nor the password.
        return refuse(ConnectFailed, fault.message());
    }
    m_startedAt = m_runtime.clock->now();
    return 0;
}

qint32 ProxyTester::ZvGetTestProxyResult(QString &Result)
{
    if (m_outcome == Outcome::Running && !m_connection) {
        Result = QStringLiteral("no proxy test has been started");
        return 1;
    }
    // No timer runs: a silent proxy is judged failed only when a poll comes at least 30000 ms
    // after the start.
    if (m_outcome == Outcome::Running && m_startedAt.msecsTo(m_runtime.clock->now()) >= TimeoutMsecs)
        finish(Outcome::Fails, QStringLiteral("the proxy at %1 gave no answer within %2 seconds")
                                   .arg(m_proxyText).arg(TimeoutMsecs / 1000));
    switch (m_outcome) {
    case Outcome::Running: return -1;
    case Outcome::Works: return 0;
    case Outcome::Fails: break;
    }
    Result = m_reason;
    return 1;
}

void ProxyTester::ZvClose(qint32 /*Handle*/)
{
    if (!m_connection)
        return;
    // Detached before close, so the state change of the close does not reach onState.
    m_connection->stateChanged.disconnectAll();
    m_connection->close();
    m_connection.reset();
    if (m_outcome == Outcome::Running) {
        m_outcome = Outcome::Fails;
        m_reason = QStringLiteral("the proxy test was closed");
    }
}

qint32 ProxyTester::refuse(qint32 code, const QString &why)
{
    m_lastError = why;
    return code;
}

void ProxyTester::onState()
{
    if (m_outcome != Outcome::Running)
        return;
    // Through SOCKS4 the connection reports connected only after the proxy's grant, so connected
    // here means the proxy works.
    const int state = m_connection->state();
    if (state == platform::StateConnected) {
        finish(Outcome::Works, {});
    } else if (state == platform::StateClosed) {
        QString why = QStringLiteral("the proxy at %1 could not open a connection to %2").arg(m_proxyText, m_targetText);
        if (!m_connection->lastError().isEmpty())
            why += QStringLiteral(": ") + m_connection->lastError();
        finish(Outcome::Fails, why);
    }
}

void ProxyTester::finish(Outcome outcome, const QString &why)
{
    // The outcome is set before close, so any state change the close raises finds onState no
    // longer running.
    m_outcome = outcome;
    m_reason = why;
    if (outcome == Outcome::Fails)
        m_lastError = why;
    // The connection has served its purpose; it is dropped with the next test or ZvClose.
    m_connection->close();
}

} // namespace kestro
