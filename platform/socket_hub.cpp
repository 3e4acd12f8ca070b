#include "platform/socket_hub.h"

#include "platform/socket_ring.h"
#include "platform/stage_meter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QSocketNotifier>
#include <QtDebug>

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/epoll.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr int kEventsPerTurn = 128;

QEvent::Type flushEventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// Receives the flush of the queued writes, posted ahead of the other posted events: the writes
// go out as soon as the event handling that queued them is over.
class FlushReceiver final : public QObject
{
public:
    explicit FlushReceiver(SocketHub &hub, void (SocketHub::*flush)()) : m_hub(hub), m_flush(flush) {}

    bool event(QEvent *event) override
    {
        if (event->type() != flushEventType())
            return QObject::event(event);
        (m_hub.*m_flush)();
        return true;
    }

private:
    SocketHub &m_hub;
    void (SocketHub::*m_flush)();
};

bool ringWanted(SocketHub::Path path)
{
    if (path == SocketHub::Path::Plain)
        return false;
    return path == SocketHub::Path::Ring || qEnvironmentVariable("MARVANE_SOCKET_RING") != QLatin1String("0");
}

bool control(int epoll, int operation, int fd, std::uint32_t events, quint64 key)
{
    epoll_event event{};
    event.events = events;
    event.data.u64 = key;
    return epoll_ctl(epoll, operation, fd, &event) == 0;
}

} // namespace

std::shared_ptr<SocketHub> SocketHub::forThisThread(Path path)
{
    // Per thread because the notifier belongs to the thread's event loop; held weakly so that
    // the hub goes with the last connection and never outlives the application.
    thread_local std::array<std::weak_ptr<SocketHub>, 3> current;
    std::weak_ptr<SocketHub> &slot = current[std::size_t(path)];
    std::shared_ptr<SocketHub> hub = slot.lock();
    if (!hub) {
        hub = std::make_shared<SocketHub>(Token{}, path);
        slot = hub;
    }
    return hub;
}

SocketHub::SocketHub(Token, Path path) : m_epoll(epoll_create1(EPOLL_CLOEXEC))
{
    if (m_epoll < 0) {
        qWarning("Cannot create an epoll descriptor: %s", std::strerror(errno));
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_epoll, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { dispatch(); });
    if (ringWanted(path))
        m_ring = SocketRing::create();
    if (m_ring) {
        m_ringRooms = std::make_unique<char[]>(std::size_t(kEventsPerTurn * kRingRoomSize));
        m_context = std::make_unique<FlushReceiver>(*this, &SocketHub::flushQueuedWrites);
    }
}

SocketHub::~SocketHub()
{
    m_context.reset();
    m_notifier.reset();
    if (m_epoll >= 0)
        ::close(m_epoll);
}

quint64 SocketHub::add(int fd, std::uint32_t events, Watcher *watcher)
{
    if (m_epoll < 0)
        return 0;
    const quint64 key = ++m_lastKey;
    if (!control(m_epoll, EPOLL_CTL_ADD, fd, events, key))
        return 0;
    m_watchers.emplace(key, Registration{watcher, fd, events});
    return key;
}

bool SocketHub::modify(quint64 key, int fd, std::uint32_t events)
{
    const auto found = m_watchers.find(key);
    if (found == m_watchers.end())
        return false;
    if (!control(m_epoll, EPOLL_CTL_MOD, fd, events, key))
        return false;
    found->second.events = events;
    return true;
}

void SocketHub::remove(quint64 key, int fd)
{
    if (m_watchers.erase(key))
        epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
}

bool SocketHub::queueWrite(quint64 key)
{
    if (!m_ring || !m_watchers.count(key))
        return false;
    if (m_queuedWrites.empty())
        QCoreApplication::postEvent(m_context.get(), new QEvent(flushEventType()), Qt::HighEventPriority);
    m_queuedWrites.push_back(key);
    return true;
}

void SocketHub::flushQueuedWrites()
{
    const std::shared_ptr<SocketHub> self = shared_from_this();
    const std::vector<quint64> keys = std::exchange(m_queuedWrites, {});
    std::vector<SocketRing::Operation> writes;
    std::vector<quint64> writers;
    writes.reserve(keys.size());
    writers.reserve(keys.size());
    for (const quint64 key : keys) {
        const auto found = m_watchers.find(key);
        if (found == m_watchers.end())
            continue;
        const QByteArrayView bytes = found->second.watcher->pendingWrite();
        if (bytes.isEmpty())
            continue;
        SocketRing::Operation op;
        op.fd = found->second.fd;
        op.write = true;
        op.data = const_cast<char *>(bytes.data()); // only read: the operation is a send
        op.size = bytes.size();
        writes.push_back(op);
        writers.push_back(key);
    }
    m_ring->run(writes);
    // A writer's listener may destroy other writers: each is looked up when its turn comes.
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const auto found = m_watchers.find(writers[i]);
        if (found != m_watchers.end())
            found->second.watcher->written(writes[i].ran ? writes[i].result : -EAGAIN);
    }
}

void SocketHub::dispatch()
{
    // A watcher's listener may destroy other watchers, its own, or the last user of this hub,
    // and may run a nested event loop that dispatches again: each readiness is looked up by its
    // key when its turn comes, and the hub stays alive until the round ends.
    const std::shared_ptr<SocketHub> self = shared_from_this();
    const StageScope stage(StageMeter::Receive);
    std::array<epoll_event, kEventsPerTurn> ready;
    const int count = epoll_wait(m_epoll, ready.data(), int(ready.size()), 0);
    // More than one round's worth leaves the descriptor readable: the next turn goes on.

    // The first read of every socket that is only read from, in one submission.
    std::array<int, kEventsPerTurn> readOf;
    readOf.fill(-1);
    std::vector<SocketRing::Operation> reads;
    const bool ringReads = m_ringRooms && !m_ringRoomsInUse;
    if (ringReads) {
        reads.reserve(std::size_t(std::max(count, 0)));
        for (int i = 0; i < count; ++i) {
            const auto found = m_watchers.find(ready[std::size_t(i)].data.u64);
            if (found == m_watchers.end() || found->second.events != EPOLLIN ||
                !(ready[std::size_t(i)].events & (EPOLLIN | EPOLLERR | EPOLLHUP)))
                continue;
            SocketRing::Operation op;
            op.fd = found->second.fd;
            op.data = m_ringRooms.get() + reads.size() * std::size_t(kRingRoomSize);
            op.size = kRingRoomSize;
            readOf[std::size_t(i)] = int(reads.size());
            reads.push_back(op);
        }
        m_ring->run(reads);
    }
    // Free again however the round ends, a listener's fault included.
    struct RoomsInUse
    {
        bool &flag;
        const bool held;
        RoomsInUse(bool &f, bool h) : flag(f), held(h) { flag = flag || held; }
        ~RoomsInUse()
        {
            if (held)
                flag = false;
        }
    } const roomsInUse(m_ringRoomsInUse, ringReads);
    for (int i = 0; i < count; ++i) {
        const auto found = m_watchers.find(ready[std::size_t(i)].data.u64);
        if (found == m_watchers.end())
            continue;
        const std::uint32_t events = ready[std::size_t(i)].events;
        const int read = readOf[std::size_t(i)];
        if (read >= 0 && reads[std::size_t(read)].ran) {
            const SocketRing::Operation &op = reads[std::size_t(read)];
            found->second.watcher->socketRead(events, Read{op.data, op.result, op.size});
        } else {
            found->second.watcher->socketReady(events);
        }
    }
}

} // namespace platform
