#include "session_client/session.h"

#include "general/low_level_tokens.h"
#include "general/process.h"
#include "general/queue.h"
#include "platform/fault.h"
#include "session_client/client_server.h"
#include "session_client/tcp_client.h"

#include <QHostInfo>

#include <utility>

namespace qdc {

namespace {

constexpr double NeverLoggedOn = -100;
constexpr double LoggedOffForGood = -200;
constexpr int WatchdogBeforeLogin = 10000;

} // namespace

CQDClient::CQDClient(const platform::Runtime &runtime)
    : m_clock(runtime.clock),
      m_oReceiveProcess(std::make_unique<qdg::CProcess>()),
      m_oSendProcess(std::make_unique<qdg::CProcess>()),
      m_oQueue(std::make_unique<qdg::CQueue>()),
      m_oSendTimer(runtime.createTimer()),
      m_oTimeOutTimer(runtime.createTimer()),
      m_oLoginTimer(runtime.createTimer()),
      m_oClientServerObjects(std::make_unique<CClientServerManager>()),
      m_oTCPClient(std::make_unique<CTcpClient>(runtime))
{
    m_oTimeOutTimer->setInterval(m_clientTimeoutTimer * 1000);
    m_oTimeOutTimer->setEnabled(false);
    m_oTimeOutTimer->tick.connect([this] { OnReplyTimeout(); });

    m_oTCPClient->SetProcess(m_oReceiveProcess.get());
    m_oTCPClient->State.connect([this](int status) { OnConnectionState(status); });
    m_oTCPClient->SetMessageHandler([this](const qdg::framing::ReadMessage &received) { OnReceive(received); });
    m_oTCPClient->DisconnectNoHandshakeMsg.connect([this] { DisconnectNoHandshakeMsg.raise(); });
    m_oTCPClient->DisconnectBadMsg.connect([this](const QString &why) { DisconnectBadMsg.raise(why); });
    m_oClientServerObjects->SetDataProtocol(m_oReceiveProcess.get());
    m_oClientServerObjects->RequestFromServer.connect(
        [this](qint16 token, const QStringList &params) { EnqueueRequest(token, params); });
    SetAutoRelogin(true);

    m_oLoginTimer->setInterval(1000);
    m_oLoginTimer->setEnabled(false);
    m_oLoginTimer->tick.connect([this] { OnLoginTimerTick(); });
    m_oTCPClient->SetHandshakeMsgTimer(WatchdogBeforeLogin);

    m_oSendTimer->setInterval(500);
    m_oSendTimer->setEnabled(false);
    m_oSendTimer->tick.connect([this] { OnSendTimerTick(); });

    SetLoggedOnState(false, 0, NeverLoggedOn);
    m_oTCPClient->SetServerAddress(QHostInfo::localHostName());
    m_oTCPClient->SetServerPort(4401);
    m_oReceiveProcess->SetChild(m_oTCPClient->Child());
    m_oSendProcess->SetChild(m_oTCPClient->Child());
}

CQDClient::~CQDClient() = default;

double CQDClient::ServerPort() const
{
    return m_oTCPClient->ServerPort();
}

void CQDClient::SetServerPort(double port)
{
    m_oTCPClient->SetServerPort(port);
}

QString CQDClient::ServerAddress() const
{
    return m_oTCPClient->ServerAddress();
}

void CQDClient::SetServerAddress(const QString &address)
{
    m_oTCPClient->SetServerAddress(address);
}

bool CQDClient::AutoRelogin() const
{
    return m_oTCPClient->AutoReloginOption();
}

void CQDClient::SetAutoRelogin(bool on)
{
    m_oTCPClient->SetAutoReloginOption(on);
}

bool CQDClient::DontAutoDisconnect() const
{
    return m_oTCPClient->DontAutoDisconnect();
}

void CQDClient::SetDontAutoDisconnect(bool on)
{
    m_oTCPClient->SetDontAutoDisconnect(on);
}

void CQDClient::SetTokens(std::shared_ptr<const qdg::ITokens> tokens)
{
    m_oReceiveProcess->SetTokens(tokens);
    m_oSendProcess->SetTokens(std::move(tokens));
}

void CQDClient::AddClientServerObject(std::shared_ptr<IClientServer> vObject)
{
    m_oClientServerObjects->AddClientServerObject(std::move(vObject));
}

void CQDClient::Login()
{
    m_iConnectToken = qdg::LOGIN_TOKEN;
    Disconnect(true);
    m_bMultiRows = false;
    RaiseWaitingMode();
    m_oTCPClient->Connect();
    // The socket reads its live state when it reports a change, by then the new connection's:
    // the loss of the connection that was reported up is told here, last, unless the socket
    // has told it on the way.
    if (std::exchange(m_upReported, false))
        State.raise(false);
}

void CQDClient::LoginAfterDelay(int doublings)
{
    m_iConnectToken = qdg::LOGIN_TOKEN;
    m_bMultiRows = false;
    m_oTCPClient->ConnectAfterDelay(doublings);
    RaiseWaitingMode();
}

void CQDClient::LoginAfterAcceptedSession()
{
    // A session that stayed up is logged in to again at once. One that fell soon after its
    // login (a server that accepts and drops, or whose answers always fault) waits, twice as
    // long after each such session in a row: a half-up server would otherwise see thousands
    // of logins a second.
    const qint64 upFor = m_loginAcceptedAt.msecsTo(m_clock->now());
    if (upFor >= StayedUpMsecs) {
        m_shortSessions = 0;
        Login();
        return;
    }
    LoginAfterDelay(m_shortSessions);
    m_shortSessions = qMin(m_shortSessions + 1, 16);
}

void CQDClient::Disconnect(bool AutoRelogin)
{
    Reset();
    if (!AutoRelogin)
        SetLoggedOnState(false, 0, LoggedOffForGood);
    m_oTCPClient->Disconnect(AutoRelogin);
    RaiseWaitingMode();
}

void CQDClient::SetLoggedOnState(bool flag, qint32 handshakeInterval, double userId)
{
    m_logedOn = flag;
    m_loginUser = userId;
    if (flag) {
        m_bLoginAccepted = true;
        m_loginAcceptedAt = m_clock->now();
        m_oTCPClient->SetHandshakeMsgTimer(handshakeInterval + WatchdogMargin);
    }
    if (m_logedOn) {
        m_upReported = true;
        State.raise(true);
    }
}

// Every path that drops or restarts the connection starts here: nothing of the old
// connection (partial message, queued requests, running timers) survives it.
void CQDClient::Reset()
{
    m_oReceiveProcess->ClearBuffer();
    SetLoggedOnState(false, 0, m_loginUser);
    RaiseWaitingMode();
    m_oSendTimer->setEnabled(false);
    m_oLoginTimer->setEnabled(false);
    StopTimeout();
    m_oQueue->Clear();
    m_oCurrentRequest.reset();
    RaiseWaitingMode();
}

WaitingModeEnum CQDClient::CurrentWaitingMode() const
{
    const qint16 head = WaitingToken();
    if (m_oTCPClient->isConnecting() || head == qdg::LOGIN_TOKEN || head == qdg::GENERATE_DEMO_ACCOUNT)
        return ConnectingMode;
    return m_oQueue->isEmptyQueue() ? NormalMode : WaitingModeEnum::WaitingMode;
}

void CQDClient::RaiseWaitingMode()
{
    WaitingMode.raise(CurrentWaitingMode());
}

void CQDClient::OnConnectionState(int currentStatus)
{
    if (currentStatus == 0) {
        m_bLoginAccepted = false;
        if (m_iConnectToken != qdg::LOGIN_TOKEN) {
            SendDemoRequest();
        } else if (!m_oLoginTimer->enabled()) {
            m_oLoginTimer->setEnabled(true);
            OnLoginTimerTick();
        }
        return;
    }
    const bool loginWasAccepted = std::exchange(m_bLoginAccepted, false);
    Reset();
    // Told below, after a login again that starts at once.
    m_upReported = false;
    if (m_iConnectToken == qdg::LOGIN_TOKEN && m_loginUser != LoggedOffForGood) {
        // A connection lost before its login was accepted (a server that accepts and closes, or
        // drops the login) waits the reconnect delay: many sessions against a half-up server
        // would otherwise reconnect in a tight loop.
        if (loginWasAccepted)
            LoginAfterAcceptedSession();
        else
            LoginAfterDelay();
    }
    State.raise(false);
}

void CQDClient::OnLoginTimerTick()
{
    if (m_oTCPClient->Blocked())
        return;
    m_oLoginTimer->setEnabled(false);
    std::shared_ptr<qdg::CProcess> request;
    try {
        request = BuildRequest(qdg::LOGIN_TOKEN, LoginParameters());
    } catch (const platform::Fault &) {
        // Credentials holding a framing marker cannot be sent; retrying would not help.
        Disconnect(false);
        InvalidUsernamePassword.raise();
        return;
    }
    // The login goes out first after every connect, ahead of requests refused meanwhile.
    EnqueueFirst(request);
}

QStringList CQDClient::LoginParameters() const
{
    return {m_loginUN, m_loginPW, m_loginType};
}

} // namespace qdc
