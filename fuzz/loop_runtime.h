#pragma once
// A runtime for fuzz targets that drive a session by hand: its one connection connects at once,
// keeps what it is sent out of the way and delivers what the target gives it; its timers never
// tick, so only the received stream drives the session.

#include "platform/runtime.h"

#include <QString>

#include <memory>
#include <utility>

namespace fuzzsupport {

// A connection that connects at once, keeps what it is sent out of the way, and delivers
// what the input holds.
class LoopConnection final : public platform::ISocketConnection
{
public:
    void connectTo(const QString &, int) override { setState(platform::StateConnected); }
    int state() const override { return m_state; }
    bool blocked() const override { return false; }
    QString receive() override { return std::exchange(m_pending, QString()); }
    void send(const QString &) override {}
    int localPort() const override { return m_state == platform::StateConnected ? 40000 : 0; }
    void close() override { setState(platform::StateClosed); }
    QString peerAddress() const override { return QStringLiteral("127.0.0.1"); }
    void setProxy(const platform::ProxySettings &) override {}

    void deliver(const QString &text)
    {
        // Shared rather than copied when nothing is waiting, as a socket hands over a fresh read.
        if (m_pending.isEmpty())
            m_pending = text;
        else
            m_pending += text;
        received.raise();
    }

private:
    void setState(int state)
    {
        m_state = state;
        stateChanged.raise();
    }

    int m_state = platform::StateClosed;
    QString m_pending;
};

class StillTimer final : public platform::ITimer
{
public:
    int interval() const override { return m_interval; }
    void setInterval(int msec) override { m_interval = msec; }
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool on) override { m_enabled = on; }

private:
    int m_interval = 0;
    bool m_enabled = false;
};

// The system runtime with still timers and one LoopConnection, reachable through connection.
inline platform::Runtime loopRuntime(LoopConnection *&connection)
{
    platform::Runtime runtime = platform::Runtime::system();
    runtime.createTimer = [] { return std::make_unique<StillTimer>(); };
    runtime.createConnection = [&connection] {
        auto made = std::make_unique<LoopConnection>();
        connection = made.get();
        return made;
    };
    return runtime;
}

} // namespace fuzzsupport
