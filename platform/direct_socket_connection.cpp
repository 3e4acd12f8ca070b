/*
 * Runs one TCP connection over a non-blocking socket whose readiness the shared SocketHub reports
 * through socketReady, socketRead, pendingWrite and written. connectTo parses the host as a
 * literal address or looks it up without blocking, and connectNext tries the addresses in order
 * until one starts; SO_ERROR then decides whether it connected or the next address is tried.
 * Outgoing bytes sit in m_out, with m_outSent marking how far the kernel took them, and are sent
 * directly, batched by the hub, or later under EPOLLOUT. State changes are reported through
 * stateChanged, either at once or by a notice posted to m_context. Each drop increments m_attempt,
 * and m_life expires with the object, so a callback that outlives its connection can tell and
 * stops.
 */
#include "platform/direct_socket_connection.h"

#include "platform/fault.h"

#include <QHostInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Fills `out` with the IPv4 or IPv6 form of the address and its length; false for any other
// protocol, which connectNext skips.
bool toSocketAddress(const QHostAddress &address, quint16 port, sockaddr_storage &out, socklen_t &length)
{
    out = {};
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto &v4 = reinterpret_cast<sockaddr_in &>(out);
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        // toIPv4Address gives host byte order, so it is converted like the port.
        v4.sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof(sockaddr_in);
        return true;
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto &v6 = reinterpret_cast<sockaddr_in6 &>(out);
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&v6.sin6_addr, bytes.c, sizeof(bytes.c));
        // A link-local address names its interface by number or by name.
        const QString scope = address.scopeId();
        bool numbered = false;
        // A scope such as "3" is taken as the index; a name is resolved by if_nametoindex; an
        // empty scope leaves 0.
        v6.sin6_scope_id = scope.toUInt(&numbered);
        if (!numbered && !scope.isEmpty())
            v6.sin6_scope_id = if_nametoindex(scope.toLatin1().constData());
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

// The port the kernel bound this end to; 0 when getsockname fails or the family is neither IPv4
// nor IPv6.
int localPortOf(int fd)
{
    sockaddr_storage local{};
    socklen_t length = sizeof(local);
    if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        return 0;
    if (local.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(local).sin_port);
    if (local.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(local).sin6_port);
    return 0;
}

// Requests are small and each waits for an answer: sent at once, not held back until the peer
// acknowledges the last one (which it may delay).
void sendWithoutDelay(int fd)
{
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

} // namespace

DirectSocketConnection::DirectSocketConnection(std::shared_ptr<SocketHub> hub) : m_hub(std::move(hub)) {}

DirectSocketConnection::~DirectSocketConnection()
{
    m_context.reset(); // drops posted notices and lookups before the socket goes
    drop();
}

void DirectSocketConnection::connectTo(const QString &host, int port)
{
    // Checked before drop(), so a bad port leaves the current connection untouched.
    if (port < 0 || port > 65535)
        throw Fault(FaultKind::InvalidArgument, QStringLiteral("port %1 is out of range").arg(port));
    drop();
    m_state = StateConnecting;
    m_port = quint16(port);
    m_addresses.clear();
    m_nextAddress = 0;
    const QHostAddress literal(host);
    if (!literal.isNull()) {
        m_addresses.append(literal);
        // A literal that cannot even start a connect ends as closed, reported by the notice below.
        if (!connectNext())
            m_state = StateClosed;
    } else {
        const std::weak_ptr<char> alive = m_life;
        // The captured attempt makes a lookup answer void once a later connectTo, close or drop
        // has incremented m_attempt.
        QHostInfo::lookupHost(host, m_context.get(), [this, alive, attempt = m_attempt](const QHostInfo &info) {
            if (!alive.expired() && attempt == m_attempt)
                onLookup(info);
        });
    }
    // Reports connecting, closed, or connected when the connect completed at once, after this call
    // returns.
    noticeLater();
}

bool DirectSocketConnection::adoptConnected(int fd)
{
    drop();
    m_state = StateClosed;
    m_addresses.clear();
    m_nextAddress = 0;
    sockaddr_storage peer{};
    socklen_t length = sizeof(peer);
    const int flags = fcntl(fd, F_GETFL);
    // Non-blocking is required by the hub's reads and writes; getpeername fails unless the socket
    // really has a peer.
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0 || fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 ||
        getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0) {
        ::close(fd);
        return false;
    }
    sendWithoutDelay(fd);
    m_fd = fd;
    // A key of 0 means the hub refused to watch the descriptor.
    m_key = m_hub->add(fd, EPOLLIN, this);
    if (m_key == 0) {
        ::close(std::exchange(m_fd, -1));
        return false;
    }
    m_watched = EPOLLIN;
    m_peer = QHostAddress(reinterpret_cast<const sockaddr *>(&peer));
    m_localPort = localPortOf(fd);
    m_state = StateConnected;
    return true;
}

void DirectSocketConnection::onLookup(const QHostInfo &info)
{
    // A failed lookup leaves no addresses, so connectNext fails and the close is reported at once,
    // as this runs from the event loop.
    m_addresses = info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>();
    m_nextAddress = 0;
    if (!connectNext())
        endNow();
}

bool DirectSocketConnection::connectNext()
{
    while (m_nextAddress < m_addresses.size()) {
        // Advanced before trying, so a retry from socketReady continues with the following
        // address.
        const QHostAddress &address = m_addresses.at(m_nextAddress++);
        sockaddr_storage target;
        socklen_t length = 0;
        if (!toSocketAddress(address, m_port, target, length))
            continue;
        const int fd = ::socket(target.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        sendWithoutDelay(fd);
        const int result = ::connect(fd, reinterpret_cast<const sockaddr *>(&target), length);
        // EINPROGRESS and EINTR both mean the connect goes on in the background; EPOLLOUT signals
        // when it ends.
        if (result != 0 && errno != EINPROGRESS && errno != EINTR) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_peer = address;
        m_watched = result == 0 ? EPOLLIN : EPOLLOUT;
        m_key = m_hub->add(fd, m_watched, this);
        if (m_key == 0) {
            ::close(fd);
            m_fd = -1;
            continue;
        }
        // A connect that completed at once, as can happen on loopback.
        if (result == 0)
            onConnected();
        return true;
    }
    return false;
}

void DirectSocketConnection::onConnected()
{
    m_state = StateConnected;
    m_localPort = localPortOf(m_fd);
    // Text sent while connecting.
    if (m_outSent < m_out.size() && !flushWrites()) {
        drop();
        m_state = StateClosed;
        return;
    }
    // Leftover bytes keep EPOLLOUT watched; a completed flush has already switched to EPOLLIN.
    watch(m_out.isEmpty() ? EPOLLIN : EPOLLIN | EPOLLOUT);
}

void DirectSocketConnection::socketReady(std::uint32_t events)
{
    if (m_state == StateConnecting) {
        int error = 0;
        socklen_t length = sizeof(error);
        if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        // A wake-up before the connect has ended changes nothing.
        if (error == EINPROGRESS || error == EALREADY)
            return;
        if (error != 0) {
            // Refused or unreachable: the next address, if any.
            m_hub->remove(std::exchange(m_key, 0), m_fd);
            ::close(std::exchange(m_fd, -1));
            if (!connectNext())
                endNow();
            return;
        }
        onConnected();
        noticeNow();
        return;
    }
    if (m_state == StateClosing) {
        // Closing writes out the rest, then ends once the buffer is empty or a send fails.
        if (!flushWrites() || m_out.isEmpty())
            endNow();
        return;
    }
    if (m_state != StateConnected)
        return;
    if ((events & EPOLLOUT) && !flushWrites()) {
        endNow();
        return;
    }
    // Errors and hang-ups are read too: recv then returns 0 or an error, which ends the
    // connection.
    if (events & (EPOLLIN | EPOLLERR | EPOLLHUP))
        readAvailable();
}

void DirectSocketConnection::socketRead(std::uint32_t events, const SocketHub::Read &read)
{
    // Closing or closed since the hub read: what arrived after close() is not read.
    if (m_state != StateConnected) {
        socketReady(events);
        return;
    }
    readAvailable(&read);
}

void DirectSocketConnection::readAvailable(const SocketHub::Read *first)
{
    bool ended = false;
    qsizetype got = 0;
    // Errors are kept as negative errno, the same form as the hub's batched result. Bytes become
    // characters one to one through Latin-1.
    char *const room = m_hub->readRoom();
    for (;;) {
        const char *data = room;
        qsizetype size = SocketHub::kReadRoomSize;
        qsizetype n = 0;
        if (first) {
            data = first->data;
            size = first->room;
            n = first->result;
            first = nullptr;
        } else {
            n = ::recv(m_fd, room, std::size_t(size), 0);
            if (n < 0)
                n = -errno;
        }
        if (n > 0) {
            m_in.append(QLatin1StringView(data, n));
            got += n;
            // A short read took everything there was; anything later makes the socket ready again.
            if (n < size)
                break;
            continue;
        }
        if (n == -EINTR)
            continue;
        // A read of 0 is the peer's close; EAGAIN only means the socket is drained.
        ended = n == 0 || (n != -EAGAIN && n != -EWOULDBLOCK);
        break;
    }
    const std::weak_ptr<char> alive = m_life;
    const quint64 attempt = m_attempt;
    if (got > 0) {
        // The connected state goes out before the first receipt.
        if (m_noticePending) {
            noticeNow();
            if (alive.expired() || attempt != m_attempt || m_state != StateConnected)
                return;
        }
        received.raise();
        // A handler may destroy this object, close it or reconnect, so the guard values captured
        // above are checked before any member is touched again.
        if (alive.expired() || attempt != m_attempt || m_state != StateConnected)
            return;
    }
    if (ended)
        endNow();
}

bool DirectSocketConnection::flushWrites()
{
    while (m_outSent < m_out.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
        const ssize_t n = ::send(m_fd, m_out.constData() + m_outSent, std::size_t(m_out.size() - m_outSent), MSG_NOSIGNAL);
        if (n > 0) {
            m_outSent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Keep the unsent tail only, once most of the buffer has gone.
            if (m_outSent > m_out.size() / 2) {
                m_out.remove(0, m_outSent);
                m_outSent = 0;
            }
            return true;
        }
        return false;
    }
    m_out.clear();
    m_outSent = 0;
    // Once everything is sent, EPOLLOUT is dropped while connected; closing ends in socketReady
    // instead.
    if (m_state == StateConnected)
        watch(EPOLLIN);
    return true;
}

QByteArrayView DirectSocketConnection::pendingWrite()
{
    // Closing: the close's own wait for the socket sends the rest.
    if (!std::exchange(m_writeQueued, false) || m_state != StateConnected)
        return {};
    return QByteArrayView(m_out).sliced(m_outSent);
}

void DirectSocketConnection::written(qsizetype result)
{
    // `result` is a byte count or a negative errno from the hub's flush.
    if (result > 0)
        m_outSent += result;
    else if (result != 0 && result != -EAGAIN && result != -EWOULDBLOCK && result != -EINTR) {
        // Reported after the hub's flush, hence endLater.
        endLater();
        return;
    }
    // The rest, if the kernel took part of it, as an unbatched send would.
    if (!flushWrites()) {
        endLater();
        return;
    }
    if (!m_out.isEmpty())
        watch(EPOLLIN | EPOLLOUT);
}

void DirectSocketConnection::watch(std::uint32_t events)
{
    // m_watched changes only when the hub accepted the new mask, so a failed modify is tried again
    // on the next call.
    if (m_fd >= 0 && events != m_watched && m_hub->modify(m_key, m_fd, events))
        m_watched = events;
}

QString DirectSocketConnection::receive()
{
    return std::exchange(m_in, QString());
}

void DirectSocketConnection::send(const QString &text)
{
    if (m_state != StateConnecting && m_state != StateConnected)
        return;
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty())
        return;
    // Appending keeps the order behind unsent or hub-queued bytes, which pendingWrite then hands
    // out together.
    if (m_state == StateConnecting || m_outSent < m_out.size()) {
        // Connecting, waiting for the socket to take more, or queued in the hub.
        m_out.append(bytes);
        return;
    }
    m_out = bytes;
    m_outSent = 0;
    // True means the hub will send the bytes in its batch and report through written.
    if (m_hub->queueWrite(m_key)) {
        m_writeQueued = true;
        return;
    }
    if (!flushWrites()) {
        endLater();
        return;
    }
    if (!m_out.isEmpty())
        watch(EPOLLIN | EPOLLOUT);
}

void DirectSocketConnection::close()
{
    if (m_state == StateClosed || m_state == StateClosing)
        return;
    // Unread receipts are discarded as the close begins.
    m_in.clear();
    if (m_state == StateConnected && m_outSent < m_out.size()) {
        m_state = StateClosing;
        // Only EPOLLOUT: the remaining bytes go out, but nothing more is read.
        watch(EPOLLOUT);
    } else {
        drop();
        m_state = StateClosed;
    }
    noticeLater();
}

QString DirectSocketConnection::peerAddress() const
{
    return m_state == StateConnected || m_state == StateClosing ? m_peer.toString() : QString();
}

void DirectSocketConnection::setProxy(const ProxySettings &proxy)
{
    if (proxy.type != ProxyType::None)
        throw Fault(FaultKind::InvalidArgument, QStringLiteral("a direct connection takes no proxy"));
}

void DirectSocketConnection::drop()
{
    // Voids pending lookups and the guards in readAvailable; m_state is left to the caller.
    ++m_attempt;
    // A write still in the hub's queue goes now, as far as the kernel takes it, as it would
    // have gone from send() without the queue.
    if (std::exchange(m_writeQueued, false) && m_state == StateConnected && m_fd >= 0)
        flushWrites();
    if (m_fd >= 0) {
        m_hub->remove(m_key, m_fd);
        ::close(m_fd);
    }
    m_fd = -1;
    m_key = 0;
    m_watched = 0;
    m_peer.clear();
    m_localPort = 0;
    m_in.clear();
    m_out.clear();
    m_outSent = 0;
}

void DirectSocketConnection::endNow()
{
    drop();
    m_state = StateClosed;
    noticeNow();
}

void DirectSocketConnection::endLater()
{
    drop();
    m_state = StateClosed;
    noticeLater();
}

void DirectSocketConnection::noticeLater()
{
    // Changes made within one call are merged into a single event whose handler reads the live
    // state.
    if (m_noticePending)
        return;
    m_noticePending = true;
    QMetaObject::invokeMethod(m_context.get(), [this] {
        // A noticeNow that ran before this posted call cleared the flag, so the same change is
        // never reported twice.
        if (m_noticePending)
            noticeNow();
    }, Qt::QueuedConnection);
}

void DirectSocketConnection::noticeNow()
{
    // Cleared before raising, so a handler's own call can post a fresh notice.
    m_noticePending = false;
    stateChanged.raise();
}

} // namespace platform
