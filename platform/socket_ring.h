#pragma once
// Many socket reads or writes in one system call, through an io_uring submission ring.
//
// Every operation is non-blocking (MSG_DONTWAIT): the kernel completes it during the submission,
// with the bytes moved or -EAGAIN, so a run never waits for a peer and never leaves work in the
// kernel's hands once it returns.

#include <QtGlobal>

#include <liburing.h>

#include <memory>
#include <span>

namespace platform {

class SocketRing
{
public:
    // No ring where the kernel has none to give (too old, switched off by its io_uring_disabled
    // setting or a seccomp filter) or none that reads and writes sockets.
    static std::unique_ptr<SocketRing> create();

    SocketRing(const SocketRing &) = delete;
    SocketRing &operator=(const SocketRing &) = delete;
    ~SocketRing();

    struct Operation
    {
        int fd = -1;
        bool write = false;
        char *data = nullptr; // the bytes to write, or the room to read into
        qsizetype size = 0;
        // Filled by run(): whether the kernel took the operation, and what the socket answered
        // (bytes moved, 0 at the peer's end of a read, or -errno).
        bool ran = false;
        qsizetype result = 0;
    };

    // Runs the operations, a ring's worth per system call. An operation left with ran false
    // was not run, or failed in the ring itself rather than on its socket (the kernel refused
    // the submission, ran short of memory or buffers, cancelled it): the caller does it the
    // plain way, which gets the socket's own answer.
    void run(std::span<Operation> operations);

    static constexpr unsigned kEntries = 256;

private:
    struct Token
    {
    };

public:
    explicit SocketRing(Token) {}

private:
    friend struct SocketRingProbe; // tests

    io_uring m_ring{};
    bool m_ready = false;
    // Tests: the error with which the ring fails every read itself, leaving its socket alone
    // (0: none), and how many it failed so.
    int m_readFailure = 0;
    int m_readsFailed = 0;
};

} // namespace platform
