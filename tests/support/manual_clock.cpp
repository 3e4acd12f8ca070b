/*
 * Moves wall time and elapsed milliseconds together and fires enrolled FakeTimers in due order;
 * timers enrol on construction and withdraw on destruction, and the clock detaches them if it dies
 * first.
 */
#include "tests/support/manual_clock.h"

#include "tests/support/fake_timer.h"

namespace testsupport {

ManualClock::ManualClock(QDateTime start) : m_now(platform::wallClock(start.date(), start.time())) {}

ManualClock::~ManualClock()
{
    // Cleared so a later FakeTimer destructor skips withdraw on this destroyed clock.
    for (auto &[id, timer] : m_timers)
        timer->m_clock = nullptr;
}

std::uint64_t ManualClock::enrol(FakeTimer *timer)
{
    const auto id = m_nextId++;
    m_timers.emplace(id, timer);
    return id;
}

void ManualClock::withdraw(std::uint64_t id)
{
    m_timers.erase(id);
}

void ManualClock::advance(qint64 msec)
{
    // Example: a timer enabled at 0 with interval 100 ticks at 100 and 200 under advance(250),
    // leaving it due at 300 and elapsed at 250.
    const qint64 target = m_elapsed + msec;
    for (;;) {
        // The earliest due timer; ties go to the one created first.
        std::uint64_t nextId = 0;
        qint64 nextDue = -1;
        // Rescanned after every tick, so timers a handler destroyed, created or rescheduled are
        // taken into account.
        for (const auto &[id, timer] : m_timers) {
            if (timer->m_due >= 0 && timer->m_due <= target && (nextDue < 0 || timer->m_due < nextDue)) {
                nextDue = timer->m_due;
                nextId = id;
            }
        }
        if (nextDue < 0)
            break;
        m_now = m_now.addMSecs(nextDue - m_elapsed);
        m_elapsed = nextDue;
        FakeTimer *timer = m_timers.at(nextId);
        timer->m_due = nextDue + timer->m_interval; // next tick, unless the handler changes it
        ++timer->m_ticks;
        timer->tick.raise(); // may destroy the timer
    }
    m_now = m_now.addMSecs(target - m_elapsed);
    m_elapsed = target;
}

} // namespace testsupport
