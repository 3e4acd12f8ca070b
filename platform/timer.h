#pragma once
// Timer component: an interval in milliseconds, an enabled flag and a tick event.
// Disabling and enabling restarts the full interval; an interval of 0 or less never ticks.

#include "platform/event.h"

namespace platform {

class ITimer
{
public:
    virtual ~ITimer() = default;
    virtual int interval() const = 0;
    virtual void setInterval(int msec) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool on) = 0;

    // Disable then enable: the full interval starts again.
    void restart()
    {
        setEnabled(false);
        setEnabled(true);
    }

    // A new interval; a running timer starts it at once, a stopped one stays stopped.
    void changeInterval(int msec)
    {
        const bool running = enabled();
        setEnabled(false);
        setInterval(msec);
        setEnabled(running);
    }

    Event<> tick;
};

} // namespace platform
