#pragma once
// Timer component over QTimer, ticking on the creating thread's event loop.

#include "platform/timer.h"

#include <QTimer>

namespace platform {

class QtTimer final : public ITimer
{
public:
    QtTimer();
    int interval() const override { return m_interval; }
    void setInterval(int msec) override;
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool on) override;

private:
    void apply();
    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = false;
};

} // namespace platform
