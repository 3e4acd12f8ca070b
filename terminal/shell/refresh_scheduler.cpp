#include "terminal/shell/refresh_scheduler.h"

#include "terminal/shell/fault_trap.h"

#include "platform/stage_meter.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <algorithm>

namespace marvane {

RefreshScheduler::RefreshScheduler(const platform::Runtime &runtime)
    : m_clock(runtime.clock), m_timer(runtime.createTimer()), m_pauseWake(std::make_unique<QTimer>()),
      m_context(std::make_unique<QObject>())
{
    // Its tick is a loop turn, which is all it is for: the turn's end looks at the batch again.
    m_pauseWake->setSingleShot(true);
    m_pauseWake->setTimerType(Qt::PreciseTimer);
    m_timer->tick.connect([this] {
        m_timer->setEnabled(false);
        m_held = false;
        runBatch();
    });
    if (auto *dispatcher = QAbstractEventDispatcher::instance())
        m_aboutToBlock = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                          [this] { loopAboutToBlock(); });
}

RefreshScheduler::~RefreshScheduler()
{
    QObject::disconnect(m_aboutToBlock);
}

void RefreshScheduler::request(RefreshClient *client)
{
    const bool first = m_clients.empty();
    m_clients.push_back(client);
    ++m_writes;
    if (!first)
        return;
    m_opened = m_clock->now();
    m_openedAt = m_lastWriteTurn = std::chrono::steady_clock::now();
    if (m_held || !m_lastBatch.isValid())
        return;
    const qint64 since = m_lastBatch.msecsTo(m_clock->now());
    if (since >= 0 && since < MinimumGapMs)
        holdBack(MinimumGapMs - since);
}

void RefreshScheduler::requestFirst(RefreshClient *client)
{
    request(client);
    std::rotate(m_clients.begin(), m_clients.end() - 1, m_clients.end());
}

void RefreshScheduler::withdraw(RefreshClient *client)
{
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), client), m_clients.end());
    if (m_flushing)
        std::replace(m_flushing->begin(), m_flushing->end(), client, static_cast<RefreshClient *>(nullptr));
}

void RefreshScheduler::inputHandled()
{
    if (!m_held && !m_clients.empty())
        runBatch();
}

void RefreshScheduler::loopAboutToBlock()
{
    if (m_held || m_clients.empty())
        return;
    // A turn may only read a socket and queue its handling for the next turn: two turns
    // without writes in a row are the end of the input.
    const auto now = std::chrono::steady_clock::now();
    if (m_writes == m_writesSeen) {
        ++m_quietTurns;
    } else {
        m_quietTurns = 0;
        m_lastWriteTurn = now;
    }
    m_writesSeen = m_writes;
    const qint64 age = m_opened.msecsTo(m_clock->now());
    if (age < 0 || age >= MostOpenMs) {
        runBatch();
        return;
    }
    if (m_quietTurns >= 2) {
        using std::chrono::milliseconds;
        const auto paused = now - m_lastWriteTurn;
        if (now - m_openedAt >= milliseconds(YoungBatchMs) || paused >= milliseconds(InputPauseMs)) {
            runBatch();
            return;
        }
        // The loop blocks until input comes or the pause is long enough.
        if (!m_pauseWake->isActive()) {
            const auto left = std::chrono::ceil<milliseconds>(milliseconds(InputPauseMs) - paused);
            m_pauseWake->start(int(std::max<milliseconds::rep>(1, left.count())));
        }
        return;
    }
    // One more turn that does not wait for input; the loop comes back here after it.
    if (!m_turnPosted) {
        m_turnPosted = true;
        QMetaObject::invokeMethod(m_context.get(), [this] { m_turnPosted = false; }, Qt::QueuedConnection);
    }
}

void RefreshScheduler::runBatch()
{
    m_pauseWake->stop();
    if (m_held) {
        m_held = false;
        m_timer->setEnabled(false);
    }
    m_lastBatch = m_clock->now();
    if (m_clients.empty())
        return;
    const platform::StageScope stage(platform::StageMeter::BatchEnd);
    ++m_batches;
    // A client may ask again while announcing (a view that writes back); that starts the next batch.
    // A client that goes away during the batch (a handler dropped its list) is skipped.
    std::vector<RefreshClient *> clients = std::exchange(m_clients, {});
    m_flushing = &clients;
    for (RefreshClient *client : clients) {
        if (client)
            flush(*client);
    }
    m_flushing = nullptr;
}

void RefreshScheduler::flush(RefreshClient &client)
{
    deliverTrapped(
        [&client] {
            client.flushChanges();
            return true;
        },
        m_faultReport);
}

void RefreshScheduler::holdBack(qint64 remainingMs)
{
    m_held = true;
    m_timer->setInterval(int(remainingMs));
    m_timer->setEnabled(true);
}

} // namespace marvane
