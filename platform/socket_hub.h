#pragma once
// Readiness of many sockets through one epoll descriptor, watched by one QSocketNotifier on the
// thread's event loop. The loop then polls one descriptor instead of every socket on each turn,
// and a wake-up costs in proportion to the sockets that became ready, not to all of them.
//
// One hub serves a thread: forThisThread() hands out the thread's hub, created with its first
// user and gone with its last. Watchers are told of readiness from the event loop, never from
// inside a call of theirs.

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <unordered_map>

class QSocketNotifier;

namespace platform {

class SocketHub : public std::enable_shared_from_this<SocketHub>
{
public:
    class Watcher
    {
    public:
        // `events` holds the epoll bits that are set (EPOLLIN, EPOLLOUT, EPOLLERR, EPOLLHUP).
        virtual void socketReady(std::uint32_t events) = 0;

    protected:
        ~Watcher() = default;
    };

    // The hub of the calling thread, which needs a Qt event dispatcher.
    static std::shared_ptr<SocketHub> forThisThread();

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

    // Room for one read of a watcher, shared by all: kept warm, and nothing per connection.
    // Its content is the reader's only until it hands control back (a listener may read again).
    char *readRoom() { return m_readRoom.get(); }
    static constexpr qsizetype kReadRoomSize = 64 * 1024;

private:
    struct Token
    {
    };

public:
    explicit SocketHub(Token);

private:
    void dispatch();

    int m_epoll = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unordered_map<quint64, Watcher *> m_watchers;
    quint64 m_lastKey = 0;
    std::unique_ptr<char[]> m_readRoom = std::make_unique<char[]>(kReadRoomSize);
};

} // namespace platform
