#include "platform/direct_socket_connection.h"
#include "platform/socket_hub.h"
#include "tests/support/spin.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <functional>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <memory>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::SocketHub;
using testsupport::spinUntil;

namespace platform {

struct SocketHubProbe
{
    // Whether the reading thread queued reads that the hub's thread has not taken yet.
    static bool readsWaiting(const SocketHub &hub)
    {
        pollfd wake{hub.m_reader->wakeDescriptor(), POLLIN, 0};
        return ::poll(&wake, 1, 0) == 1;
    }
};

} // namespace platform

namespace {

// Refuses io_uring_setup to the calling thread alone, as a locked-down system does for all.
bool refuseRingsToThisThread()
{
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_io_uring_setup, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

} // namespace

TEST(SocketHub, WithoutARingFromTheKernelEveryWatcherReadsAndWritesForItself)
{
    bool refused = false;
    bool batched = true;
    QByteArray echoed;
    // On a thread of its own: the filter cannot be taken back.
    std::thread worker([&] {
        refused = refuseRingsToThisThread();
        QEventLoop loop; // the thread's event dispatcher
        const std::shared_ptr<SocketHub> hub = SocketHub::forThisThread(SocketHub::Path::Ring);
        batched = hub->batched();
        QTcpServer listener;
        if (!listener.listen(QHostAddress::LocalHost))
            return;
        platform::DirectSocketConnection client(hub);
        client.received.connect([&] { client.send(client.receive()); });
        client.connectTo(QStringLiteral("127.0.0.1"), listener.serverPort());
        if (!spinUntil([&] { return listener.hasPendingConnections(); }))
            return;
        std::unique_ptr<QTcpSocket> peer(listener.nextPendingConnection());
        peer->setParent(nullptr);
        peer->write("ping");
        spinUntil([&] { return (echoed += peer->readAll()) == "ping"; });
    });
    worker.join();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(batched);
    EXPECT_EQ(echoed, "ping");
}

namespace {

// Waits for a condition that another thread brings about, without running the event loop.
bool waitUntil(const std::function<bool()> &done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

TEST(SocketHub, AReconnectGetsNothingOfWhatWasReadForTheConnectionBefore)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const std::shared_ptr<SocketHub> hub = SocketHub::forThisThread(SocketHub::Path::Thread);
    ASSERT_TRUE(hub->readsOnThread());
    platform::DirectSocketConnection client(hub);
    QString text;
    client.received.connect([&] { text += client.receive(); });
    const auto connect = [&] {
        client.connectTo(QStringLiteral("127.0.0.1"), listener.serverPort());
        std::unique_ptr<QTcpSocket> peer;
        spinUntil([&] {
            if (listener.hasPendingConnections()) {
                peer.reset(listener.nextPendingConnection());
                peer->setParent(nullptr);
            }
            return peer && client.state() == platform::StateConnected;
        });
        return peer;
    };
    const std::unique_ptr<QTcpSocket> first = connect();
    ASSERT_TRUE(first);
    first->write("old");
    ASSERT_TRUE(first->flush());
    // Read and queued by the hub's thread, not yet handed out: the close, and the new socket
    // (most likely under the same descriptor number), come first.
    ASSERT_TRUE(waitUntil([&] { return platform::SocketHubProbe::readsWaiting(*hub); }));
    client.close();
    const std::unique_ptr<QTcpSocket> second = connect();
    ASSERT_TRUE(second);
    second->write("new");
    ASSERT_TRUE(second->flush());
    ASSERT_TRUE(spinUntil([&] { return text.contains(QLatin1String("new")); }));
    EXPECT_EQ(text, QStringLiteral("new"));
}

TEST(SocketHub, GoesWhileItsThreadIsReading)
{
    // Sockets the hub still watches, fed from another thread as fast as they take it: the hub
    // is destroyed with its thread in the middle of reading them and hands out nothing after.
    struct Counter final : SocketHub::Watcher
    {
        std::size_t bytes = 0;
        void socketReady(std::uint32_t) override {}
        void socketRead(std::uint32_t, const SocketHub::Read &read) override
        {
            bytes += std::size_t(std::max<qsizetype>(read.result, 0));
        }
        QByteArrayView pendingWrite() override { return {}; }
        void written(qsizetype) override {}
    };
    constexpr int kSockets = 16;
    std::vector<int> ends;
    std::vector<Counter> counters(kSockets);
    std::shared_ptr<SocketHub> hub = SocketHub::forThisThread(SocketHub::Path::Thread);
    ASSERT_TRUE(hub->readsOnThread());
    for (int i = 0; i < kSockets; ++i) {
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair), 0);
        ends.push_back(pair[0]);
        ends.push_back(pair[1]);
        ASSERT_NE(hub->add(pair[0], EPOLLIN, &counters[std::size_t(i)]), 0u);
    }
    std::atomic<bool> stop = false;
    std::thread feeder([&] {
        const std::vector<char> chunk(4096, 'f');
        while (!stop)
            for (int i = 0; i < kSockets; ++i)
                (void)::send(ends[std::size_t(2 * i + 1)], chunk.data(), chunk.size(), MSG_NOSIGNAL);
    });
    const auto total = [&] {
        std::size_t sum = 0;
        for (const Counter &c : counters)
            sum += c.bytes;
        return sum;
    };
    EXPECT_TRUE(spinUntil([&] { return total() > std::size_t(1) << 20; }));
    hub.reset();
    const std::size_t atTheEnd = total();
    QCoreApplication::processEvents();
    stop = true;
    feeder.join();
    EXPECT_EQ(total(), atTheEnd);
    for (const int fd : ends)
        ::close(fd);
}
