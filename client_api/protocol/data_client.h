#pragma once
// CDataClient: the protocol layer's session object, one per API object. It owns the server
// session (qdc::CQDClient) and the four result handlers registered on it, passes the login
// settings through to the session, and turns every session event, request result and server
// push into one event of its own (68 events, in dispatch order below).
//
// The data client traps no faults: a malformed result or push faults inside its handler and
// goes back to the session, whose receive path disconnects and logs in again. The one exception
// is the pushed session-logged-on message, whose failures end its handling silently.

#include "client_api/protocol/client_server.h"
#include "client_api/protocol/price_text_owner.h"
#include "platform/event.h"
#include "platform/runtime.h"
#include "session_client/session.h"
#include "trading/infrastructure/trading_enums.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace kestro {
class CChatOrder;
class CLogFile;
class CProcess;
class CTokens;
}

namespace orbiton {

class CManagerReports;
class CMoneyTrans;
class COnlineSessions;
class CSecurity;
struct COnlineSession;

class CDataClient
{
public:
    explicit CDataClient(const platform::Runtime &runtime = platform::Runtime::system());
    // Releases the session and the handlers; no Disconnect of its own.
    ~CDataClient();
    CDataClient(const CDataClient &) = delete;
    CDataClient &operator=(const CDataClient &) = delete;

    // --- public members ---
    // The API object's privilege table, read by the session-push decoders; set by the holder.
    std::shared_ptr<CSecurity> SecurityRef;
    // The data client's log, "c:\APIlog.txt" (in the data folder), switched off.
    std::shared_ptr<kestro::CLogFile> log;
    // The request objects registered on the session. Their events reach the data client from
    // the objects created here.
    std::shared_ptr<CClientServer> ClientServer;
    std::shared_ptr<CManagerReports> Reports;
    std::shared_ptr<CMoneyTrans> MoneyTrans;
    std::shared_ptr<COnlineSessions> OnlineSessions;

    // --- session settings and commands ---
    QString LoginType() const;
    void SetLoginType(const QString &type);
    void Login();
    // AutoRelogin false (the default) logs off for good: LoginUser then reads -200.
    void Disconnect(bool AutoRelogin = false);
    // Sends the market-order acknowledgement (token 139) at once, past the queue: the user id,
    // the order's id (or "-1" without one), nothing else. Refused by the session while logged off.
    void MarketOrderReceived(const std::shared_ptr<const kestro::CChatOrder> &vOrder = {});
    bool LogedOn() const;
    double ServerPort() const;
    void SetServerPort(double port);
    QString ServerAddress() const;
    void SetServerAddress(const QString &address);
    // The first address given for this session; a re-route back to it ends the session.
    QString FirstIP() const { return m_firstIP; }
    void SetFirstIP(const QString &address) { m_firstIP = address; }
    QString LoginUN() const;
    void SetLoginUN(const QString &name);
    QString LoginPW() const;
    void SetLoginPW(const QString &password);
    // The session's user id: -100 before any login, -200 after Disconnect(false).
    qint32 LoginUser() const;
    // Does nothing: sends no request and raises no event.
    void GenerateDemoAccount(const QString &IP, qint32 Port, const QString &Address, const QString &Email,
                             const QString &Name, const QString &Mobile, const QString &Country, double Deposit,
                             const QString &Password);
    // Asks for the online sessions under a node of the client tree.
    void GetSessions(qint32 TreeID);
    // Reading gives the last value written (0, "" before the first); writing passes it on.
    qint32 ClientTimeoutTimer() const { return m_clientTimeoutTimer; }
    void SetClientTimeoutTimer(qint32 seconds);
    QString ExceptionTokens() const { return m_exceptionTokens; }
    void SetExceptionTokens(const QString &tokens);

    // --- events, in dispatch order (1 to 68) ---
    using RowsEvent = CClientServer::RowsEvent;
    using SessionEvent = platform::Event<const std::shared_ptr<COnlineSession> &>;

    platform::Event<qint32 /*Ret*/> TransferResultRecieved;
    // Raised after the price text owner, if any, has had the text.
    platform::Event<const QString & /*PriceS*/> ReceivePrices;
    platform::Event<qint32 /*OrderID*/> KillOrder;
    RowsEvent DealersRecieved;
    platform::Event<const QString & /*vTime*/> ServerTime;
    platform::Event<const QString & /*PriceS*/> ReceiveHighLowPrices;
    platform::Event<> SessionDisconnected;
    platform::Event<> InvalidUsernamePassword;
    platform::Event<bool /*IsConnected*/> State;
    platform::Event<qdc::WaitingModeEnum /*vMode*/> WaitingMode;
    platform::Event<> AllSessionsLoaded;
    RowsEvent SymbolsRecieved;
    RowsEvent AccountsRecieved;
    RowsEvent ClientsRecieved;
    RowsEvent FloatingStatusRecieved;
    platform::Event<qint32 /*vClient*/, qint32 /*vAccount*/, const QString & /*PosRow*/> NewOpenPosMsg;
    platform::Event<qint32 /*vClient*/, qint32 /*vAccount*/, qint32 /*Ticket*/, const QString & /*RowString*/,
                    const QString & /*ClosesPos*/>
        DeleteOpenPosMsg;
    platform::Event<qint32 /*vClient*/, qint32 /*vAccount*/, qint32 /*Ticket*/, const QString & /*OldPosRow*/,
                    const QString & /*NewPosRow*/, const QString & /*ClosesPos*/>
        UpdateOpenPosMsg;
    platform::Event<qint32 /*ClientID*/, qint32 /*vAccount*/, qint32 /*Ticket*/, qint32 /*OpenTicket*/,
                    const QString & /*RowString*/, const QString & /*OpenPosRowString*/>
        DeleteClosePosMsg;
    platform::Event<qint32 /*vClient*/, qint32 /*vAccount*/, qint32 /*Ticket*/, qint32 /*OpenTicket*/,
                    const QString & /*OpenPosRow*/, const QString & /*HisOpenRow*/, const QString & /*HisCloseRow*/>
        CloseOpenPosMsg;
    platform::Event<qint32 /*vClient*/, qint32 /*vAccount*/, const QString & /*RowString*/> NewPendingOrderMsg;
    platform::Event<qint32 /*vClient*/, qint32 /*vAccount*/, qint32 /*OrderID*/> DeletePendingOrderMsg;
    platform::Event<const QString & /*vPrivs*/, qint32 /*vTreePriv*/> PrivsRecieved;
    platform::Event<const QString & /*vMarketLimitSt*/, const QString & /*vAccount*/, const QString & /*vOrderID*/,
                    const QString & /*vOpCp*/, const QString & /*vStatus*/, const QString & /*vBuySell*/,
                    const QString & /*vLots*/, const QString & /*vSymID*/, const QString & /*vPrice*/,
                    const QString & /*vOpenPrice*/, const QString & /*vHitPrice*/, const QString & /*vRefHitPrice*/,
                    const QString & /*vTime*/, const QString & /*vFromSystem*/, qint32 /*vOpenTicket*/,
                    double /*vOpenLots*/, const QString & /*Note*/>
        NewChatOrder;
    platform::Event<qint32 /*Ret*/, qint32 /*OrdId*/> AcceptResultReceived;
    platform::Event<qint32 /*OrdId*/> ChangeResultReceived;
    platform::Event<qint32 /*Ret*/, qint32 /*OrdId*/> RejectResultReceived;
    platform::Event<qint16 /*Result*/, double /*TotComm*/, double /*TotInt*/, double /*marginReq*/,
                    double /*NetProfit*/, double /*TotDep*/, double /*TotCr*/, double /*PrvMargin*/>
        SummariesResultReceived;
    RowsEvent OpenPositionsRecieved;
    RowsEvent AccountHistoryRecieved;
    RowsEvent PendingOrdersRecieved;
    platform::Event<qint32 /*Ret*/, qint32 /*ClientID*/, qint32 /*AccountID*/, double /*AccInitMargin*/,
                    const QString & /*OpenDate*/, bool /*AccChecked*/, bool /*AccLiquidated*/,
                    const QString & /*Params*/>
        CompDataReceived;
    platform::Event<qdc::GenerateDemoResultEnum /*Result*/, const QString & /*Username*/>
        OpenDemoAccountResultRecieved;
    platform::Event<qint32 /*vClient*/, const QString & /*vPars*/> ClientParametersChanged;
    platform::Event<qint32 /*vClient*/, qint32 /*vAccount*/, double /*TotComm*/, double /*TotInt*/,
                    double /*marginReq*/, double /*NetProfit*/, double /*TotDep*/, double /*TotCr*/,
                    double /*PrvMargin*/, bool /*LockLiquidation*/>
        SummariesMsg;
    platform::Event<const QString & /*Globals*/, const QString & /*LastTickTime*/, const QString & /*Versions*/,
                    double /*GMTOffset*/, qint16 /*GWPricesStep*/, qint32 /*FirstWL*/, bool /*ReadOnlyLogin*/>
        VariablesRecieved;
    platform::Event<qint32 /*Ret*/, qint16 /*PosOrOrder*/, const QString & /*SysDate*/, double /*Lots*/,
                    kestro::OperationTypeEnum /*BuySell*/, double /*Price*/, qint32 /*SymbolID*/,
                    const QString & /*TransTag*/>
        NewOrderResultRecieved;
    platform::Event<qint32 /*ClientID*/, qint32 /*AccountID*/, kestro::OrdersTypeEnum /*OrderType*/,
                    qint32 /*OrderID*/, qint16 /*Status*/, qint32 /*OrIoID*/, qint32 /*OrCpIoID*/,
                    const QString & /*vTime*/, double /*NewBuyPrice*/, double /*NewSellPrice*/, double /*Lots*/,
                    qint32 /*SymbolID*/, double /*OldBuyPrice*/, double /*OldSellPrice*/,
                    kestro::OperationTypeEnum /*BuySell*/, const QString & /*Comment*/>
        OrderStatusChanged;
    platform::Event<qint32 /*OrderID*/, qint32 /*Ticket*/, double /*NewPrice*/, const QString & /*SysTime*/,
                    kestro::OperationTypeEnum /*BuySell*/, double /*Lots*/, qint32 /*SymbolID*/,
                    const QString & /*OPorCP*/, qint32 /*OpenTicket*/, qint32 /*ClientID*/, qint32 /*AccountID*/>
        AcceptOrderResultRecieved;
    platform::Event<qint32 /*OrderID*/> RejectOrderResultRecieved;
    // Declared for the holder; never raised.
    platform::Event<qint32 /*OrderID*/> TimerExpiredResultRecieved;
    // One event per closed position of a close-order answer.
    platform::Event<qint32 /*Ret*/, qint16 /*PosOrOrder*/, const QString & /*SysDate*/, qint32 /*ClientID*/,
                    qint32 /*AccountID*/, qint32 /*OpenTicket*/, double /*Lots*/, kestro::OperationTypeEnum /*BuySell*/,
                    double /*Price*/, qint32 /*SymbolID*/, const QString & /*TransTag*/>
        CloseOrderResultRecieved;
    platform::Event<const QString & /*Ret*/, const QString & /*SysDate*/> NewPosResultRecieved;
    platform::Event<const QString & /*Ret*/> ChangeSymbolSettingsResultRecieved;
    platform::Event<const QString & /*NewVal*/> ChangeParamResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*tag*/> CreateClientResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*tag*/> CreateOfficeResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*tag*/> CreateGroupResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*tag*/> CreateAccountResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*SysDate*/, qint32 /*OpenTicket*/> ClosePosResultRecieved;
    platform::Event<qint32 /*Ret*/, qint32 /*Ticket1*/, qint32 /*Ticket2*/> CloseByHedgeResultReceived;
    platform::Event<qint32 /*Ret*/, const QString & /*SysDate*/, const QString & /*TransTag*/>
        NewLimitOrderResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*SysDate*/, const QString & /*TransTag*/>
        UpdateLimitOrderResultRecieved;
    platform::Event<const QString & /*Ret*/, const QString & /*OrderIDs*/, const QString & /*TransTag*/>
        DeleteLimitOrderResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*SysDate*/, const QString & /*TransTag*/>
        NewSLTPOrderResultRecieved;
    platform::Event<qint32 /*Ret*/, const QString & /*SysDate*/, const QString & /*TransTag*/>
        UpdateSLTPOrderResultRecieved;
    platform::Event<const QString & /*Ret*/, const QString & /*OrderIDs*/, const QString & /*TransTag*/>
        DeleteSLTPOrderResultRecieved;
    platform::Event<bool /*NoRows*/, const qdc::ResultRows & /*Data*/> ReportDataReceived;
    platform::Event<qint32 /*ClientID*/, qint32 /*AccountID*/, qint32 /*TicketOrder*/, qint16 /*Trans*/,
                    qint16 /*TransType*/, qint16 /*TransSubType*/, const QString & /*IP*/, double /*Amount*/,
                    qint16 /*WhoType*/, qint32 /*WhoID*/, const QString & /*Method*/, double /*Commission*/,
                    double /*Interest*/, double /*Price*/, double /*ClosePrice*/, qint32 /*SymbolID*/,
                    kestro::OperationTypeEnum /*BuySell*/, qint32 /*TicketOrder2*/, const QString & /*TransTime*/,
                    qint32 /*TransID*/, double /*RefSymbolPrice*/, double /*ProfitLoss*/>
        TransactionLogMsg;
    // Result: 1 sent, -1 invalid mobile, -2 no balance.
    platform::Event<qint32 /*Result*/> SendSMSResultReceived;
    // Raised twice per answer: as received, then reduced to 1, -1 or -2.
    platform::Event<qint32 /*Result*/, qint32 /*OrderID*/> SwitchOrderResultReceived;
    platform::Event<bool /*Done*/> MoneyTransResultReceived;
    SessionEvent SessionLoggedON;
    SessionEvent SessionLoggedOff;
    platform::Event<bool /*ChatOn*/> SwitchChatResultRecieved;
    platform::Event<> DisconnectNoHandshakeMsg;
    platform::Event<const QString & /*OldIP*/, const QString & /*NewIP*/> ServerRouted;
    RowsEvent DeliveryItemsRecieved;
    // Beyond the 68: the session dropped its connection over a message it could not handle (why,
    // in words); the loss and the re-login follow.
    platform::Event<const QString & /*Reason*/> DisconnectBadMsg;

    // Told of every pushed price text ahead of ReceivePrices' slots; none unsets it.
    void setPriceTextOwner(PriceTextOwner *owner) { m_priceTextOwner = owner; }

private:
    friend class DataClientProbe; // test access to the session

    // construction (data_client.cpp)
    void FollowSession();
    // relays (data_client_relays.cpp)
    void FollowClientServer();
    void FollowBackOffice();
    void OnCloseOrderResult(const QString &Ret, const QString &PosOrOrder, const QString &SysDate, qint32 ClientID,
                            qint32 AccountID, const QString &OpenTicket, const QString &Lots, const QString &BuySell,
                            const QString &Price, const QString &SymbolID, const QString &TransTag);
    // pushes (data_client_pushes.cpp)
    void OnPush(qint16 vToken, const QStringList &ParameterValues);
    // A price text to the owner, then to ReceivePrices' slots.
    void HandOutPrices(const QString &PriceS);
    void OnSessionLoggedOff(const QStringList &p);
    void OnSessionLoggedOn(const QStringList &p);
    void OnRouteServer(const QStringList &p);
    bool UserHasPriv(qint32 priv) const;
    // The online-session collection; a platform::Fault (Object) when a holder has removed it.
    COnlineSessions &Sessions() const;

    // Connects a slot to an event; the connection ends with the data client.
    template <typename... Args, typename Fn>
    void follow(platform::Event<Args...> &event, Fn &&fn)
    {
        auto connection = event.connect(std::forward<Fn>(fn));
        m_disconnects.push_back([connection]() mutable { connection.disconnect(); });
    }
    // Raises target with the arguments of every source event.
    template <typename... Args>
    void relay(platform::Event<Args...> &source, platform::Event<Args...> &target)
    {
        follow(source, [&target](Args... args) { target.raise(args...); });
    }

    std::unique_ptr<qdc::CQDClient> m_oQDClient;
    std::shared_ptr<kestro::CTokens> m_tokens;
    std::unique_ptr<kestro::CProcess> m_auditSplitter;
    QString m_firstIP;
    qint32 m_clientTimeoutTimer = 0;
    QString m_exceptionTokens;
    std::vector<std::function<void()>> m_disconnects;
    PriceTextOwner *m_priceTextOwner = nullptr; // not owned
    // Expires with the data client, so a push notices an owner that destroyed it.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace orbiton
