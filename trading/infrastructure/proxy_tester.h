#pragma once
// Proxy testing for the trading library's TCP client: does a proxy open a connection to a test
// host? IProxyTester is what the client relies on; ProxyTester is our implementation, which
// tries the connection through the proxy on the caller's event loop.

#include "trading/infrastructure/proxy_connection.h"

#include "platform/runtime.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace kestro {

class IProxyTester
{
public:
    virtual ~IProxyTester() = default;
    // Starts a test of the proxy (ProxyType 0 HTTP, 1 SOCKS4, 2 SOCKS5) against the test host
    // ("name" or "name:port"); Reserved is 0. 0 when the test has started; any other value when it
    // could not start, with the reason kept for ZvGetLastError.
    virtual qint32 ZvTestProxyAsync(const QString &ProxyAddress, qint32 ProxyPort, const QString &UserName,
                                    const QString &Password, const QString &TestHost, qint32 Reserved,
                                    qint32 ProxyType) = 0;
    // -1 while the test runs, 0 when the proxy works, any other value when it does not, with the
    // reason written into Result.
    virtual qint32 ZvGetTestProxyResult(QString &Result) = 0;
    // The text of the last error.
    virtual void ZvGetLastError(QString &Error) = 0;
    // Ends the running test, if any, and drops its connection.
    virtual void ZvClose(qint32 Handle) = 0;
};

class ProxyTester final : public IProxyTester
{
public:
    // A test that has no answer after this long counts as failed.
    static constexpr qint64 TimeoutMsecs = 30000;
    static constexpr int DefaultTestPort = 443;

    explicit ProxyTester(platform::Runtime runtime);
    ~ProxyTester() override;

    qint32 ZvTestProxyAsync(const QString &ProxyAddress, qint32 ProxyPort, const QString &UserName,
                            const QString &Password, const QString &TestHost, qint32 Reserved,
                            qint32 ProxyType) override;
    qint32 ZvGetTestProxyResult(QString &Result) override;
    void ZvGetLastError(QString &Error) override { Error = m_lastError; }
    void ZvClose(qint32 Handle) override;

private:
    enum class Outcome { Running, Works, Fails };
    qint32 refuse(qint32 code, const QString &why);
    void onState();
    void finish(Outcome outcome, const QString &why);

    platform::Runtime m_runtime;
    std::unique_ptr<ProxyConnection> m_connection;
    Outcome m_outcome = Outcome::Running;
    QString m_reason;
    QString m_lastError;
    QString m_proxyText; // "host:port" of the proxy under test, for messages
    QString m_targetText;
    QDateTime m_startedAt;
};

} // namespace kestro
