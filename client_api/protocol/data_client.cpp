// Construction, the pass-through settings and commands, and the session's events.

#include "client_api/protocol/data_client.h"

#include "client_api/protocol/manager_reports.h"
#include "client_api/protocol/money_trans.h"
#include "client_api/protocol/online_sessions.h"
#include "client_api/protocol/security.h"
#include "client_api/protocol/request_parameters.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "trading/infrastructure/log_file.h"
#include "trading/infrastructure/process.h"
#include "trading/infrastructure/tokens.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/model/chat_orders.h"

namespace orbiton {

// The session is built in the initializer because FollowSession, the first step, dereferences
// m_oQDClient. The four handler objects are created before FollowClientServer and FollowBackOffice
// connect to their events, and before AddClientServerObject registers them on the session.
CDataClient::CDataClient(const platform::Runtime &runtime)
    : m_oQDClient(std::make_unique<qdc::CQDClient>(runtime))
{
    FollowSession();
    m_tokens = std::make_shared<kestro::CTokens>();
    // The session and the data client hold the same token table through the shared pointer.
    m_oQDClient->SetTokens(m_tokens);
    ClientServer = std::make_shared<CClientServer>();
    Reports = std::make_shared<CManagerReports>();
    MoneyTrans = std::make_shared<CMoneyTrans>();
    OnlineSessions = std::make_shared<COnlineSessions>();
    FollowClientServer();
    FollowBackOffice();
    m_auditSplitter = std::make_unique<kestro::CProcess>();
    m_oQDClient->AddClientServerObject(ClientServer);
    m_oQDClient->AddClientServerObject(Reports);
    m_oQDClient->AddClientServerObject(MoneyTrans);
    m_oQDClient->AddClientServerObject(OnlineSessions);
    m_oQDClient->SetAutoRelogin(true);
    // The log exists only from here on, after FollowSession has already connected the ShowError
    // slot; that is why the slot checks log before writing.
    log = std::make_shared<kestro::CLogFile>(runtime.clock);
    log->setFileName(QStringLiteral("c:\\APIlog.txt"));
    log->setLogEnabled(false);
}

CDataClient::~CDataClient()
{
    // Nothing the session or a handler raises on its way out reaches this half-gone object.
    for (auto &disconnect : m_disconnects)
        disconnect();
    // Resetting here destroys the session while every other member and the handler objects still
    // exist, and after every slot connection has been cut.
    m_oQDClient.reset();
}

void CDataClient::FollowSession()
{
    qdc::CQDClient &session = *m_oQDClient;
    // Each relay raises the data client's event of the same name with the same arguments. The
    // target is captured by reference, which stays valid because the destructor cuts every
    // connection first.
    relay(session.State, State);
    relay(session.WaitingMode, WaitingMode);
    relay(session.ServerTime, ServerTime);
    relay(session.InvalidUsernamePassword, InvalidUsernamePassword);
    // The disconnect message's qint16 argument is dropped, so holders learn only that the session
    // disconnected.
    follow(session.DisconnectMessageRecieved, [this](qint16) { SessionDisconnected.raise(); });
    relay(session.DisconnectNoHandshakeMsg, DisconnectNoHandshakeMsg);
    relay(session.DisconnectBadMsg, DisconnectBadMsg);
    relay(session.OpenDemoAccountResultRecieved, OpenDemoAccountResultRecieved);
    // The session's own error texts go only to the (switched-off) log.
    follow(session.ShowError, [this](const QString &, const QString &Msg) {
        // log is a public member that a holder can reset, so the slot checks it before writing.
        // The error's first string is discarded and only the message is written, at level 1.
        if (log)
            log->AddEntry(Msg, 1);
    });
    follow(session.DataRecieved,
           [this](qint16 vToken, qint16, const QStringList &ParameterValues) { OnPush(vToken, ParameterValues); });
}

QString CDataClient::LoginType() const { return m_oQDClient->LoginType(); }
void CDataClient::SetLoginType(const QString &type) { m_oQDClient->SetLoginType(type); }
void CDataClient::Login() { m_oQDClient->Login(); }
void CDataClient::Disconnect(bool AutoRelogin) { m_oQDClient->Disconnect(AutoRelogin); }
bool CDataClient::LogedOn() const { return m_oQDClient->LogedOn(); }
double CDataClient::ServerPort() const { return m_oQDClient->ServerPort(); }
void CDataClient::SetServerPort(double port) { m_oQDClient->SetServerPort(port); }
QString CDataClient::ServerAddress() const { return m_oQDClient->ServerAddress(); }
void CDataClient::SetServerAddress(const QString &address) { m_oQDClient->SetServerAddress(address); }
QString CDataClient::LoginUN() const { return m_oQDClient->LoginUN(); }
void CDataClient::SetLoginUN(const QString &name) { m_oQDClient->SetLoginUN(name); }
QString CDataClient::LoginPW() const { return m_oQDClient->LoginPW(); }
void CDataClient::SetLoginPW(const QString &password) { m_oQDClient->SetLoginPW(password); }
// The session keeps the user id as a double, and each read rounds it to 32 bits; for example,
// -100.0 reads as -100.
qint32 CDataClient::LoginUser() const { return platform::roundToInt32(m_oQDClient->LoginUser()); }

void CDataClient::SetClientTimeoutTimer(qint32 seconds)
{
    // Kept locally so that ClientTimeoutTimer reads the value back without asking the session.
    m_clientTimeoutTimer = seconds;
    m_oQDClient->SetClientTimeoutTimer(seconds);
}

void CDataClient::SetExceptionTokens(const QString &tokens)
{
    // Kept locally for the ExceptionTokens getter, then passed on to the session.
    m_exceptionTokens = tokens;
    m_oQDClient->SetExceptionTokens(tokens);
}

void CDataClient::GenerateDemoAccount(const QString &IP, qint32 Port, const QString &Address, const QString &Email,
                                      const QString &Name, const QString &Mobile, const QString &Country,
                                      double Deposit, const QString &Password)
{
    Q_UNUSED(IP);
    Q_UNUSED(Port);
    Q_UNUSED(Address);
    Q_UNUSED(Email);
    Q_UNUSED(Name);
    Q_UNUSED(Mobile);
    Q_UNUSED(Country);
    Q_UNUSED(Deposit);
    Q_UNUSED(Password);
}

void CDataClient::GetSessions(qint32 TreeID)
{
    // When OnlineSessions has been cleared, the Fault from Sessions() propagates here and no
    // request goes out.
    Sessions().RequestOnlineSessionsFromServer(TreeID);
}

COnlineSessions &CDataClient::Sessions() const
{
    // OnlineSessions is a public pointer that a holder may clear, so this raises a Fault instead
    // of dereferencing null.
    if (!OnlineSessions)
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("The data client has no online sessions"));
    return *OnlineSessions;
}

void CDataClient::MarketOrderReceived(const std::shared_ptr<const kestro::CChatOrder> &vOrder)
{
    RequestParameters params;
    // Sends the session's raw double through real(), not the rounded value that LoginUser()
    // returns.
    params.real(m_oQDClient->LoginUser());
    // Without an order, the second field is the text "-1" rather than a plain number; the list
    // always has exactly two fields.
    if (vOrder)
        params.plain(vOrder->ID());
    else
        params.text(QStringLiteral("-1"));
    // Sent through Send, not Request.
    m_oQDClient->Send(kestro::MARKET_ORDER_RECIEVED_TOKEN, params.list());
}

} // namespace orbiton
