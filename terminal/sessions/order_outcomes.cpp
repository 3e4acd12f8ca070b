#include "terminal/sessions/order_outcomes.h"

#include "platform/clock.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"

#include <algorithm>
#include <utility>

namespace marvane {

OrderOutcomes::OrderOutcomes(const CClientAPIManagers &sessions, std::shared_ptr<const platform::Clock> clock)
    : m_sessions(sessions), m_clock(std::move(clock))
{
}

void OrderOutcomes::sent(const CClientAPIManager &sender, qint32 orderId, std::optional<qint32> ticket)
{
    // An outcome already told (another session read the push before this one read its answer)
    // leaves nothing to wait for.
    const auto reads = m_reads.constFind(orderId);
    if (reads != m_reads.cend() && reads->told)
        return;
    m_sent.insert(orderId, Sent{&sender, ticket});
}

OrderOutcomes::Telling OrderOutcomes::read(const CClientAPIManager &reader, qint32 account, qint32 orderId)
{
    // A session that does not act for the account (a login still loading) neither tells nor
    // counts as a reader.
    if (!reader.sendsFor(account))
        return {};
    const QDateTime now = m_clock->now();
    forgetOld(now);
    auto reads = m_reads.find(orderId);
    if (reads == m_reads.end()) {
        reads = m_reads.insert(orderId, Reads{});
        m_firstReads.emplace_back(now, orderId);
    }
    Telling telling;
    const auto sent = m_sent.constFind(orderId);
    if (!reads->told) {
        const bool own = sent != m_sent.cend() && sent->sender == &reader;
        const bool serverOwn = sent == m_sent.cend() && m_sessions.TradingSession(account) == &reader;
        if (own || serverOwn) {
            reads->told = true;
            telling.tells = true;
            if (own)
                telling.ticket = sent->ticket;
        }
    }
    // Told: the order's record leaves once its sender has read the push too.
    if (reads->told && sent != m_sent.cend() && sent->sender == &reader)
        m_sent.erase(sent);
    if (std::find(reads->readers.begin(), reads->readers.end(), &reader) == reads->readers.end())
        reads->readers.push_back(&reader);
    if (readByAll(*reads, account))
        m_reads.erase(reads);
    return telling;
}

bool OrderOutcomes::readByAll(const Reads &reads, qint32 account) const
{
    for (const CClientAPIManager *session : m_sessions.SessionsOf(account)) {
        if (session->sendsFor(account) &&
            std::find(reads.readers.begin(), reads.readers.end(), session) == reads.readers.end())
            return false;
    }
    return true;
}

void OrderOutcomes::forgetOld(const QDateTime &now)
{
    while (!m_firstReads.empty() && m_firstReads.front().first.msecsTo(now) > ForgetMsecs) {
        m_reads.remove(m_firstReads.front().second);
        m_firstReads.pop_front();
    }
}

void OrderOutcomes::dropped(const CClientAPIManager &session)
{
    m_sent.removeIf([&session](const auto &entry) { return entry.value().sender == &session; });
    for (Reads &reads : m_reads)
        std::erase(reads.readers, &session);
}

} // namespace marvane
