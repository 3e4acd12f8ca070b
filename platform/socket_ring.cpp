#include "platform/socket_ring.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>

namespace platform {

namespace {

// Whether a completion carries what the socket itself answered (bytes, its end, nothing to read
// yet, or its failure) rather than an error of the ring's own, with the socket left as it was.
bool socketAnswered(int result)
{
    if (result >= 0)
        return true;
    switch (-result) {
    case EAGAIN:
    case EINTR:
    case ECONNRESET:
    case ECONNREFUSED:
    case ECONNABORTED:
    case ETIMEDOUT:
    case EPIPE:
    case ENOTCONN:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case ENETUNREACH:
    case ENETDOWN:
    case ENETRESET:
    case EPROTO:
        return true;
    default:
        return false;
    }
}

} // namespace

std::unique_ptr<SocketRing> SocketRing::create()
{
    auto ring = std::make_unique<SocketRing>(Token{});
    if (io_uring_queue_init(kEntries, &ring->m_ring, 0) < 0)
        return nullptr;
    ring->m_ready = true;
    io_uring_probe *probe = io_uring_get_probe_ring(&ring->m_ring);
    const bool works =
        probe && io_uring_opcode_supported(probe, IORING_OP_SEND) && io_uring_opcode_supported(probe, IORING_OP_RECV);
    if (probe)
        io_uring_free_probe(probe);
    if (!works)
        return nullptr;
    return ring;
}

SocketRing::~SocketRing()
{
    if (m_ready)
        io_uring_queue_exit(&m_ring);
}

void SocketRing::run(std::span<Operation> operations)
{
    for (Operation &op : operations)
        op.ran = false;
    for (std::size_t from = 0; m_ready && from < operations.size(); from += kEntries) {
        const std::size_t count = std::min<std::size_t>(kEntries, operations.size() - from);
        for (std::size_t i = from; i < from + count; ++i) {
            Operation &op = operations[i];
            io_uring_sqe *entry = io_uring_get_sqe(&m_ring);
            // Without MSG_DONTWAIT the kernel would wait for the socket instead of answering
            // -EAGAIN, and the submission's wait below would block the thread.
            if (op.write)
                io_uring_prep_send(entry, op.fd, op.data, std::size_t(op.size), MSG_NOSIGNAL | MSG_DONTWAIT);
            else if (m_readFailure)
                io_uring_prep_nop(entry);
            else
                io_uring_prep_recv(entry, op.fd, op.data, std::size_t(op.size), MSG_DONTWAIT);
            io_uring_sqe_set_data64(entry, i);
        }
        const int submitted = io_uring_submit_and_wait(&m_ring, count);
        unsigned head = 0;
        unsigned seen = 0;
        io_uring_cqe *done = nullptr;
        io_uring_for_each_cqe(&m_ring, head, done)
        {
            ++seen;
            const std::size_t i = std::size_t(io_uring_cqe_get_data64(done));
            if (i >= from && i < from + count) {
                Operation &op = operations[i];
                int result = done->res;
                if (!op.write && m_readFailure) {
                    result = m_readFailure;
                    ++m_readsFailed;
                }
                op.ran = socketAnswered(result);
                op.result = result;
            }
        }
        io_uring_cq_advance(&m_ring, seen);
        if (submitted != int(count)) {
            // Entries the kernel did not take would go out with the next run, pointing at
            // rooms and bytes gone by then: a fresh ring instead.
            io_uring_queue_exit(&m_ring);
            m_ready = io_uring_queue_init(kEntries, &m_ring, 0) >= 0;
            return;
        }
    }
}

} // namespace platform
