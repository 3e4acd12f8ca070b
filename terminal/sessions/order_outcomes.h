#pragma once
// Which session tells the outcome of a market order or a close: the server reports it to every
// session of the account (the order's status push), and the operator hears of it once. The
// session that sent the order tells it; an order that no session of the terminal sent (the
// server's own) is told by the account's trading session. Whatever order the sessions read the
// push in, the first read decides and the others stay quiet.

#include <QDateTime>
#include <QHash>
#include <QtGlobal>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Clock;
}

namespace marvane {

class CClientAPIManager;
class CClientAPIManagers;

class OrderOutcomes
{
public:
    OrderOutcomes(const CClientAPIManagers &sessions, std::shared_ptr<const platform::Clock> clock);

    // The server took an order that `sender` sent and tells its outcome later; `ticket` is the
    // position a close order closes.
    void sent(const CClientAPIManager &sender, qint32 orderId, std::optional<qint32> ticket = std::nullopt);

    struct Telling
    {
        bool tells = false;
        std::optional<qint32> ticket; // the position, for a close that the reader sent
    };
    // `reader`, a session of `account`, reads the order's outcome: whether it is the one that
    // tells it. An order's record leaves once its outcome is told.
    Telling read(const CClientAPIManager &reader, qint32 account, qint32 orderId);

    // The session's connection is lost, or the session ends: the outcomes of the orders it sent
    // will not come to it, and it reads no more.
    void dropped(const CClientAPIManager &session);

    // Records kept now, for a check: orders sent whose outcome is not told, and outcomes that
    // sessions of the account are still to read.
    qsizetype sentCount() const { return m_sent.size(); }
    qsizetype readingCount() const { return m_reads.size(); }

private:
    struct Sent
    {
        const CClientAPIManager *sender = nullptr;
        std::optional<qint32> ticket;
    };
    struct Reads
    {
        bool told = false;
        std::vector<const CClientAPIManager *> readers;
    };
    // Every session that trades the account has read the outcome.
    bool readByAll(const Reads &reads, qint32 account) const;
    // An outcome that a session will never read (the server told only the requester) is
    // forgotten this long after its first read.
    static constexpr qint64 ForgetMsecs = 10000;
    void forgetOld(const QDateTime &now);

    const CClientAPIManagers &m_sessions;
    std::shared_ptr<const platform::Clock> m_clock;
    QHash<qint32, Sent> m_sent;   // by order id
    QHash<qint32, Reads> m_reads; // by order id, from the first read on
    std::deque<std::pair<QDateTime, qint32>> m_firstReads; // oldest first
};

} // namespace marvane
