#pragma once
// Waiting on the event loop in the benchmarks that measure this process's CPU time.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace marvanebench {

// Runs the event loop until done() holds or limitMs have passed; false on the limit. The loop
// sleeps while nothing happens, as a program's own loop does: QCoreApplication::processEvents
// with a time limit never waits, and a loop around it would bill its spinning to the process.
template <typename Done>
bool waitUntil(Done done, int limitMs)
{
    const QDeadlineTimer limit(limitMs);
    QTimer wake; // lets the limit be checked while nothing arrives
    wake.start(50);
    while (!done()) {
        if (limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace marvanebench
