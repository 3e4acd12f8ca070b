#pragma once
// The connection the system runtime hands out: a DirectSocketConnection, or a
// QtSocketConnection while a proxy is set (QTcpSocket speaks HTTP and SOCKS5 proxies itself).
// As with QTcpSocket, a proxy set or cleared takes effect at the next connectTo; the
// connection in use until then stays as it is.

#include "platform/socket_connection.h"

#include <memory>

namespace platform {

class SystemSocketConnection final : public ISocketConnection
{
public:
    SystemSocketConnection();
    ~SystemSocketConnection() override;
    SystemSocketConnection(const SystemSocketConnection &) = delete;
    SystemSocketConnection &operator=(const SystemSocketConnection &) = delete;

    void connectTo(const QString &host, int port) override;
    int state() const override { return m_active->state(); }
    bool blocked() const override { return m_active->blocked(); }
    QString receive() override { return m_active->receive(); }
    void send(const QString &text) override { m_active->send(text); }
    int localPort() const override { return m_active->localPort(); }
    void close() override { m_active->close(); }
    QString peerAddress() const override { return m_active->peerAddress(); }
    // The proxy types that QtSocketConnection takes; its fault for the others.
    void setProxy(const ProxySettings &proxy) override;

private:
    void take(std::unique_ptr<ISocketConnection> next);

    std::unique_ptr<ISocketConnection> m_active;
    bool m_activeViaProxy = false;
    // The connection that takes over at the next connectTo, after a change of proxy.
    std::unique_ptr<ISocketConnection> m_next;
};

} // namespace platform
