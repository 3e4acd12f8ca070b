#pragma once
// A clock that moves only when the test says so, and drives the FakeTimers created on it.

#include "platform/clock.h"

#include <cstdint>
#include <map>

namespace testsupport {

class FakeTimer;

class ManualClock final : public platform::Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    ~ManualClock() override;

    QDateTime now() const override { return m_now; }
    // Kept as the wall clock shows it, as the system clock gives it.
    void set(const QDateTime &now) { m_now = platform::wallClock(now.date(), now.time()); }
    // Moves time forward, firing every timer that falls due, in time order.
    void advance(qint64 msec);
    qint64 elapsedMsecs() const { return m_elapsed; }

private:
    friend class FakeTimer;
    std::uint64_t enrol(FakeTimer *timer);
    void withdraw(std::uint64_t id);

    QDateTime m_now;
    qint64 m_elapsed = 0; // ms since the clock was created
    std::uint64_t m_nextId = 1;
    std::map<std::uint64_t, FakeTimer *> m_timers;
};

} // namespace testsupport
