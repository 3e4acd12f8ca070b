/*
 * Checks that a hub asked for the ring path falls back to unbatched watchers that still carry data
 * both ways when the kernel refuses io_uring_setup. A seccomp filter on a worker thread makes the
 * refusal. The hub, a loopback server and a DirectSocketConnection that echoes what it receives
 * all live on that thread. The main thread reads the captured results only after join.
 */
#include "platform/direct_socket_connection.h"
#include "platform/socket_hub.h"
#include "tests/support/spin.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using platform::SocketHub;
using testsupport::spinUntil;

namespace {

// Refuses io_uring_setup to the calling thread alone, as a locked-down system does for all.
bool refuseRingsToThisThread()
{
    // Loads the system call number and returns EPERM when it equals io_uring_setup; the jump
    // offsets 0 and 1 pick the next statement or the one after, which allows the call.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_io_uring_setup, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    // The kernel takes a filter from an unprivileged thread only once no_new_privs is set, so the
    // first prctl must succeed before the second.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

} // namespace

TEST(SocketHub, WithoutARingFromTheKernelEveryWatcherReadsAndWritesForItself)
{
    bool refused = false;
    // Starts true so that a worker that returns before asking the hub fails the check below.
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
        // Detaches the socket from the listener so that the unique_ptr alone deletes it.
        peer->setParent(nullptr);
        peer->write("ping");
        // The echo may arrive in pieces, so reads are appended until the whole text is there.
        spinUntil([&] { return (echoed += peer->readAll()) == "ping"; });
    });
    worker.join();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(batched);
    EXPECT_EQ(echoed, "ping");
}
