#include "platform/stage_meter.h"

#include <utility>

namespace platform {

namespace {

// Initial-exec: the library is loaded with the program, so reaching the pointer is one load
// relative to the thread pointer, not a call into the dynamic linker.
__attribute__((tls_model("initial-exec"))) thread_local StageMeter *t_meter = nullptr;

} // namespace

StageMeter *StageMeter::current() { return t_meter; }

StageMeter::Installed::Installed(StageMeter &meter) : m_previous(t_meter) { t_meter = &meter; }

StageMeter::Installed::~Installed() { t_meter = m_previous; }

qint64 StageMeter::totalNs() const
{
    qint64 sum = 0;
    for (const qint64 v : ns)
        sum += v;
    return sum;
}

void StageMeter::charge(Clock::time_point now)
{
    if (m_running >= 0)
        ns[std::size_t(m_running)] += std::chrono::duration_cast<std::chrono::nanoseconds>(now - m_since).count();
    m_since = now;
}

int StageMeter::enter(Stage stage)
{
    charge(Clock::now());
    ++entries[std::size_t(stage)];
    return std::exchange(m_running, int(stage));
}

void StageMeter::leave(int previous)
{
    charge(Clock::now());
    m_running = previous;
}

} // namespace platform
