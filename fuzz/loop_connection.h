#pragma once
// Seams for the receive-path fuzz targets: a connection that connects at once and delivers what
// the input holds, and timers that never tick, so only the received stream drives the code.

#include "platform/socket_connection.h"
#include "platform/timer.h"

#include <QString>

#include <utility>

namespace fuzzing {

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

} // namespace fuzzing
