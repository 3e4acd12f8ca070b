/*
 * Adapts a QTcpSocket to the connection interface. Text goes out and comes in as Latin-1 bytes,
 * socket signals become the received and stateChanged events, and Qt's socket states fold into
 * four State codes. Each instance owns its socket and a context QObject that owns every signal
 * connection, so destroying the context first cuts off deliveries. Both constructors turn the
 * proxy off; setProxy can choose HTTP or SOCKS5 before connectTo.
 */
#include "platform/qt_socket_connection.h"

#include "platform/fault.h"

#include <QNetworkProxy>

namespace platform {

// An outgoing connection starts from a fresh, unconnected socket.
QtSocketConnection::QtSocketConnection() : QtSocketConnection(std::make_unique<QTcpSocket>()) {}

// Takes ownership of a socket, for instance one already connected by a listener.
QtSocketConnection::QtSocketConnection(std::unique_ptr<QTcpSocket> accepted)
    : m_socket(std::move(accepted)), m_context(std::make_unique<QObject>())
{
    // An explicit NoProxy keeps Qt's application-wide default proxy from applying.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    wire();
}

QtSocketConnection::~QtSocketConnection()
{
    // Queued lambdas capture this; deleting their context drops any still pending, so none runs
    // after destruction.
    m_context.reset(); // drops queued deliveries before the socket goes
    if (m_socket) {
        // With its connections removed, the signals that abort emits reach no handler.
        m_socket->disconnect();
        m_socket->abort();
    }
}

void QtSocketConnection::wire()
{
    // Requests are small and each waits for an answer: sent at once, not held back until the
    // peer acknowledges the last one (which it may delay). Qt takes the option once the socket
    // is connected, so an accepted socket takes it now and an outgoing one when it connects.
    const auto sendAtOnce = [socket = m_socket.get()] { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); };
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        sendAtOnce();
    QObject::connect(m_socket.get(), &QTcpSocket::connected, m_context.get(), sendAtOnce);
    // Queued, so received is raised later from the event loop, not inside the socket's own signal
    // emission.
    QObject::connect(m_socket.get(), &QTcpSocket::readyRead, m_context.get(),
                     [this] { received.raise(); }, Qt::QueuedConnection);
    QObject::connect(m_socket.get(), &QTcpSocket::stateChanged, m_context.get(),
                     [this](QAbstractSocket::SocketState) { stateChanged.raise(); }, Qt::QueuedConnection);
    // An error also raises stateChanged; listeners learn of it by reading state() again.
    QObject::connect(m_socket.get(), &QTcpSocket::errorOccurred, m_context.get(),
                     [this](QAbstractSocket::SocketError) { stateChanged.raise(); }, Qt::QueuedConnection);
}

void QtSocketConnection::connectTo(const QString &host, int port)
{
    // Checked before the quint16 cast, which would otherwise wrap a value such as 65536 to 0.
    if (port < 0 || port > 65535)
        throw Fault(FaultKind::InvalidArgument, QStringLiteral("port %1 is out of range").arg(port));
    // Drops any earlier connection or attempt, so the new connect starts from the unconnected
    // state.
    m_socket->abort();
    m_socket->connectToHost(host, quint16(port));
}

int QtSocketConnection::state() const
{
    switch (m_socket->state()) {
    case QAbstractSocket::ConnectedState: return StateConnected;
    case QAbstractSocket::UnconnectedState: return StateClosed;
    case QAbstractSocket::ClosingState: return StateClosing;
    // Host lookup, connecting, bound and listening all report as connecting.
    default: return StateConnecting;
    }
}

bool QtSocketConnection::blocked() const
{
    const auto s = m_socket->state();
    // True only in the transitional states, where the socket is neither connected nor idle.
    return s == QAbstractSocket::HostLookupState || s == QAbstractSocket::ConnectingState
        || s == QAbstractSocket::ClosingState;
}

QString QtSocketConnection::receive()
{
    // Returns whatever is buffered, which may be empty or a partial message; each byte becomes one
    // character.
    return QString::fromLatin1(m_socket->readAll());
}

void QtSocketConnection::send(const QString &text)
{
    m_socket->write(text.toLatin1());
}

int QtSocketConnection::localPort() const
{
    // 0 whenever not connected, rather than a port left from an earlier connection.
    return m_socket->state() == QAbstractSocket::ConnectedState ? m_socket->localPort() : 0;
}

void QtSocketConnection::close()
{
    m_socket->disconnectFromHost();
}

QString QtSocketConnection::peerAddress() const
{
    return m_socket->peerAddress().toString();
}

void QtSocketConnection::setProxy(const ProxySettings &proxy)
{
    QNetworkProxy::ProxyType type = QNetworkProxy::NoProxy;
    switch (proxy.type) {
    case ProxyType::Http: type = QNetworkProxy::HttpProxy; break;
    case ProxyType::Socks5: type = QNetworkProxy::Socks5Proxy; break;
    case ProxyType::None: break;
    // QNetworkProxy has no SOCKS4 type, so this case is refused with a Fault.
    case ProxyType::Socks4:
        throw Fault(FaultKind::InvalidArgument,
                    QStringLiteral("SOCKS4 is not handled by this connection; use a SOCKS4 tunnel"));
    }
    // None sets NoProxy again instead of the default, so the application-wide proxy still stays
    // out.
    if (type == QNetworkProxy::NoProxy)
        m_socket->setProxy(QNetworkProxy::NoProxy);
    else
        m_socket->setProxy(QNetworkProxy(type, proxy.host, quint16(proxy.port), proxy.user, proxy.password));
}

} // namespace platform
