// The sockets' own share of a price wave and of an order fan-out, over 500 direct connections to
// a peer process on the loopback, on each of the hub's paths (plain: every connection reads and
// writes for itself; ring: the hub batches them through io_uring):
//   socket_receive   one receipt on every connection, all ready before the event loop looks:
//                    the loop's turns until every connection has handed its receipt out;
//   socket_send      one order-sized text sent on every connection from one event handling,
//                    until the kernel has taken them all (the hub's flush included).
// The peer drains what it is sent as it comes, so each send wakes a reader as a broker's would.
// Prints the medians as "socket_hub: ..." lines.

#include "platform/direct_socket_connection.h"
#include "platform/socket_hub.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <algorithm>
#include <ctime>
#include <memory>
#include <set>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kConnections = 500;
const char kPrice[] = "243|10:30:01,2,1.10000,1.10030|";
const char kOrder[] = "7|SID0123456789,100001,SYM003,1,0.10,1.10030,0,0,MARKET,CLIENT-ORDER-0001|";

qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The peer: accepts connections and drains them, and on a byte of its control socket writes a
// price to every open connection and answers with a byte once done.
[[noreturn]] void runPeer(int listener, int control)
{
    const int epoll = epoll_create1(0);
    const auto watch = [epoll](int fd) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
    };
    watch(listener);
    watch(control);
    std::set<int> open;
    static char room[64 * 1024];
    for (;;) {
        epoll_event ready[128];
        const int count = epoll_wait(epoll, ready, 128, -1);
        for (int k = 0; k < count; ++k) {
            const int fd = ready[k].data.fd;
            if (fd == listener) {
                const int s = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
                if (s >= 0) {
                    open.insert(s);
                    watch(s);
                }
            } else if (fd == control) {
                char command = 0;
                if (read(control, &command, 1) != 1)
                    _exit(0);
                for (const int s : open)
                    send(s, kPrice, sizeof kPrice - 1, MSG_NOSIGNAL);
                if (write(control, "k", 1) != 1)
                    _exit(0);
            } else if (recv(fd, room, sizeof room, 0) == 0) {
                epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
                close(fd);
                open.erase(fd);
            }
        }
    }
}

struct Peer
{
    pid_t pid = -1;
    int control = -1;
    quint16 port = 0;
};

Peer g_peer;

struct Connections
{
    std::vector<std::unique_ptr<platform::DirectSocketConnection>> all;
    int receipts = 0;

    explicit Connections(platform::SocketHub::Path path)
    {
        const auto hub = platform::SocketHub::forThisThread(path);
        for (int i = 0; i < kConnections; ++i) {
            all.push_back(std::make_unique<platform::DirectSocketConnection>(hub));
            auto &c = *all.back();
            c.received.connect([this, &c] { receipts += c.receive().isEmpty() ? 0 : 1; });
            c.connectTo(QStringLiteral("127.0.0.1"), g_peer.port);
        }
        for (bool connected = false; !connected;) {
            QCoreApplication::processEvents();
            connected = true;
            for (const auto &c : all)
                connected = connected && c->state() == platform::StateConnected;
        }
        usleep(200000); // the peer has accepted them all
    }
};

std::vector<double> g_receiveMs[2];
std::vector<double> g_sendMs[2];

platform::SocketHub::Path pathOf(const benchmark::State &state)
{
    constexpr platform::SocketHub::Path paths[] = {platform::SocketHub::Path::Plain, platform::SocketHub::Path::Ring};
    return paths[state.range(0)];
}

void BM_SocketReceive(benchmark::State &state)
{
    const auto path = pathOf(state);
    Connections connections(path);
    for (auto _ : state) {
        connections.receipts = 0;
        char done = 0;
        if (write(g_peer.control, "w", 1) != 1 || read(g_peer.control, &done, 1) != 1) {
            state.SkipWithError("the peer is gone");
            return;
        }
        usleep(20000); // every price has arrived
        const qint64 start = monotonicNs();
        while (connections.receipts < kConnections && monotonicNs() - start < 5000000000LL)
            QCoreApplication::processEvents();
        if (connections.receipts < kConnections) {
            state.SkipWithError("a price did not arrive");
            return;
        }
        const double ms = double(monotonicNs() - start) / 1e6;
        state.SetIterationTime(ms / 1e3);
        g_receiveMs[state.range(0)].push_back(ms);
    }
}
BENCHMARK(BM_SocketReceive)->Arg(0)->Arg(1)->ArgNames({"path"})->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_SocketSend(benchmark::State &state)
{
    const auto path = pathOf(state);
    Connections connections(path);
    const QString order = QString::fromLatin1(kOrder);
    for (auto _ : state) {
        usleep(20000); // the peer has drained the last round
        const qint64 start = monotonicNs();
        bool sent = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                for (auto &c : connections.all)
                    c->send(order);
                // After the hub's flush, which the sends queued first.
                QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { sent = true; }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        while (!sent)
            QCoreApplication::processEvents();
        const double ms = double(monotonicNs() - start) / 1e6;
        state.SetIterationTime(ms / 1e3);
        g_sendMs[state.range(0)].push_back(ms);
    }
}
BENCHMARK(BM_SocketSend)->Arg(0)->Arg(1)->ArgNames({"path"})->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // The peer is forked before Qt starts any thread.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int control[2];
    if (bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(listener, 1024) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0 ||
        socketpair(AF_UNIX, SOCK_STREAM, 0, control) != 0) {
        std::perror("socket_hub: cannot set up the peer");
        return 1;
    }
    g_peer.port = ntohs(address.sin_port);
    g_peer.pid = fork();
    if (g_peer.pid == 0) {
        close(control[0]);
        runPeer(listener, control[1]);
    }
    close(listener);
    close(control[1]);
    g_peer.control = control[0];

    QCoreApplication app(argc, argv);
    if (!platform::SocketHub::forThisThread(platform::SocketHub::Path::Ring)->batched())
        std::printf("socket_hub: the kernel offers no io_uring here: both paths are the plain one\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("socket_hub: connections=%d receive_ms plain=%.2f ring=%.2f send_ms plain=%.2f ring=%.2f\n", kConnections,
                median(g_receiveMs[0]), median(g_receiveMs[1]), median(g_sendMs[0]), median(g_sendMs[1]));
    close(g_peer.control);
    kill(g_peer.pid, SIGTERM);
    waitpid(g_peer.pid, nullptr, 0);
    return 0;
}
