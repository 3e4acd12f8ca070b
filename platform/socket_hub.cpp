#include "platform/socket_hub.h"

#include "platform/stage_meter.h"

#include <QSocketNotifier>
#include <QtDebug>

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/epoll.h>
#include <unistd.h>

namespace platform {

std::shared_ptr<SocketHub> SocketHub::forThisThread()
{
    // Per thread because the notifier belongs to the thread's event loop; held weakly so that
    // the hub goes with the last connection and never outlives the application.
    thread_local std::weak_ptr<SocketHub> current;
    std::shared_ptr<SocketHub> hub = current.lock();
    if (!hub) {
        hub = std::make_shared<SocketHub>(Token{});
        current = hub;
    }
    return hub;
}

SocketHub::SocketHub(Token) : m_epoll(epoll_create1(EPOLL_CLOEXEC))
{
    if (m_epoll < 0) {
        qWarning("Cannot create an epoll descriptor: %s", std::strerror(errno));
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_epoll, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { dispatch(); });
}

SocketHub::~SocketHub()
{
    m_notifier.reset();
    if (m_epoll >= 0)
        ::close(m_epoll);
}

quint64 SocketHub::add(int fd, std::uint32_t events, Watcher *watcher)
{
    if (m_epoll < 0)
        return 0;
    const quint64 key = ++m_lastKey;
    epoll_event event{};
    event.events = events;
    event.data.u64 = key;
    if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) != 0)
        return 0;
    m_watchers.emplace(key, watcher);
    return key;
}

bool SocketHub::modify(quint64 key, int fd, std::uint32_t events)
{
    epoll_event event{};
    event.events = events;
    event.data.u64 = key;
    return m_watchers.count(key) && epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &event) == 0;
}

void SocketHub::remove(quint64 key, int fd)
{
    if (m_watchers.erase(key))
        epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
}

void SocketHub::dispatch()
{
    // A watcher's listener may destroy other watchers, its own, or the last user of this hub,
    // and may run a nested event loop that dispatches again: each readiness is looked up by its
    // key when its turn comes, and the hub stays alive until the round ends.
    const std::shared_ptr<SocketHub> self = shared_from_this();
    const StageScope stage(StageMeter::Receive);
    std::array<epoll_event, 128> ready;
    const int count = epoll_wait(m_epoll, ready.data(), int(ready.size()), 0);
    // More than one round's worth leaves the descriptor readable: the next turn goes on.
    for (int i = 0; i < count; ++i) {
        const auto found = m_watchers.find(ready[std::size_t(i)].data.u64);
        if (found != m_watchers.end())
            found->second->socketReady(ready[std::size_t(i)].events);
    }
}

} // namespace platform
