#pragma once
// A socket connection that can reach its server through a SOCKS4 proxy. HTTP and SOCKS5 proxies
// are handed to the inner connection, which speaks them itself; for SOCKS4 this class connects
// the inner connection to the proxy, sends the CONNECT request and reports the connected state
// only once the proxy has granted it. A host name the caller gives is passed on for the proxy
// to resolve (the SOCKS4A form); an IPv4 address goes in the plain request. The user name is
// the SOCKS4 user id; SOCKS4 has no password.

#include "platform/socket_connection.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace kestro {

class ProxyConnection final : public platform::ISocketConnection
{
public:
    explicit ProxyConnection(std::unique_ptr<platform::ISocketConnection> inner);
    ~ProxyConnection() override;

    // An InvalidArgument fault for a port outside 0 to 65535, an IPv6 address through SOCKS4,
    // or a SOCKS4 user id or host name holding a zero character.
    void connectTo(const QString &host, int port) override;
    int state() const override;
    bool blocked() const override;
    QString receive() override;
    // A Network fault while the SOCKS4 exchange is still running.
    void send(const QString &text) override;
    int localPort() const override { return m_inner->localPort(); }
    void close() override;
    // Through a proxy this is the proxy's address.
    QString peerAddress() const override { return m_inner->peerAddress(); }
    void setProxy(const platform::ProxySettings &proxy) override;

    // Why the last SOCKS4 exchange failed; empty when it did not. Never holds the credentials.
    QString lastError() const { return m_lastError; }

private:
    enum class Phase { Direct, ReachingProxy, AwaitingGrant, Open, Refused };

    bool viaSocks4() const { return m_proxy.type == platform::ProxyType::Socks4; }
    void onInnerState();
    void onInnerReceived();
    void takeReply();
    QByteArray connectRequest() const;

    std::unique_ptr<platform::ISocketConnection> m_inner;
    platform::ProxySettings m_proxy;
    Phase m_phase = Phase::Direct;
    QString m_targetHost;
    int m_targetPort = 0;
    QString m_reply;   // reply bytes of the proxy received so far
    QString m_pending; // data that followed the reply, not yet read
    QString m_lastError;
    // Lets a handler's caller notice that a listener destroyed this object.
    std::shared_ptr<char> m_life = std::make_shared<char>();
};

} // namespace kestro
