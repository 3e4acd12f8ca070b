#pragma once
// Test access to the socket hub and its ring: a round of the hub run from the test's own frame
// (so that a listener's fault reaches the test, as it reaches the program's trap), and reads the
// ring fails by itself.

#include "platform/socket_hub.h"
#include "platform/socket_ring.h"

#include <chrono>
#include <sys/epoll.h>
#include <thread>

namespace platform {

struct SocketHubProbe
{
    // One round of the hub, as its notifier starts it.
    static void round(SocketHub &hub) { hub.dispatch(); }

    // Waits, without running the event loop, until `count` of the hub's sockets are ready at
    // once, so that one round finds them all. Asking takes no readiness away.
    static bool waitForReady(const SocketHub &hub, int count)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        epoll_event ready[64];
        while (epoll_wait(hub.m_epoll, ready, int(std::size(ready)), 0) < count) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static SocketRing *ring(SocketHub &hub) { return hub.m_ring.get(); }
};

struct SocketRingProbe
{
    // From now on the ring fails every read with `error` (0: none) without touching its socket.
    static void failReads(SocketRing &ring, int error)
    {
        ring.m_readFailure = error;
        ring.m_readsFailed = 0;
    }
    static int readsFailed(const SocketRing &ring) { return ring.m_readsFailed; }
};

} // namespace platform
