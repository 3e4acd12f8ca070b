/*
 * Forwards every call to one owned connection, m_active, and re-raises its stateChanged and
 * received events as its own. A proxy change that needs the other kind of connection only builds
 * that connection into m_next. connectTo swaps it in, so setProxy never replaces the connection in
 * use.
 */
#include "platform/system_socket_connection.h"

#include "platform/direct_socket_connection.h"
#include "platform/qt_socket_connection.h"

namespace platform {

SystemSocketConnection::SystemSocketConnection()
{
    take(std::make_unique<DirectSocketConnection>());
}

SystemSocketConnection::~SystemSocketConnection()
{
    m_active->stateChanged.disconnectAll();
    m_active->received.disconnectAll();
}

// The old connection's events are cut before the move destroys it, so nothing it raises on the way
// out reaches this object's listeners.
void SystemSocketConnection::take(std::unique_ptr<ISocketConnection> next)
{
    if (m_active) {
        m_active->stateChanged.disconnectAll();
        m_active->received.disconnectAll();
    }
    m_active = std::move(next);
    m_active->stateChanged.connect([this] { stateChanged.raise(); });
    m_active->received.connect([this] { received.raise(); });
}

void SystemSocketConnection::setProxy(const ProxySettings &proxy)
{
    const bool viaProxy = proxy.type != ProxyType::None;
    // The kind already active: any pending switch is dropped, so setting a proxy and clearing it
    // again before connectTo keeps the active connection.
    if (viaProxy == m_activeViaProxy) {
        m_next.reset();
        m_active->setProxy(proxy);
        return;
    }
    std::unique_ptr<ISocketConnection> next;
    if (viaProxy)
        next = std::make_unique<QtSocketConnection>();
    else
        next = std::make_unique<DirectSocketConnection>();
    next->setProxy(proxy); // a proxy it cannot take changes nothing
    m_next = std::move(next);
}

void SystemSocketConnection::connectTo(const QString &host, int port)
{
    if (m_next) {
        // m_next is only ever built as the other kind from the active one, so toggling keeps
        // m_activeViaProxy matching the new connection.
        m_activeViaProxy = !m_activeViaProxy;
        take(std::move(m_next));
    }
    m_active->connectTo(host, port);
}

} // namespace platform
