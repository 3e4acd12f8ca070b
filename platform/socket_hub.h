#pragma once
// Readiness of many sockets through one epoll descriptor, watched by one QSocketNotifier on the
// thread's event loop. The loop then polls one descriptor instead of every socket on each turn,
// and a wake-up costs in proportion to the sockets that became ready, not to all of them.
//
// Where the kernel offers an io_uring (SocketRing), the hub also moves the bytes in batches: the
// first read of every socket that became readable in a turn goes to the kernel in one system
// call, and so do the writes queued during the handling of an event, once that handling is
// over. Elsewhere, or with MARVANE_SOCKET_RING=0 in the environment, every watcher reads and
// writes for itself as it is told of readiness: the watchers see the same bytes and the same
// events either way, also when a listener throws or runs an event loop of its own. A fault that
// leaves a listener ends the handing out of a round; what the round read for the watchers after
// it is handed out first thing in a turn of its own, as the bytes a plain read left in their
// sockets would be.
//
// One hub serves a thread: forThisThread() hands out the thread's hub, created with its first
// user and gone with its last. Watchers are told of readiness from the event loop, never from
// inside a call of theirs.

#include <QByteArrayView>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class QObject;
class QSocketNotifier;

namespace platform {

class SocketRing;

class SocketHub : public std::enable_shared_from_this<SocketHub>
{
public:
    // One read the hub made for a watcher: what recv returned (bytes in `data`, 0 at the peer's
    // end, or -errno) and the room's size (a full room may leave more to read).
    struct Read
    {
        const char *data = nullptr;
        qsizetype result = 0;
        qsizetype room = 0;
    };

    class Watcher
    {
    public:
        // `events` holds the epoll bits that are set (EPOLLIN, EPOLLOUT, EPOLLERR, EPOLLHUP).
        virtual void socketReady(std::uint32_t events) = 0;
        // In place of socketReady for a watcher of EPOLLIN alone that the hub has read for.
        virtual void socketRead(std::uint32_t events, const Read &read) = 0;
        // A queued write's turn: the bytes to write now (none: nothing to do), then what the
        // kernel made of them (bytes taken, or -errno). Neither runs a listener: every writer of
        // a flush learns its result before anything else runs, and an end found here is
        // reported afterwards, as one found by a plain send is.
        virtual QByteArrayView pendingWrite() = 0;
        virtual void written(qsizetype result) = 0;

    protected:
        ~Watcher() = default;
    };

    enum class Path {
        Default, // the ring where the kernel offers it and the environment does not say no
        Plain,   // every watcher reads and writes for itself
        Ring,    // the ring where the kernel offers it
    };

    // The hub of the calling thread for that path, which needs a Qt event dispatcher.
    static std::shared_ptr<SocketHub> forThisThread(Path path = Path::Default);

    SocketHub(const SocketHub &) = delete;
    SocketHub &operator=(const SocketHub &) = delete;
    ~SocketHub();

    // Watches `fd` for `events` (level-triggered). The key identifies the registration: a key
    // is never reused, so a readiness read before a removal never reaches a later watcher of a
    // reused descriptor. 0 when the descriptor cannot be watched.
    quint64 add(int fd, std::uint32_t events, Watcher *watcher);
    bool modify(quint64 key, int fd, std::uint32_t events);
    // Harmless for a key that is no longer registered.
    void remove(quint64 key, int fd);

    // Whether reads and writes go through the ring.
    bool batched() const { return m_ring != nullptr; }
    // Queues the watcher's write for the end of the current event handling, with every other
    // write queued meanwhile. False when the hub does not batch: the watcher writes at once.
    bool queueWrite(quint64 key);

    // Room for one read of a watcher, shared by all: kept warm, and nothing per connection.
    // Its content is the reader's only until it hands control back (a listener may read again).
    char *readRoom() { return m_readRoom.get(); }
    static constexpr qsizetype kReadRoomSize = 64 * 1024;
    // The room of each read the hub makes for a watcher.
    static constexpr qsizetype kRingRoomSize = 16 * 1024;

private:
    friend struct SocketHubProbe; // tests
    struct Token
    {
    };

public:
    SocketHub(Token, Path path);

private:
    struct Registration
    {
        Watcher *watcher = nullptr;
        int fd = -1;
        std::uint32_t events = 0;
    };

    // What one round found ready for a watcher, with the read the hub made for it, if any.
    struct Readiness
    {
        quint64 key = 0;
        std::uint32_t events = 0;
        bool read = false;
        Read made;
    };

    void dispatch();
    // Tells the watchers of the readiness still waiting, oldest first.
    void handOut();
    void flushQueuedWrites();

    int m_epoll = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unordered_map<quint64, Registration> m_watchers;
    quint64 m_lastKey = 0;
    std::unique_ptr<char[]> m_readRoom = std::make_unique<char[]>(kReadRoomSize);

    // The readiness of the rounds, from m_nextReady on not handed out yet. A listener's nested
    // event loop, or the turn after a listener's fault, hands it out before reading anything
    // newer: no socket's bytes overtake its older ones, and none read for a watcher are lost.
    std::vector<Readiness> m_ready;
    std::size_t m_nextReady = 0;
    // Hand-outs under way: more than one inside a listener's nested event loop.
    int m_handingOut = 0;

    std::unique_ptr<SocketRing> m_ring;
    // The rooms of one round's reads, in use until that round is handed out: a round that
    // starts meanwhile (a listener's nested event loop) reads plainly.
    std::unique_ptr<char[]> m_ringRooms;
    std::vector<quint64> m_queuedWrites;
    // Receiver of the posted flush of the queued writes: it goes with the hub.
    std::unique_ptr<QObject> m_context;
};

} // namespace platform
