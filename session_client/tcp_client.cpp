#include "session_client/tcp_client.h"

#include "general/process.h"
#include "platform/numbers.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QStringList>
#include <exception>

namespace qdc {

namespace {

constexpr int WatchdogAtCreation = 100000;

// Each connection waits its own fixed time between connect attempts, drawn from a generator
// seeded by the system, so sessions created together do not reconnect in step.
int drawReconnectDelay()
{
    return QRandomGenerator::global()->bounded(3000, 6000);
}

} // namespace

CTcpClient::CTcpClient(const platform::Runtime &runtime)
    : m_oTCP(runtime.createConnection()),
      m_oConnectTimer(runtime.createTimer()),
      m_oHandshakeMsgTimer(runtime.createTimer())
{
    m_oTCP->stateChanged.connect([this] { onSocketState(); });
    m_oTCP->received.connect([this] { onSocketReceive(); });

    m_oConnectTimer->setInterval(drawReconnectDelay());
    m_oConnectTimer->setEnabled(false);
    m_oConnectTimer->tick.connect([this] { retryConnect(); });

    m_oHandshakeMsgTimer->setInterval(WatchdogAtCreation);
    m_oHandshakeMsgTimer->setEnabled(false);
    m_oHandshakeMsgTimer->tick.connect([this] { onWatchdogTick(); });
}

CTcpClient::~CTcpClient()
{
    // The socket may outlive this object in a message object's hands: stop it calling back.
    m_oTCP->stateChanged.disconnectAll();
    m_oTCP->received.disconnectAll();
}

void CTcpClient::Connect()
{
    m_oConnectTimer->restart();
    connectAttempt();
    m_bReloginPending = m_autoReloginOption;
}

void CTcpClient::ConnectAfterDelay()
{
    m_bReloginPending = m_autoReloginOption;
    m_oConnectTimer->restart();
}

void CTcpClient::SetDontAutoDisconnect(bool on)
{
    HandshakeMsgRecieved();
    m_dontAutoDisconnect = on;
}

void CTcpClient::Disconnect(bool vRelogin)
{
    m_bReloginPending = vRelogin && m_autoReloginOption;
    m_oConnectTimer->setEnabled(false);
    m_oTCP->close();
}

void CTcpClient::HandshakeMsgRecieved()
{
    // Only a live connection is watched: a watchdog started while down would drop the
    // reconnect attempts when it expired.
    if (m_serverType == 1 && m_oTCP->state() == platform::StateConnected)
        restartWatchdog();
}

void CTcpClient::restartWatchdog()
{
    ++m_watchdogStarts;
    m_oHandshakeMsgTimer->restart();
}

void CTcpClient::ReceiveWaiting()
{
    if (m_oTCP->state() == platform::StateConnected)
        onSocketReceive();
}

int CTcpClient::Status() const
{
    return m_oTCP->state() == platform::StateConnected ? 0 : 1;
}

void CTcpClient::SetServerPort(double port)
{
    if (port >= 1)
        m_serverPort = port;
}

bool CTcpClient::Blocked() const
{
    return m_oTCP->blocked();
}

int CTcpClient::HandshakeMsgTimer() const
{
    return m_oHandshakeMsgTimer->interval();
}

void CTcpClient::SetHandshakeMsgTimer(int msec)
{
    if (m_oHandshakeMsgTimer->enabled())
        ++m_watchdogStarts; // a running watchdog starts its new interval afresh
    m_oHandshakeMsgTimer->changeInterval(msec);
}

void CTcpClient::SetAutoReloginOption(bool on)
{
    m_autoReloginOption = on;
    m_bReloginPending = on;
}

bool CTcpClient::isConnecting() const
{
    return Status() == 1 && m_bReloginPending && m_autoReloginOption;
}

void CTcpClient::retryConnect()
{
    // A connection that is up reports itself by its state event, which may be waiting behind a
    // busy thread (thousands of sessions starting at once): a retry would drop it.
    if (m_oTCP->state() != platform::StateConnected)
        connectAttempt();
}

void CTcpClient::connectAttempt()
{
    try {
        // Blanks around a host name would make every attempt fail to resolve.
        m_oTCP->connectTo(m_serverAddress.trimmed(), platform::roundToInt32(m_serverPort));
    } catch (const std::exception &) {
        // A refused attempt is simply tried again one delay later.
        m_oConnectTimer->restart();
    }
}

void CTcpClient::onSocketState()
{
    if (m_oTCP->state() == platform::StateConnected) {
        m_oConnectTimer->setEnabled(false);
        if (m_serverType == 1)
            restartWatchdog();
        m_bLossReported = false;
        m_bReloginPending = m_autoReloginOption;
        State.raise(0);
        return;
    }
    if (m_oTCP->state() != platform::StateClosed || m_bLossReported)
        return;
    m_bLossReported = true;
    m_oHandshakeMsgTimer->setEnabled(false);
    if (m_autoReloginOption && m_bReloginPending)
        m_oConnectTimer->restart();
    State.raise(1);
}

void CTcpClient::onSocketReceive()
{
    const std::weak_ptr<char> alive = m_life;
    try {
        // Taken out while listeners run: one that runs an event loop may get here again, and
        // must not write over the rows being handed out.
        QStringList rows = std::move(m_rows);
        const qint32 count = m_process->SplitBuffer(m_oTCP->receive(), rows);
        for (qint32 i = 0; i < count; ++i) {
            Receive.raise(rows.at(i));
            // A listener may have dropped the connection or destroyed this object: the rest of
            // the batch belongs to a connection that is gone.
            if (alive.expired() || m_oTCP->state() != platform::StateConnected)
                return;
        }
        m_rows = std::move(rows);
    } catch (const std::exception &e) {
        if (alive.expired())
            return;
        qWarning("Dropping the connection to %s after a message it could not handle: %s",
                 qUtf8Printable(m_serverAddress), e.what());
        // A listener that ended the connection for good before the fault keeps it ended.
        Disconnect(m_bReloginPending);
    }
}

void CTcpClient::onWatchdogTick()
{
    if (m_dontAutoDisconnect)
        return;
    // The interval may have run out while this thread was busy elsewhere (thousands of
    // sessions logging in), with the server's handshake already here and unread: what has
    // arrived is handled first, and a handshake among it keeps the connection. So does a
    // connection that a listener ended on the way.
    const std::weak_ptr<char> alive = m_life;
    const quint64 starts = m_watchdogStarts;
    const bool connected = m_oTCP->state() == platform::StateConnected;
    ReceiveWaiting();
    if (alive.expired() || m_watchdogStarts != starts || (connected && m_oTCP->state() != platform::StateConnected))
        return;
    DisconnectNoHandshakeMsg.raise();
    Disconnect(true);
}

} // namespace qdc
