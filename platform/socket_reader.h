#pragma once
// The read side of a SocketHub on a thread of its own: it waits for the sockets it is given to
// become readable, reads them (in one io_uring submission where it has a ring) and queues what
// it read, in the order it read it, for the hub's thread to take. The hub's thread is woken
// through one descriptor, once for any number of reads queued since it last took them.
//
// This is the one place where the program runs code off the main thread: the kernel's copies of
// hundreds of sockets' bytes are the largest cost of a price wave that nothing else can shrink.
// Everything the reads feed (framing, sessions, models, widgets) stays on the hub's thread: the
// thread only moves bytes, and shares with the hub nothing but the registrations and the queue,
// each under its own lock.
//
// A socket is known by the hub's key, which is never reused. Once unwatch() returns, the thread
// no longer reads the socket, so its descriptor may be closed and its number reused at once;
// what was queued for the key before stays queued, and the hub, which knows the key is gone,
// drops it. A socket's end (0 from the read) or failure (-errno) is queued after the bytes that
// preceded it, and the thread stops reading that socket.

#include <QByteArray>
#include <QtGlobal>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

struct epoll_event;

namespace platform {

class SocketRing;

class SocketReader
{
public:
    // One read made for a socket.
    struct Arrival
    {
        quint64 key = 0;
        std::uint32_t events = 0; // the epoll bits that were set
        qsizetype result = 0;     // bytes read, 0 at the peer's end, or -errno
        QByteArray bytes;
    };

    // With `ring`, a round's reads go to the kernel in one submission. Null when the thread or
    // its descriptors cannot be had.
    static std::unique_ptr<SocketReader> create(bool ring);

    SocketReader(const SocketReader &) = delete;
    SocketReader &operator=(const SocketReader &) = delete;
    // Stops the thread, busy or not; what it queued goes with it.
    ~SocketReader();

    // Readable once something was queued since the last take().
    int wakeDescriptor() const { return m_wake; }

    bool watch(quint64 key, int fd);
    // Harmless for a key not watched (any more).
    void unwatch(quint64 key, int fd);
    // What was queued since the last call, oldest first.
    std::vector<Arrival> take();

    // The room of each read.
    static constexpr qsizetype kRoomSize = 16 * 1024;
    // Reads wait while this much is queued and not taken.
    static constexpr qsizetype kQueueLimit = 64 * 1024 * 1024;

private:
    struct Token
    {
    };

public:
    SocketReader(Token, std::unique_ptr<SocketRing> ring);

private:
    void run();
    // Reads the sockets of one round of readiness and queues the results.
    void readRound(const epoll_event *ready, int count);
    void queue(std::vector<Arrival> arrivals);

    int m_epoll = -1;
    int m_stop = -1; // readable once the thread must end
    int m_wake = -1;
    std::unique_ptr<SocketRing> m_ring; // the thread's alone
    std::unique_ptr<char[]> m_rooms;

    // Held by the thread for a whole round of reads, and by watch()/unwatch().
    std::mutex m_sockets;
    std::unordered_map<quint64, int> m_fds;

    std::mutex m_queueLock;
    std::condition_variable m_queueTaken;
    std::vector<Arrival> m_queue;
    qsizetype m_queuedBytes = 0;
    bool m_stopping = false;

    std::thread m_thread; // last: it starts once everything above is ready
};

} // namespace platform
