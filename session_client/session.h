#pragma once
// CQDClient: the TCP session of one logged-in account with the trading server. It owns the
// connection, logs in, keeps the session alive through the server's handshake rows, logs in
// again after a loss, sends one queued request at a time under a reply time-out, and turns
// every incoming message into an event or a result.

#include "platform/event.h"
#include "platform/runtime.h"
#include "session_client/waiting_mode.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace qdg {
class CProcess;
class CQueue;
namespace framing {
struct ReadMessage;
}
class IQueueNode;
class ITokens;
}

namespace qdc {

class CTcpClient;
class CClientServerManager;
class IClientServer;

enum GenerateDemoResultEnum : qint32 {
    GeneratedSuccessfully = 1,
    NotGeneratedError = 2,
    NotGeneratedSameIP = 3,
};

class CQDClient
{
public:
    explicit CQDClient(const platform::Runtime &runtime = platform::Runtime::system());
    ~CQDClient();
    CQDClient(const CQDClient &) = delete;
    CQDClient &operator=(const CQDClient &) = delete;

    // Registers a result handler and gives it the request relay (see client_server.h).
    void AddClientServerObject(std::shared_ptr<IClientServer> vObject);
    // Drops any connection and logs in anew. A session that was logged on reports the loss of
    // that connection (State false) before the call returns, as a loss the socket reports: the
    // new connection is another session, whose login is reported by State true again.
    void Login();
    // Drops the connection. AutoRelogin false logs the account off for good (LoginUser -200).
    void Disconnect(bool AutoRelogin);

    // Connects to ServerIP without logging in and asks for a demo account; the answer arrives
    // as OpenDemoAccountResultRecieved and the session ends logged off. A detail holding a
    // message marker raises platform::Fault (InvalidArgument) and nothing happens.
    void OpenDemoAccount(const QString &ServerIP, qint32 ServerPort, const QString &Address, const QString &Email,
                         const QString &Name, const QString &Mobile, const QString &Country, double Deposit,
                         const QString &Password);

    bool LogedOn() const { return m_logedOn; }
    double ServerPort() const;
    void SetServerPort(double port); // values below 1 are ignored
    QString ServerAddress() const;
    void SetServerAddress(const QString &address);
    QString LoginUN() const { return m_loginUN; }
    void SetLoginUN(const QString &name) { m_loginUN = name; }
    QString LoginPW() const { return m_loginPW; }
    void SetLoginPW(const QString &password) { m_loginPW = password; }
    QString LoginType() const { return m_loginType; }
    void SetLoginType(const QString &type) { m_loginType = type; }
    bool AutoRelogin() const;
    void SetAutoRelogin(bool on);
    // The user id of the accepted login; -100 before any, -200 once logged off for good.
    double LoginUser() const { return m_loginUser; }

    // Builds and sends a request at once, past the queue and without retry. params are p1 ...
    // p50; those after the first "!&NS&!" (or missing) are not sent. A parameter holding a
    // framing marker raises platform::Fault and nothing is sent.
    bool Send(qint16 Token, const QStringList &params);
    // Sends a built request unless the session may not send it now (NotConnected, false).
    bool SendRequest(qdg::CProcess &Request);

    // The application token table, shared with every message object of the session.
    void SetTokens(std::shared_ptr<const qdg::ITokens> tokens);
    bool DontAutoDisconnect() const;
    void SetDontAutoDisconnect(bool on);
    // Reply time-out base in seconds; 0 or less means no reply time-out.
    qint32 ClientTimeoutTimer() const { return m_clientTimeoutTimer; }
    void SetClientTimeoutTimer(qint32 seconds) { m_clientTimeoutTimer = seconds; }
    // Comma-separated token numbers that wait ten times as long for their reply.
    QString ExceptionTokens() const { return m_exceptionTokens; }
    void SetExceptionTokens(const QString &tokens);
    // Runs the reply time-out for interval ms (none when interval is 0 or less).
    void StartTimeout(qint32 interval);
    void StopTimeout();

    // True after an accepted login (before LoggedOn); false after a loss, once any re-login
    // has been started.
    platform::Event<bool> State;
    // A server message outside the request/result exchange: token, parameter count, p1 ... pn.
    platform::Event<qint16, qint16, const QStringList &> DataRecieved;
    platform::Event<qint32> LoggedOn;
    platform::Event<> InvalidUsernamePassword;
    platform::Event<WaitingModeEnum> WaitingMode;
    // A request was refused: not logged on, or the connection is being re-established.
    platform::Event<> NotConnected;
    platform::Event<const QString &> ServerTime;
    // The server ordered a disconnect; the session has already logged off.
    platform::Event<qint16> DisconnectMessageRecieved;
    platform::Event<const QString &, const QString &> ShowError;
    // The server's answer to OpenDemoAccount: the result and, on success, the new user name.
    platform::Event<GenerateDemoResultEnum, const QString &> OpenDemoAccountResultRecieved;
    // The handshake watchdog expired; the loss and the re-login follow.
    platform::Event<> DisconnectNoHandshakeMsg;
    // A received message could not be handled (why, in words): the connection has been dropped,
    // and the loss and the re-login follow.
    platform::Event<const QString &> DisconnectBadMsg;

private:
    friend class SessionProbe; // test access to the request queue

    // state and login (session.cpp)
    void SetLoggedOnState(bool flag, qint32 handshakeInterval, double userId);
    void Reset();
    void RaiseWaitingMode();
    WaitingModeEnum CurrentWaitingMode() const;
    void OnConnectionState(int currentStatus);
    // Login with its first connect attempt one reconnect delay from now, that delay doubled
    // `doublings` times (up to the connection's longest first wait).
    void LoginAfterDelay(int doublings = 0);
    // The next login after the loss of a session whose login was accepted.
    void LoginAfterAcceptedSession();
    void OnLoginTimerTick();
    QStringList LoginParameters() const;

    // A session up at least this long counts as one that stayed up.
    static constexpr qint64 StayedUpMsecs = 10000;
    // The watchdog allows this much beyond the interval that the login reply gives.
    static constexpr qint32 WatchdogMargin = 5000;

    // incoming messages (session_receive.cpp)
    void OnReceive(const qdg::framing::ReadMessage &received);
    // The handshake interval of a login reply's p4: p4 + 10000 ms. An Overflow fault when the
    // watchdog's interval (that plus WatchdogMargin) would not be a running timer interval.
    static qint32 HandshakeInterval(const QString &serverValue);
    void OnErrorMessage();
    void OnLoginReply();
    // results (session_results.cpp)
    void OnResultRow();
    void OnResultCount();
    void OnNoRows();
    void DeliverRows(bool noRows);
    void AskForLostRows();
    // Completes the request at the head unless a listener replaced it meanwhile.
    void CompleteIfStillHead(const std::shared_ptr<qdg::IQueueNode> &answered);
    // demo account (session_demo.cpp)
    void SendDemoRequest();
    void OnDemoReply();

    // request queue (session_requests.cpp)
    std::shared_ptr<qdg::CProcess> BuildRequest(qint16 token, const QStringList &params) const;
    void EnqueueRequest(qint16 token, const QStringList &params);
    void EnqueueFirst(const std::shared_ptr<qdg::CProcess> &request);
    std::vector<std::shared_ptr<qdg::IQueueNode>> TakeQueuedRequests();
    void RestampQueuedRequests();
    void DoTopRequest();
    bool SendCurrentRequest(qdg::CProcess &request);
    void OnSendTimerTick();
    // The reply time-out ran out: the connection is dropped unless the reply is among what
    // has arrived unread.
    void OnReplyTimeout();
    void CompleteCurrentRequest();
    qint16 WaitingToken() const;
    void StartReplyTimeout(qint16 token);

    qint16 m_iConnectToken = 0;
    bool m_logedOn = false;
    // State true was raised and no State false since.
    bool m_upReported = false;
    // The present connection's login was accepted: its loss logs in again at once.
    bool m_bLoginAccepted = false;
    // When the present connection's login was accepted, and how many sessions in a row fell
    // before they stayed up: each such loss waits longer before the next login.
    QDateTime m_loginAcceptedAt;
    int m_shortSessions = 0;
    std::shared_ptr<const platform::Clock> m_clock;
    double m_loginUser = -100;
    QString m_loginUN;
    QString m_loginPW;
    QString m_loginType;
    // The multi-row result in progress: row texts, whether each row arrived (an empty text may
    // be a real row), the row count and the rows still awaited.
    QStringList m_asRows;
    std::vector<bool> m_rowArrived;
    double m_dRowsCount = 0;
    double m_dRowsRemaining = 0;
    bool m_bMultiRows = false;
    std::unique_ptr<qdg::CProcess> m_oReceiveProcess;
    std::unique_ptr<qdg::CProcess> m_oSendProcess;
    std::unique_ptr<qdg::CQueue> m_oQueue;
    QString m_sDemoAddress;
    QString m_sDemoEmail;
    QString m_sDemoName;
    QString m_sDemoMobile;
    QString m_sDemoCountry;
    double m_dDemoDeposit = 0;
    QString m_sDemoPassword;
    std::shared_ptr<qdg::CProcess> m_oCurrentRequest;
    qint32 m_clientTimeoutTimer = 300;
    QString m_exceptionTokens;
    // The tokens of m_exceptionTokens whose entry is the token's own number text, read once
    // there rather than for every request.
    std::vector<qint16> m_tenfoldTokens;
    qint32 m_lSID = 0;
    std::unique_ptr<platform::ITimer> m_oSendTimer;
    std::unique_ptr<platform::ITimer> m_oTimeOutTimer;
    std::unique_ptr<platform::ITimer> m_oLoginTimer;
    std::unique_ptr<CClientServerManager> m_oClientServerObjects;
    std::unique_ptr<CTcpClient> m_oTCPClient;
    // Counts the reply time-out's starts and stops, so that its tick can tell one made while
    // it read what had arrived.
    quint64 m_timeoutChanges = 0;
    // Lets a time-out notice that a listener destroyed this object.
    std::shared_ptr<char> m_life = std::make_shared<char>();
};

} // namespace qdc
