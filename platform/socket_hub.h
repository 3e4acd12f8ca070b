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
// events either way.
//
// With MARVANE_READ_THREAD=1 in the environment (or Path::Thread) the reads happen on a thread of
// the hub's (SocketReader), which takes the kernel's copies off the hub's thread: that thread only
// takes the bytes already read, all of a round at once on one wake-up, and hands them to the
// watchers in the order they were read, through socketRead as above. Connecting, writing and
// closing stay on the hub's thread, which watches a socket itself only while it waits to write
// or to connect. The reading thread is the program's one departure from a single thread: it
// touches nothing but its sockets and its queue, and the watchers never learn it exists beyond
// not reading for themselves (readsOnThread()). It is not the default yet: a hub's thread freed
// of its reads catches up with a price wave while it is still arriving, and the terminal's
// refresh batches take that pause for the end of the input and split the wave.
//
// One hub serves a thread: forThisThread() hands out the thread's hub, created with its first
// user and gone with its last. Watchers are told of readiness from the event loop, never from
// inside a call of theirs.

#include "platform/socket_reader.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <cstdint>
#include <deque>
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
        // kernel made of them (bytes taken, or -errno). Nothing of the watcher's runs between.
        virtual QByteArrayView pendingWrite() = 0;
        virtual void written(qsizetype result) = 0;

    protected:
        ~Watcher() = default;
    };

    enum class Path {
        Default, // the ring where the kernel offers it and the environment does not say no; the
                 // reading thread where the environment asks for it
        Plain,   // every watcher reads and writes for itself
        Ring,    // the ring where the kernel offers it
        Thread,  // reads on the hub's reading thread, writes as by default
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

    // Whether writes (and reads, where the hub's thread reads) go through the ring.
    bool batched() const { return m_ring != nullptr; }
    // Whether every read is the hub's to make: a watcher of EPOLLIN is told of each through
    // socketRead and never reads the socket itself.
    bool readsOnThread() const { return m_reader != nullptr; }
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

    void dispatch();
    void flushQueuedWrites();
    // Hands what the reading thread read to the watchers.
    void drainReads();
    // The part of a watcher's events that the hub's own epoll set watches.
    std::uint32_t ownEvents(std::uint32_t events) const;

    int m_epoll = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unordered_map<quint64, Registration> m_watchers;
    quint64 m_lastKey = 0;
    std::unique_ptr<char[]> m_readRoom = std::make_unique<char[]>(kReadRoomSize);

    std::unique_ptr<SocketRing> m_ring;
    // The rooms of one turn's reads; a nested turn (a listener's own event loop) reads plainly.
    std::unique_ptr<char[]> m_ringRooms;
    bool m_ringRoomsInUse = false;
    std::vector<quint64> m_queuedWrites;
    // Receiver of the posted flush of the queued writes: it goes with the hub.
    std::unique_ptr<QObject> m_context;

    // Declared last: its thread stops first when the hub goes.
    std::unique_ptr<SocketReader> m_reader;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    // Taken from the reader and not yet handed out; a listener's nested event loop drains on
    // from here, so the order holds.
    std::deque<SocketReader::Arrival> m_arrived;
};

} // namespace platform
