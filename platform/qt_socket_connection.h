#pragma once
// Socket connection component over QTcpSocket. Receive and state events are delivered queued,
// so a loss noticed during a call (a send, a close) is reported after that call returns;
// the handler reads the live state.

#include "platform/socket_connection.h"

#include <QPointer>
#include <QTcpSocket>
#include <memory>

namespace platform {

class QtSocketConnection final : public ISocketConnection
{
public:
    QtSocketConnection();
    // Adopts a socket that a server accepted.
    explicit QtSocketConnection(std::unique_ptr<QTcpSocket> accepted);
    ~QtSocketConnection() override;

    void connectTo(const QString &host, int port) override;
    int state() const override;
    bool blocked() const override;
    QString receive() override;
    void send(const QString &text) override;
    int localPort() const override;
    void close() override;
    QString peerAddress() const override;
    void setProxy(const ProxySettings &proxy) override;

private:
    void wire();
    std::unique_ptr<QTcpSocket> m_socket;
    std::unique_ptr<QObject> m_context; // receiver of the queued signal connections
};

} // namespace platform
