#include "tests/support/fake_timer.h"

#include "tests/support/manual_clock.h"

namespace testsupport {

FakeTimer::FakeTimer(ManualClock &clock) : m_clock(&clock), m_id(clock.enrol(this)) {}

FakeTimer::~FakeTimer()
{
    if (m_clock)
        m_clock->withdraw(m_id);
}

void FakeTimer::setInterval(int msec)
{
    m_interval = msec;
    // Takes effect on the next enable; an interval of 0 or less stops ticking at once.
    if (m_interval <= 0)
        m_due = -1;
}

void FakeTimer::setEnabled(bool on)
{
    m_enabled = on;
    schedule();
}

void FakeTimer::schedule()
{
    m_due = (m_enabled && m_interval > 0 && m_clock) ? m_clock->elapsedMsecs() + m_interval : -1;
}

} // namespace testsupport
