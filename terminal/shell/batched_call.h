#pragma once
// A piece of work that many events ask for and that runs once, at the end of the batch in
// which it was asked for (RefreshScheduler), after the lists have announced their changes.

#include "terminal/shell/refresh_scheduler.h"

#include <functional>

namespace marvane {

class BatchedCall final : private RefreshClient
{
public:
    BatchedCall(RefreshScheduler &scheduler, std::function<void()> work);
    ~BatchedCall() override;
    BatchedCall(const BatchedCall &) = delete;
    BatchedCall &operator=(const BatchedCall &) = delete;

    // Asks for the work in the coming batch; asking again before it runs changes nothing.
    void ask();
    bool asked() const { return m_asked; }
    // How often the work has run.
    int runs() const { return m_runs; }

private:
    void flushChanges() override;

    RefreshScheduler &m_scheduler;
    std::function<void()> m_work;
    bool m_asked = false;
    int m_runs = 0;
};

} // namespace marvane
