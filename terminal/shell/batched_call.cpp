/*
 * Registers with the scheduler at most once per batch and runs the work when the scheduler flushes
 * it.
 */
#include "terminal/shell/batched_call.h"

namespace marvane {

BatchedCall::BatchedCall(RefreshScheduler &scheduler, std::function<void()> work)
    : m_scheduler(scheduler), m_work(std::move(work))
{
}

BatchedCall::~BatchedCall()
{
    if (m_asked)
        m_scheduler.withdraw(this);
}

void BatchedCall::ask()
{
    if (m_asked)
        return;
    m_asked = true;
    m_scheduler.request(this);
}

void BatchedCall::flushChanges()
{
    // Cleared before the work runs, so an ask made by the work itself registers anew.
    m_asked = false;
    ++m_runs;
    if (m_work)
        m_work();
}

} // namespace marvane
