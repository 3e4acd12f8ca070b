#include "trading/infrastructure/tcp_client.h"

#include "trading/infrastructure/proxy_connection.h"
#include "trading/infrastructure/tcp_send_object.h"

#include "platform/fault.h"
#include "platform/numbers.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QStringList>

#include <exception>

namespace kestro {

namespace {

constexpr int WatchdogAtCreation = 100000;

// Each client waits its own fixed time between connect attempts, 5000 to 10999 ms, drawn from
// the system-seeded generator, so clients created together do not reconnect in step.
int drawReconnectDelay()
{
    return QRandomGenerator::global()->bounded(5000, 11000);
}

platform::ProxyType platformProxyType(ProxyTypeEnum type)
{
    switch (type) {
    case HTTPProxy: return platform::ProxyType::Http;
    case Socks4Proxy: return platform::ProxyType::Socks4;
    case Socks5Proxy: return platform::ProxyType::Socks5;
    }
    throw platform::Fault(platform::FaultKind::InvalidArgument, QStringLiteral("unknown proxy type %1").arg(type));
}

std::unique_ptr<platform::ITimer> disabledTimer(const platform::Runtime &runtime, int interval)
{
    auto timer = runtime.createTimer();
    timer->setInterval(interval);
    timer->setEnabled(false);
    return timer;
}

} // namespace

CTcpClient::CTcpClient(const platform::Runtime &runtime)
    : CTcpClient(runtime, std::make_unique<ProxyTester>(runtime))
{
}

CTcpClient::CTcpClient(const platform::Runtime &runtime, std::unique_ptr<IProxyTester> proxyLibrary)
    : m_lProxyLibrary(std::move(proxyLibrary)),
      m_oTCP(std::make_shared<ProxyConnection>(runtime.createConnection())),
      m_oConnectTimer(disabledTimer(runtime, drawReconnectDelay())),
      m_oHandshakeMsgTimer(disabledTimer(runtime, WatchdogAtCreation)),
      m_oSendTimer(disabledTimer(runtime, SendIntervalMsecs)),
      m_oProxyTestTimer(disabledTimer(runtime, ProxyTestIntervalMsecs))
{
    m_oTCP->stateChanged.connect([this] { onSocketState(); });
    m_oTCP->received.connect([this] { onSocketReceive(); });
    m_oConnectTimer->tick.connect([this] { connectAttempt(); });
    m_oHandshakeMsgTimer->tick.connect([this] { Disconnect(true); });
    m_oSendTimer->tick.connect([this] { onSendTick(); });
    m_oProxyTestTimer->tick.connect([this] { onProxyTestTick(); });
}

CTcpClient::~CTcpClient()
{
    Deallocate();
}

void CTcpClient::Deallocate()
{
    if (m_deallocated)
        return;
    m_deallocated = true;
    for (auto *timer : {m_oConnectTimer.get(), m_oHandshakeMsgTimer.get(), m_oSendTimer.get(), m_oProxyTestTimer.get()}) {
        timer->setEnabled(false);
        timer->tick.disconnectAll();
    }
    // The socket may outlive this object in a message object's hands: stop it calling back.
    m_oTCP->stateChanged.disconnectAll();
    m_oTCP->received.disconnectAll();
    m_oTCP->close();
    m_oSendQueue.Clear();
    m_oDataProtocol.ClearBuffer();
    if (m_lProxyLibrary)
        m_lProxyLibrary->ZvClose(m_lProxyHandle);
}

void CTcpClient::Connect()
{
    m_oConnectTimer->restart();
    connectAttempt();
    m_bReloginPending = m_autoReloginOption;
}

void CTcpClient::Send(const QString &txt)
{
    qint32 bytes = qint32(txt.size());
    SentData.raise(bytes);
    auto node = std::make_shared<CTCPSendObject>();
    node->SetSendText(txt);
    std::shared_ptr<IQueueNode> queued = node;
    m_oSendQueue.Enqueue(queued); // a full queue drops the text
    m_oSendTimer->restart();
    onSendTick();
    SafeRelease(node);
}

void CTcpClient::Disconnect(bool vRelogin)
{
    m_bReloginPending = vRelogin && m_autoReloginOption;
    m_oConnectTimer->setEnabled(false);
    m_oTCP->close();
}

void CTcpClient::HandshakeMsgRecieved()
{
    // Only a live connection is watched: a watchdog expiring while down would stop the
    // reconnect attempts.
    if (m_serverType == DisconnectWhenNoHandshakMsgType && m_oTCP->state() == platform::StateConnected)
        m_oHandshakeMsgTimer->restart();
}

TCPClientStatusType CTcpClient::status() const
{
    return m_oTCP->state() == platform::StateConnected ? STATUS_CONNECTED : STATUS_DISCONNECTED;
}

void CTcpClient::SetServerPort(double port)
{
    if (port >= 1)
        m_serverPort = port;
}

qint32 CTcpClient::proxyPort() const
{
    return platform::roundToInt32(m_proxyPort);
}

bool CTcpClient::Blocked() const
{
    return m_oTCP->blocked();
}

qint32 CTcpClient::HandshakeMsgTimer() const
{
    return m_oHandshakeMsgTimer->interval();
}

void CTcpClient::SetHandshakeMsgTimer(qint32 msec)
{
    m_oHandshakeMsgTimer->changeInterval(msec);
}

void CTcpClient::SetAutoReloginOption(bool on)
{
    m_autoReloginOption = on;
    m_bReloginPending = on;
}

bool CTcpClient::isConnecting() const
{
    return status() == STATUS_DISCONNECTED && m_bReloginPending && m_autoReloginOption;
}

IProxyTester &CTcpClient::proxyLibrary() const
{
    if (!m_lProxyLibrary)
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("no proxy tester is available"));
    return *m_lProxyLibrary;
}

void CTcpClient::TestProxy(const QString &proxyAddress, qint32 proxyPort, const QString &Username,
                           const QString &Password, ProxyTypeEnum ProxyType)
{
    IProxyTester &library = proxyLibrary();
    const qint32 started =
        library.ZvTestProxyAsync(proxyAddress, proxyPort, Username, Password, ProxyTestHost, 0, ProxyType);
    m_oProxyTestTimer->setEnabled(false);
    if (started != 0) {
        QString error;
        library.ZvGetLastError(error);
        raiseProxyTestResult(ProxyNotWork, error);
        return;
    }
    m_oProxyTestTimer->setEnabled(true);
}

void CTcpClient::onProxyTestTick()
{
    QString message = QStringLiteral("Test result string");
    const qint32 result = proxyLibrary().ZvGetTestProxyResult(message);
    if (result == -1)
        return; // still testing
    m_oProxyTestTimer->setEnabled(false);
    if (result == 0)
        raiseProxyTestResult(ProxyWorks, {});
    else
        raiseProxyTestResult(ProxyNotWork, message);
}

void CTcpClient::raiseProxyTestResult(ProxyTestResultEnum result, QString message)
{
    ProxyTestResult.raise(result, message);
}

void CTcpClient::connectAttempt()
{
    try {
        if (m_proxyEnabled) {
            m_oTCP->close();
            m_oTCP->setProxy({platformProxyType(m_proxyType), m_proxyAddress, m_proxyUsername, m_proxyPassword,
                              platform::roundToInt32(m_proxyPort)});
        } else {
            // A proxy switched off earlier must not linger on the socket.
            m_oTCP->setProxy({});
        }
        m_oTCP->connectTo(m_serverAddress, platform::roundToInt32(m_serverPort));
    } catch (const std::exception &) {
        // A refused attempt is simply tried again one delay later.
        m_oConnectTimer->restart();
    }
}

void CTcpClient::onSocketState()
{
    if (m_oTCP->state() == platform::StateConnected) {
        m_oConnectTimer->setEnabled(false);
        if (m_serverType == DisconnectWhenNoHandshakMsgType)
            m_oHandshakeMsgTimer->restart();
        const std::weak_ptr<char> alive = m_life;
        TCPClientStatusType up = STATUS_CONNECTED;
        state.raise(up);
        if (alive.expired())
            return;
        m_bLossReported = false;
        m_bReloginPending = m_autoReloginOption;
        return;
    }
    if (m_oTCP->state() != platform::StateClosed || m_bLossReported)
        return;
    m_bLossReported = true;
    m_oHandshakeMsgTimer->setEnabled(false);
    m_oSendQueue.Clear();
    m_oSendTimer->setEnabled(false);
    if (m_autoReloginOption && m_bReloginPending)
        m_oConnectTimer->restart();
    m_oDataProtocol.ClearBuffer();
    TCPClientStatusType down = STATUS_DISCONNECTED;
    state.raise(down);
}

void CTcpClient::onSocketReceive()
{
    const std::weak_ptr<char> alive = m_life;
    try {
        const QString text = m_oTCP->receive();
        qint32 bytes = qint32(text.size());
        ReceivedData.raise(bytes);
        if (alive.expired())
            return;
        HandshakeMsgRecieved(); // any data is a sign of life here
        // Taken out while listeners run: one that runs an event loop may get here again.
        QStringList rows = std::move(m_rows);
        const qint32 count = m_oDataProtocol.SplitBuffer(text, rows);
        for (qint32 i = 0; i < count; ++i) {
            QString row = rows.at(i);
            Receive.raise(row);
            if (alive.expired())
                return;
        }
        m_rows = std::move(rows);
    } catch (const std::exception &e) {
        // A message that cannot be handled ends this receipt, never the program: the rest of
        // it belongs to a stream out of step, so the connection is dropped and made again.
        if (alive.expired())
            return;
        qWarning("Dropping the connection to %s after a message it could not handle: %s",
                 qUtf8Printable(m_serverAddress), e.what());
        // A listener that ended the connection for good before the fault keeps it ended.
        Disconnect(m_bReloginPending);
    }
}

void CTcpClient::onSendTick()
{
    // A NotConnected listener that sends again would otherwise meet the same head over and over.
    if (m_inSendTick)
        return;
    const std::weak_ptr<char> alive = m_life;
    m_inSendTick = true;
    struct Leave
    {
        const std::weak_ptr<char> &alive;
        bool &flag;
        ~Leave()
        {
            if (!alive.expired())
                flag = false;
        }
    } leave{alive, m_inSendTick};
    try {
        if (Blocked())
            return;
        std::shared_ptr<IQueueNode> head;
        if (m_oSendQueue.Top(head) != QueueStatus::SUCCESS) {
            m_oSendTimer->setEnabled(false);
            return;
        }
        if (status() == STATUS_DISCONNECTED) {
            NotConnected.raise();
            if (alive.expired())
                return;
        } else {
            m_oTCP->send(static_cast<const CTCPSendObject &>(*head).SendText());
        }
        m_oSendQueue.Dequeue();
        if (m_oSendQueue.isEmptyQueue())
            m_oSendTimer->setEnabled(false);
    } catch (const std::exception &) {
        // The head stays queued for the next tick.
    }
}

} // namespace kestro
