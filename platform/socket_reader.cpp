/*
 * Runs a thread that waits on its own epoll set, reads the readable watched sockets in rounds and
 * passes the results to the hub's thread through a locked queue. A round holds m_sockets from
 * lookup to last read, so watch() and unwatch() wait for it. take() empties the queue and releases
 * a thread held at kQueueLimit. The destructor ends the thread through m_stopping and the stop
 * eventfd, then joins it.
 */
#include "platform/socket_reader.h"

#include "platform/socket_ring.h"

#include <QtDebug>

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Also sizes m_rooms, one kRoomSize room per event: 128 × 16 KiB = 2 MiB.
constexpr int kEventsPerRound = 128;
// The key of the stop descriptor in the thread's epoll set; the hub's keys start at 1.
constexpr quint64 kStopKey = 0;

// Adds one to an eventfd counter, which makes it readable; the write is retried only when
// interrupted.
void signal(int fd)
{
    const std::uint64_t one = 1;
    while (::write(fd, &one, sizeof(one)) < 0 && errno == EINTR) {
    }
}

} // namespace

std::unique_ptr<SocketReader> SocketReader::create(bool ring)
{
    std::unique_ptr<SocketRing> kernelRing = ring ? SocketRing::create() : nullptr;
    auto reader = std::make_unique<SocketReader>(Token{}, std::move(kernelRing));
    // The constructor leaves the thread unstarted when a descriptor, the stop registration or the
    // thread itself cannot be had.
    if (!reader->m_thread.joinable())
        return nullptr;
    return reader;
}

SocketReader::SocketReader(Token, std::unique_ptr<SocketRing> ring)
    : m_epoll(epoll_create1(EPOLL_CLOEXEC)), m_stop(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_ring(std::move(ring)),
      m_rooms(std::make_unique<char[]>(std::size_t(kEventsPerRound * kRoomSize)))
{
    if (m_epoll < 0 || m_stop < 0 || m_wake < 0) {
        qWarning("Cannot set up the socket reading thread: %s", std::strerror(errno));
        return;
    }
    epoll_event stop{};
    stop.events = EPOLLIN;
    stop.data.u64 = kStopKey;
    // Key 0 is never put in m_fds, so a round skips the stop descriptor; its readiness only wakes
    // epoll_wait.
    if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_stop, &stop) != 0)
        return;
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error &error) {
        qWarning("Cannot start the socket reading thread: %s", error.what());
    }
}

SocketReader::~SocketReader()
{
    // m_stopping is set under the lock so the wait predicate sees it; the notify frees a thread
    // held at the limit, the stop signal one blocked in epoll_wait.
    if (m_thread.joinable()) {
        {
            const std::lock_guard lock(m_queueLock);
            m_stopping = true;
        }
        m_queueTaken.notify_all();
        signal(m_stop);
        m_thread.join();
    }
    for (const int fd : {m_epoll, m_stop, m_wake}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool SocketReader::watch(quint64 key, int fd)
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = key;
    const std::lock_guard lock(m_sockets);
    if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) != 0)
        return false;
    m_fds[key] = fd;
    return true;
}

void SocketReader::unwatch(quint64 key, int fd)
{
    // Waits for a round that may be reading the socket: none reads it after this.
    const std::lock_guard lock(m_sockets);
    // A socket whose end or failure a round already dropped is not in m_fds, so no EPOLL_CTL_DEL
    // reaches its descriptor again.
    if (m_fds.erase(key))
        epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
}

std::vector<SocketReader::Arrival> SocketReader::take()
{
    // Cleared first: whatever is queued after the take below signals again.
    std::uint64_t count = 0;
    // The eventfd is nonblocking: with nothing signalled the read fails at once instead of
    // waiting.
    while (::read(m_wake, &count, sizeof(count)) < 0 && errno == EINTR) {
    }
    std::vector<Arrival> taken;
    {
        const std::lock_guard lock(m_queueLock);
        taken.swap(m_queue);
        m_queuedBytes = 0;
    }
    m_queueTaken.notify_all();
    return taken;
}

void SocketReader::run()
{
    std::array<epoll_event, kEventsPerRound> ready;
    for (;;) {
        // An interrupted wait returns -1 with EINTR and passes on with no reads.
        const int count = epoll_wait(m_epoll, ready.data(), int(ready.size()), -1);
        if (count < 0 && errno != EINTR) {
            qWarning("The socket reading thread cannot wait: %s", std::strerror(errno));
            return;
        }
        {
            std::unique_lock lock(m_queueLock);
            // A hub's thread that does not keep up holds the reads back, not the memory.
            m_queueTaken.wait(lock, [this] { return m_stopping || m_queuedBytes < kQueueLimit; });
            if (m_stopping)
                return;
        }
        if (count > 0)
            readRound(ready.data(), count);
    }
}

void SocketReader::readRound(const epoll_event *ready, int count)
{
    std::vector<Arrival> arrivals;
    {
        // Holding the lock through the reads is what makes unwatch() wait for a round in progress.
        const std::lock_guard lock(m_sockets);
        std::vector<SocketRing::Operation> reads;
        std::vector<std::pair<quint64, std::uint32_t>> readers;
        reads.reserve(std::size_t(count));
        readers.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            // Unwatched since the wait returned, or the stop descriptor.
            const auto found = m_fds.find(ready[i].data.u64);
            if (found == m_fds.end())
                continue;
            SocketRing::Operation op;
            op.fd = found->second;
            op.data = m_rooms.get() + reads.size() * std::size_t(kRoomSize);
            op.size = kRoomSize;
            reads.push_back(op);
            readers.emplace_back(found->first, ready[i].events);
        }
        if (m_ring)
            m_ring->run(reads);
        arrivals.reserve(reads.size());
        for (std::size_t i = 0; i < reads.size(); ++i) {
            SocketRing::Operation &op = reads[i];
            // A read the ring did not run is made here, with failures kept as -errno like the
            // ring's.
            if (!op.ran) {
                const ssize_t n = ::recv(op.fd, op.data, std::size_t(op.size), MSG_DONTWAIT);
                op.result = n < 0 ? -errno : n;
            }
            // Nothing there after all: level-triggered readiness comes back when there is.
            if (op.result == -EAGAIN || op.result == -EWOULDBLOCK || op.result == -EINTR)
                continue;
            Arrival arrival;
            arrival.key = readers[i].first;
            arrival.events = readers[i].second;
            arrival.result = op.result;
            // Copied out because the rooms are reused by the next round.
            if (op.result > 0)
                arrival.bytes = QByteArray(op.data, op.result);
            else if (m_fds.erase(arrival.key)) // the end stays readable: read no more
                epoll_ctl(m_epoll, EPOLL_CTL_DEL, op.fd, nullptr);
            arrivals.push_back(std::move(arrival));
        }
    }
    if (!arrivals.empty())
        queue(std::move(arrivals));
}

void SocketReader::queue(std::vector<Arrival> arrivals)
{
    bool wasEmpty = false;
    {
        const std::lock_guard lock(m_queueLock);
        // Only the change from empty to not empty writes the wake descriptor; take() swaps the
        // queue empty, so the next arrival signals again.
        wasEmpty = m_queue.empty();
        for (Arrival &arrival : arrivals) {
            m_queuedBytes += arrival.bytes.size();
            m_queue.push_back(std::move(arrival));
        }
    }
    if (wasEmpty)
        signal(m_wake);
}

} // namespace platform
