#pragma once
// Socket connection component for tests: records what is sent and lets the test deliver
// received text and state changes.

#include "platform/socket_connection.h"

#include <QStringList>

namespace testsupport {

class FakeConnection : public platform::ISocketConnection
{
public:
    void connectTo(const QString &host, int port) override;
    int state() const override { return m_state; }
    bool blocked() const override { return m_blocked; }
    QString receive() override;
    void send(const QString &text) override;
    int localPort() const override { return m_state == platform::StateConnected ? m_localPort : 0; }
    void close() override;
    QString peerAddress() const override { return m_peer; }
    void setProxy(const platform::ProxySettings &proxy) override { m_proxy = proxy; }

    // --- test controls ---
    // Moves to a state and raises stateChanged.
    void setState(int state);
    // Moves to a state only: its stateChanged is still on its way (the owner's thread busy
    // elsewhere).
    void changeState(int state) { m_state = state; }
    // Adds text to the receive buffer and raises received.
    void deliver(const QString &text);
    // Adds text to the receive buffer only: its received event is still on its way (the
    // owner's thread busy elsewhere).
    void arrive(const QString &text) { m_pending += text; }
    void setBlocked(bool blocked) { m_blocked = blocked; }
    // When set, connectTo moves straight to the connected state.
    void setAutoConnect(bool on) { m_autoConnect = on; }
    // When set, send throws a Fault (as a dead socket would).
    void setFailSends(bool on) { m_failSends = on; }

    QStringList sent;
    QString lastHost;
    int lastPort = 0;
    int connectCalls = 0;
    int closeCalls = 0;
    platform::ProxySettings proxy() const { return m_proxy; }

private:
    int m_state = platform::StateClosed;
    bool m_blocked = false;
    bool m_autoConnect = false;
    bool m_failSends = false;
    int m_localPort = 50123;
    QString m_peer = QStringLiteral("127.0.0.1");
    QString m_pending;
    platform::ProxySettings m_proxy;
};

} // namespace testsupport
