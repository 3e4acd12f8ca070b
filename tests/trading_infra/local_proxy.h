#pragma once
// Real proxies for tests: tinyproxy (HTTP) or dante (SOCKS4 and SOCKS5) started on loopback
// with a temporary configuration, and a loopback echo server to reach through them.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace proxytest {

class LocalProxy
{
public:
    enum class Kind { Http, Socks };

    // Empty text when started; otherwise why not (for a skip message).
    QString start(Kind kind, const QString &user = {}, const QString &password = {});
    ~LocalProxy();

    quint16 port() const { return m_port; }
    // What the proxy has written to its log so far.
    QString log() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
};

// Accepts connections and sends back whatever it receives.
class EchoServer
{
public:
    EchoServer();
    quint16 port() const { return m_server.serverPort(); }
    int accepted = 0;

private:
    QTcpServer m_server;
};

} // namespace proxytest
