#pragma once
// Socket connection component over a plain non-blocking TCP socket whose readiness comes from
// the thread's SocketHub, so that hundreds of connections cost the event loop one descriptor.
// A receipt is read into the hub's shared room (or one of its batched reads) and kept as text
// until receive() hands it out. A write goes out at once, or, where the hub batches writes, with
// the others queued in the same event handling once that is over; what the kernel does not take
// waits in a buffer until the socket can take it.
//
// As with every connection: a state change noticed during a call (connect, send, close) is
// reported by a stateChanged event after the call returns, and the handler reads the live
// state; the connected state is reported before the first receipt. A batched write that fails
// is reported the same way, after the hub's flush. Readiness found by the event loop (a
// receipt, a connect that completed or failed, the peer's close) is reported from there. No
// proxy: see SystemSocketConnection.

#include "platform/socket_connection.h"
#include "platform/socket_hub.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>

#include <memory>

class QHostInfo;

namespace platform {

class DirectSocketConnection : public ISocketConnection, private SocketHub::Watcher
{
public:
    explicit DirectSocketConnection(std::shared_ptr<SocketHub> hub = SocketHub::forThisThread());
    ~DirectSocketConnection() override;
    DirectSocketConnection(const DirectSocketConnection &) = delete;
    DirectSocketConnection &operator=(const DirectSocketConnection &) = delete;

    // A host name is looked up without blocking; each of its addresses is tried in turn.
    void connectTo(const QString &host, int port) override;
    // Takes over a connected socket (one a listening socket accepted): connected from the
    // start, with no state change reported for it. False, the descriptor closed, when the hub
    // cannot watch it.
    bool adoptConnected(int fd);
    int state() const override { return m_state; }
    bool blocked() const override { return m_state == StateConnecting || m_state == StateClosing; }
    QString receive() override;
    // Text sent while connecting goes out once connected; text sent while closing or closed
    // is dropped.
    void send(const QString &text) override;
    int localPort() const override { return m_state == StateConnected ? m_localPort : 0; }
    // Sends what is still waiting first (the state is closing meanwhile); what arrives after
    // the call is not read.
    void close() override;
    QString peerAddress() const override;
    // Takes no proxy: an InvalidArgument fault for any other type than None.
    void setProxy(const ProxySettings &proxy) override;

private:
    void socketReady(std::uint32_t events) override;
    void socketRead(std::uint32_t events, const SocketHub::Read &read) override;
    QByteArrayView pendingWrite() override;
    void written(qsizetype result) override;
    void onLookup(const QHostInfo &info);
    // Starts connecting to the next address left; false when none could be started.
    bool connectNext();
    void onConnected();
    // Reads until the socket has nothing more; `first` is a read the hub already made.
    void readAvailable(const SocketHub::Read *first = nullptr);
    // Writes what the kernel takes now; false when the connection failed.
    bool flushWrites();
    void watch(std::uint32_t events);
    // Closes the socket and forgets the connection, reporting nothing.
    void drop();
    // The connection ended while the event loop was dispatching: reported at once.
    void endNow();
    // The connection ended during a call or a flush of the hub's: reported once that is over.
    void endLater();
    // A state change during a call, reported once the call has returned.
    void noticeLater();
    void noticeNow();

    const std::shared_ptr<SocketHub> m_hub;
    // Receiver of the posted state notices and host lookups: they go with this object.
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    int m_fd = -1;
    quint64 m_key = 0;
    std::uint32_t m_watched = 0;
    int m_state = StateClosed;
    // Counts connections started and dropped, so that a late lookup or a listener's reconnect
    // can be told apart from the connection being handled.
    quint64 m_attempt = 0;
    QList<QHostAddress> m_addresses;
    qsizetype m_nextAddress = 0;
    quint16 m_port = 0;
    QHostAddress m_peer;
    int m_localPort = 0;
    QString m_in; // received and not yet handed out
    QByteArray m_out;
    qsizetype m_outSent = 0;
    // m_out waits in the hub's queue of writes.
    bool m_writeQueued = false;
    bool m_noticePending = false;
    // Lets the dispatch notice that a listener destroyed this object.
    std::shared_ptr<char> m_life = std::make_shared<char>();
};

} // namespace platform
