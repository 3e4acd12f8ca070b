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
    m_ready.reserve(kEventsPerTurn);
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
    handOut();
    std::array<epoll_event, kEventsPerTurn> ready;
    const int count = epoll_wait(m_epoll, ready.data(), int(ready.size()), 0);
    // More than one round's worth leaves the descriptor readable: the next turn goes on.

    // The first read of every socket that is only read from, in one submission.
    std::array<std::size_t, kEventsPerTurn> readyOf;
    std::vector<SocketRing::Operation> reads;
    const bool ringReads = m_ringRooms && m_handingOut == 0;
    for (int i = 0; i < count; ++i) {
        const epoll_event &event = ready[std::size_t(i)];
        const auto found = m_watchers.find(event.data.u64);
        if (found == m_watchers.end())
            continue;
        if (ringReads && found->second.events == EPOLLIN && (event.events & (EPOLLIN | EPOLLERR | EPOLLHUP))) {
            SocketRing::Operation op;
            op.fd = found->second.fd;
            op.data = m_ringRooms.get() + reads.size() * std::size_t(kRingRoomSize);
            op.size = kRingRoomSize;
            readyOf[reads.size()] = m_ready.size();
            reads.push_back(op);
        }
        m_ready.push_back(Readiness{event.data.u64, event.events, false, {}});
    }
    if (!reads.empty()) {
        m_ring->run(reads);
        for (std::size_t i = 0; i < reads.size(); ++i) {
            const SocketRing::Operation &op = reads[i];
            Readiness &readiness = m_ready[readyOf[i]];
            readiness.read = op.ran;
            readiness.made = Read{op.data, op.result, op.size};
        }
    }
    handOut();
}

void SocketHub::handOut()
{
    struct UnderWay
    {
        SocketHub &hub;
        explicit UnderWay(SocketHub &h) : hub(h) { ++hub.m_handingOut; }
        ~UnderWay()
        {
            --hub.m_handingOut;
            if (hub.m_nextReady < hub.m_ready.size()) {
                // A listener's fault ended the hand-out: the rest goes in a turn of its own,
                // once the fault has travelled.
                QMetaObject::invokeMethod(hub.m_notifier.get(), [&hub = hub] { hub.dispatch(); }, Qt::QueuedConnection);
            } else {
                hub.m_ready.clear();
                hub.m_nextReady = 0;
            }
        }
    } const underWay(*this);
    while (m_nextReady < m_ready.size()) {
        const Readiness readiness = m_ready[m_nextReady++];
        const auto found = m_watchers.find(readiness.key);
        if (found == m_watchers.end())
            continue;
        if (readiness.read)
            found->second.watcher->socketRead(readiness.events, readiness.made);
        else
            found->second.watcher->socketReady(readiness.events);
    }
}

} // namespace platform
