#pragma once
// Socket connection component: one TCP connection whose receive and state events arrive on the
// owning thread's event loop. Text on the wire is Latin-1, one byte a character.

#include "platform/event.h"

#include <QString>
#include <QVariant>

namespace platform {

// Values of state(): 2 connected, 0 closed; everything else is a transition.
enum ConnectionState : int {
    StateClosed = 0,
    StateConnecting = 1,
    StateConnected = 2,
    StateClosing = 3,
};

enum class ProxyType { None = 0, Http = 1, Socks4 = 2, Socks5 = 3 };

struct ProxySettings
{
    ProxyType type = ProxyType::None;
    QString host;
    QString user;
    QString password;
    int port = 0;
};

class ISocketConnection
{
public:
    virtual ~ISocketConnection() = default;

    // Starts connecting and returns; the outcome arrives as stateChanged events.
    virtual void connectTo(const QString &host, int port) = 0;
    virtual int state() const = 0;
    // True while a connect or close is still in hand; callers wait for false before sending.
    virtual bool blocked() const = 0;
    // Everything received and not yet read.
    virtual QString receive() = 0;
    virtual void send(const QString &text) = 0;
    virtual int localPort() const = 0;
    // The closed state is reported by a later stateChanged event.
    virtual void close() = 0;
    virtual QString peerAddress() const = 0;
    virtual void setProxy(const ProxySettings &proxy) = 0;

    // Free slot for the owner (server side keeps the session's object here).
    QVariant tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }

    Event<> received;
    Event<> stateChanged;

private:
    QVariant m_tag;
};

} // namespace platform
