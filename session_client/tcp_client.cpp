#include "session_client/tcp_client.h"

#include "general/process.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/stage_meter.h"

#include <QDebug>
#include <QRandomGenerator>
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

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

    m_reconnectDelay = drawReconnectDelay();
    m_oConnectTimer->setInterval(m_reconnectDelay);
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
    m_oConnectTimer->setInterval(m_reconnectDelay);
    m_oConnectTimer->restart();
    connectAttempt();
    m_bReloginPending = m_autoReloginOption;
}

void CTcpClient::ConnectAfterDelay(int doublings)
{
    m_bReloginPending = m_autoReloginOption;
    const qint64 first = qint64(m_reconnectDelay) << std::clamp(doublings, 0, 16);
    m_oConnectTimer->setInterval(int(std::min<qint64>(first, MaxFirstDelay)));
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
    // Only the first attempt after a ConnectAfterDelay waits longer.
    if (m_oConnectTimer->interval() != m_reconnectDelay)
        m_oConnectTimer->changeInterval(m_reconnectDelay);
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
        raiseStateTrapped(0);
        return;
    }
    if (m_oTCP->state() != platform::StateClosed || m_bLossReported)
        return;
    m_bLossReported = true;
    m_oHandshakeMsgTimer->setEnabled(false);
    if (m_autoReloginOption && m_bReloginPending)
        m_oConnectTimer->restart();
    raiseStateTrapped(1);
}

// The state event is the connection's own: a fault of the chain above (the session, the API
// and their listeners) must not reach the socket that reported the state, whose other
// connections it would disturb. A connection that came up is dropped and made again, as after
// a message that could not be handled; a loss is already handled, its reconnect set.
void CTcpClient::raiseStateTrapped(int status)
{
    const std::weak_ptr<char> alive = m_life;
    try {
        State.raise(status);
    } catch (const std::exception &e) {
        if (alive.expired())
            return;
        qWarning("A fault while the connection to %s reported it %s: %s", qUtf8Printable(m_serverAddress),
                 status == 0 ? "up" : "lost", e.what());
        if (status == 0 && m_oTCP->state() == platform::StateConnected)
            Disconnect(m_bReloginPending);
    }
}

void CTcpClient::SetMessageHandler(MessageHandler handler)
{
    m_messageHandler = handler ? std::make_shared<const MessageHandler>(std::move(handler)) : nullptr;
}

// A receipt being handed out. When a listener brings the next receipt in, the messages of this
// one still to come are copied out of the reader, so that the next receipt's messages go first.
struct CTcpClient::Receipt
{
    struct Copy
    {
        QString text;
        qdg::framing::MessageMarks marks;
        std::vector<qsizetype> parameterMarks;
    };
    // A vector read from its front: nothing is allocated for a receipt no listener interrupts.
    std::vector<Copy> rest;
    std::size_t restNext = 0;
    bool restTaken = false;

    void takeRest(qdg::framing::MessageReader &reader)
    {
        restTaken = true;
        qdg::framing::ReadMessage message;
        while (reader.next(message)) {
            rest.push_back(Copy{message.text.toString(), message.marks,
                                {message.parameterMarks, message.parameterMarks + message.parameterMarkCount}});
        }
    }
};

void CTcpClient::onSocketReceive()
{
    const platform::StageScope stage(platform::StageMeter::Parse);
    const std::weak_ptr<char> alive = m_life;
    Receipt receipt;
    Receipt *const outer = std::exchange(m_receiving, &receipt);
    try {
        qdg::framing::MessageReader &reader = m_process->Reader();
        if (outer && !outer->restTaken)
            outer->takeRest(reader);
        reader.append(m_oTCP->receive());
        handOut(receipt, alive);
    } catch (const std::exception &e) {
        if (alive.expired())
            return;
        qWarning("Dropping the connection to %s after a message it could not handle: %s",
                 qUtf8Printable(m_serverAddress), e.what());
        // A listener that ended the connection for good before the fault keeps it ended.
        m_receiving = outer;
        Disconnect(m_bReloginPending);
        if (alive.expired())
            return;
        if (m_bReloginPending)
            DisconnectBadMsg.raise(platform::faultMessage(e));
    }
    if (!alive.expired())
        m_receiving = outer;
}

void CTcpClient::handOut(Receipt &receipt, const std::weak_ptr<char> &alive)
{
    qdg::framing::MessageReader &reader = m_process->Reader();
    const std::shared_ptr<const MessageHandler> handler = m_messageHandler;
    qdg::framing::ReadMessage message;
    // The buffer of the message being handled: a listener that runs an event loop may bring
    // the next receipt in meanwhile, and the reader then lets go of (or rewrites) its own.
    QString held;
    Receipt::Copy copy;
    for (;;) {
        if (receipt.restTaken) {
            if (receipt.restNext == receipt.rest.size())
                break;
            copy = std::move(receipt.rest[receipt.restNext++]);
            message = {copy.text, copy.marks, copy.parameterMarks.data(), qsizetype(copy.parameterMarks.size()),
                       &copy.text};
        } else if (!reader.next(message)) {
            break;
        } else if (held.constData() != message.source->constData()) {
            held = *message.source;
        }
        if (handler)
            (*handler)(message);
        if (alive.expired())
            return;
        if (Receive.hasSlots())
            Receive.raise(message.text.toString());
        // A listener may have dropped the connection or destroyed this object: the rest of
        // the receipt belongs to a connection that is gone.
        if (alive.expired() || m_oTCP->state() != platform::StateConnected)
            return;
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
