/*
 * Implements ProxyConnection as a wrapper whose phase decides what the owner sees. Without SOCKS4,
 * connectTo passes straight to the inner connection (Direct). With SOCKS4 it connects the inner
 * connection to the proxy (ReachingProxy); the state handler then sends the CONNECT request
 * (AwaitingGrant), and the receive handler gathers the reply, moving to Open or Refused. Until
 * Open, state() hides the inner state, send faults and receive returns nothing, and a close of the
 * inner connection drops the phase back to Direct.
 */
#include "trading/infrastructure/proxy_connection.h"

#include "platform/fault.h"

#include <QHostAddress>

namespace kestro {

namespace {

// Request and reply values: version 4 and command CONNECT go out, and an 8-byte reply whose second
// byte is 0x5A grants the request.
constexpr char Socks4Version = 4;
constexpr char Socks4Connect = 1;
constexpr int Socks4ReplySize = 8;
constexpr unsigned char Socks4Granted = 0x5A;

QString replyReason(unsigned char code)
{
    switch (code) {
    case 0x5B: return QStringLiteral("the SOCKS4 proxy rejected the request or could not reach the server");
    case 0x5C: return QStringLiteral("the SOCKS4 proxy could not reach an identification service on this machine");
    case 0x5D: return QStringLiteral("the SOCKS4 proxy refused the user id");
    default: return QStringLiteral("the SOCKS4 proxy sent an unknown reply (code %1)").arg(code);
    }
}

platform::Fault invalid(const QString &why)
{
    return platform::Fault(platform::FaultKind::InvalidArgument, why);
}

} // namespace

ProxyConnection::ProxyConnection(std::unique_ptr<platform::ISocketConnection> inner) : m_inner(std::move(inner))
{
    // The handlers capture this; the destructor detaches them before the inner connection, a
    // member, is destroyed.
    m_inner->stateChanged.connect([this] { onInnerState(); });
    m_inner->received.connect([this] { onInnerReceived(); });
}

ProxyConnection::~ProxyConnection()
{
    m_inner->stateChanged.disconnectAll();
    m_inner->received.disconnectAll();
}

void ProxyConnection::setProxy(const platform::ProxySettings &proxy)
{
    m_proxy = proxy;
    // SOCKS4 is spoken here, over a plain connection to the proxy.
    m_inner->setProxy(viaSocks4() ? platform::ProxySettings{} : proxy);
}

void ProxyConnection::connectTo(const QString &host, int port)
{
    if (port < 0 || port > 65535)
        throw invalid(QStringLiteral("port %1 is out of range").arg(port));
    m_reply.clear();
    m_pending.clear();
    m_lastError.clear();
    if (!viaSocks4()) {
        m_phase = Phase::Direct;
        m_inner->connectTo(host, port);
        return;
    }
    // A null QHostAddress means the host is a name for the proxy to resolve; apart from names,
    // only IPv4 literals pass.
    const QHostAddress address(host);
    if (!address.isNull() && address.protocol() != QAbstractSocket::IPv4Protocol)
        throw invalid(QStringLiteral("a SOCKS4 proxy reaches IPv4 addresses and host names only"));
    // The user id and the host name each end with a zero byte in the request, so an embedded zero
    // would cut them short.
    if (m_proxy.user.contains(QChar(0)) || host.contains(QChar(0)) || host.isEmpty())
        throw invalid(QStringLiteral("the SOCKS4 user id and the host name must be non-empty text without zero characters"));
    m_targetHost = host;
    m_targetPort = port;
    m_phase = Phase::ReachingProxy;
    m_inner->connectTo(m_proxy.host, m_proxy.port);
}

int ProxyConnection::state() const
{
    const int inner = m_inner->state();
    switch (m_phase) {
    case Phase::Direct:
    case Phase::Open: return inner;
    case Phase::ReachingProxy:
    // While the exchange runs the owner sees connecting, and after a refusal closing, until the
    // inner connection has actually closed.
    case Phase::AwaitingGrant: return inner == platform::StateClosed ? inner : int(platform::StateConnecting);
    case Phase::Refused: return inner == platform::StateClosed ? inner : int(platform::StateClosing);
    }
    return inner;
}

bool ProxyConnection::blocked() const
{
    if (m_phase == Phase::ReachingProxy || m_phase == Phase::AwaitingGrant || m_phase == Phase::Refused)
        return m_inner->state() != platform::StateClosed;
    return m_inner->blocked();
}

QString ProxyConnection::receive()
{
    if (m_phase == Phase::Direct)
        return m_inner->receive();
    if (m_phase != Phase::Open)
        return {};
    // Data that arrived together with the proxy's reply comes first, then whatever the inner
    // connection holds.
    return std::exchange(m_pending, QString()) + m_inner->receive();
}

void ProxyConnection::send(const QString &text)
{
    if (m_phase != Phase::Direct && m_phase != Phase::Open)
        throw platform::Fault(platform::FaultKind::Network, QStringLiteral("the proxy has not opened the connection yet"));
    m_inner->send(text);
}

void ProxyConnection::close()
{
    m_inner->close();
}

void ProxyConnection::onInnerState()
{
    const int inner = m_inner->state();
    if (m_phase == Phase::ReachingProxy && inner == platform::StateConnected) {
        m_phase = Phase::AwaitingGrant;
        // The request goes out as Latin-1, so each character carries one byte.
        m_inner->send(QString::fromLatin1(connectRequest()));
        return; // still connecting, as far as the owner can tell
    }
    if (inner == platform::StateClosed) {
        if (m_phase == Phase::ReachingProxy)
            m_lastError = QStringLiteral("the SOCKS4 proxy could not be reached");
        else if (m_phase == Phase::AwaitingGrant)
            m_lastError = QStringLiteral("the SOCKS4 proxy closed the connection without an answer");
        // Returning to Direct lets state() pass the inner state through; lastError keeps the
        // reason until the next connectTo.
        if (m_phase != Phase::Direct)
            m_phase = Phase::Direct;
    }
    stateChanged.raise();
}

void ProxyConnection::onInnerReceived()
{
    if (m_phase == Phase::AwaitingGrant) {
        takeReply();
        return;
    }
    if (m_phase == Phase::Direct || m_phase == Phase::Open)
        received.raise();
    else
        m_inner->receive(); // after a refusal: nothing more is read
}

void ProxyConnection::takeReply()
{
    m_reply += m_inner->receive();
    // The reply may arrive in pieces; it is judged only once eight characters have been gathered.
    if (m_reply.size() < Socks4ReplySize)
        return;
    const unsigned char code = uchar(m_reply.at(1).toLatin1());
    if (code != Socks4Granted) {
        m_phase = Phase::Refused;
        m_lastError = replyReason(code);
        m_reply.clear();
        m_inner->close();
        return;
    }
    // Anything beyond the eight reply characters already comes from the server and is kept for
    // receive.
    m_pending = m_reply.mid(Socks4ReplySize);
    m_reply.clear();
    m_phase = Phase::Open;
    // A stateChanged listener may destroy this object; the weak pointer then expires with m_life,
    // and the check short-circuits before m_pending is read.
    const std::weak_ptr<char> alive = m_life;
    stateChanged.raise();
    if (!alive.expired() && !m_pending.isEmpty())
        received.raise();
}

QByteArray ProxyConnection::connectRequest() const
{
    QByteArray request;
    request.append(Socks4Version).append(Socks4Connect);
    // The port goes in network order: 443 gives the bytes 0x01 and 0xBB. The IPv4 address follows
    // the same way, most significant byte first.
    request.append(char((m_targetPort >> 8) & 0xFF)).append(char(m_targetPort & 0xFF));
    const QHostAddress address(m_targetHost);
    const bool byName = address.isNull();
    // A name goes after the user id, with the address 0.0.0.1 standing for "resolve it".
    const quint32 ip = byName ? 1u : address.toIPv4Address();
    for (int shift = 24; shift >= 0; shift -= 8)
        request.append(char((ip >> shift) & 0xFF));
    request.append(m_proxy.user.toLatin1()).append('\0');
    if (byName)
        request.append(m_targetHost.toLatin1()).append('\0');
    return request;
}

} // namespace kestro
