#pragma once
// Gathers the terminal's list writes into batches. A write marks its model changed and asks for
// a batch; the batch ends once the event loop has handled the waiting input (the dispatcher's
// about-to-block moment), and at most once per 16 ms: a timer from the runtime holds back a
// batch that would come sooner. At the end of a batch every model with changes announces them
// once.
//
// Input that comes over many sockets (one price for hundreds of sessions) reaches the loop over
// several of its turns. So the loop ends a batch only after two turns in a row that wrote
// nothing: until then it takes turns that do not wait, which handle what has arrived meanwhile.
// A lone write waits two such turns; a stream that never pauses is cut once its batch is
// MostOpenMs old, so that the screen still follows it.
//
// The first of many senders' input may come in before the rest is sent (a price pushed to
// hundreds of sessions reaches the first at once, the others over the next milliseconds): a
// batch younger than YoungBatchMs therefore also waits until the input has paused for
// InputPauseMs of real time, blocking in the loop meanwhile. A batch that has gathered longer
// than that ends at the first pause.

#include "platform/runtime.h"
#include "platform/timer.h"

#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace marvane {

class RefreshClient
{
public:
    virtual ~RefreshClient() = default;
    // Announces everything written since the last batch.
    virtual void flushChanges() = 0;
};

class RefreshScheduler
{
public:
    static constexpr int MinimumGapMs = 16;
    // The longest a batch stays open while every loop turn brings writes.
    static constexpr int MostOpenMs = 100;
    // A batch this young ends only after the input has paused this long.
    static constexpr int YoungBatchMs = 5;
    static constexpr int InputPauseMs = 3;

    explicit RefreshScheduler(const platform::Runtime &runtime);
    ~RefreshScheduler();
    RefreshScheduler(const RefreshScheduler &) = delete;
    RefreshScheduler &operator=(const RefreshScheduler &) = delete;

    // Asks for a batch in which `client` announces its changes. A client asks once per batch.
    void request(RefreshClient *client);
    // The same, placed before the clients that asked so far: for a client whose work feeds
    // the others' announcements (labels recomputed from the batch's prices).
    void requestFirst(RefreshClient *client);
    // A client going away leaves the batch.
    void withdraw(RefreshClient *client);
    // A client wrote again into the batch it has asked for: the loop's turn was not idle.
    void wrote() { ++m_writes; }

    // The waiting input has been handled: ends the batch unless the 16 ms gap holds it back.
    // The event loop calls this when it is about to block; tests call it directly.
    void inputHandled();
    // Ends the batch now, whatever the gap.
    void runBatch();

    // Where a client's fault goes: the batch is the loop's own code, so a fault that one client
    // raises is reported here and the other clients still announce. Unset: the text is dropped.
    void setFaultReport(std::function<void(const QString &)> report) { m_faultReport = std::move(report); }

    bool pending() const { return !m_clients.empty(); }
    // A batch is being announced now.
    bool announcing() const { return m_flushing != nullptr; }
    int batches() const { return m_batches; }

private:
    void holdBack(qint64 remainingMs);
    // The loop is about to wait: ends the batch after a turn without writes.
    void loopAboutToBlock();
    void flush(RefreshClient &client);

    std::shared_ptr<const platform::Clock> m_clock;
    std::unique_ptr<platform::ITimer> m_timer;
    std::vector<RefreshClient *> m_clients;
    std::vector<RefreshClient *> *m_flushing = nullptr; // the batch being announced
    QDateTime m_lastBatch;
    QDateTime m_opened; // the first request of the batch
    bool m_held = false;
    int m_batches = 0;
    quint64 m_writes = 0;
    quint64 m_writesSeen = 0; // at the last about-to-block
    int m_quietTurns = 0;      // turns in a row without writes
    // Real time, for the young batch's wait: when it opened, and the end of the last turn
    // that wrote.
    std::chrono::steady_clock::time_point m_openedAt;
    std::chrono::steady_clock::time_point m_lastWriteTurn;
    std::unique_ptr<QTimer> m_pauseWake; // wakes the blocked loop once the pause is long enough
    bool m_turnPosted = false;
    std::unique_ptr<QObject> m_context; // for the posted extra turn
    QMetaObject::Connection m_aboutToBlock;
    std::function<void(const QString &)> m_faultReport;
};

} // namespace marvane
