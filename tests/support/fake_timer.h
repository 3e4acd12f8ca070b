#pragma once
// Timer component driven by a ManualClock: ticks when the clock passes its due time.

#include "platform/timer.h"

#include <QtGlobal>
#include <cstdint>

namespace testsupport {

class ManualClock;

class FakeTimer final : public platform::ITimer
{
public:
    explicit FakeTimer(ManualClock &clock);
    ~FakeTimer() override;

    int interval() const override { return m_interval; }
    void setInterval(int msec) override;
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool on) override;

    // Clock time (ms since its creation) of the next tick; -1 when none is due.
    qint64 dueAt() const { return m_due; }
    int ticks() const { return m_ticks; }

private:
    friend class ManualClock;
    void schedule();
    ManualClock *m_clock;
    std::uint64_t m_id;
    int m_interval = 0;
    bool m_enabled = false;
    qint64 m_due = -1;
    int m_ticks = 0;
};

} // namespace testsupport
