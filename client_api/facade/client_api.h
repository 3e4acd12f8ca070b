#pragma once
// COrbitonClientAPI: one object per client login. It creates and wires the data client, the
// accounts manager, the symbols manager, the privilege table and the server variables, takes the
// login values, logs in, drives the loading of the user's data and reports everything it learns
// as events.
//
// Its work is spread over files by job: construction, login and the public session members in
// client_api.cpp; the load road in client_api_loading.cpp; the other event handlers in
// client_api_events.cpp; the other public members in client_api_members.cpp.
//
// An object that is only constructed does no I/O: it opens no connection and writes no file
// until Login. Destroying it calls no Disconnect and raises no event.

#include "client_api/facade/accounts_manager.h"
#include "client_api/facade/api_enums.h"
#include "client_api/facade/value_objects.h"
#include "client_api/protocol/price_text_owner.h"
#include "platform/event.h"
#include "platform/runtime.h"
#include "session_client/client_server.h"
#include "session_client/session.h"
#include "trading/infrastructure/trading_enums.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace kestro {
class CDeliveryItems;
class CGlobalVar;
class CLogFile;
class CStringValues;
class CSymbol;
}

namespace orbiton {

class CDataClient;
class CMOrder;
class CSecurity;
class CSymbolsManager;

class COrbitonClientAPI
{
public:
    // Everything below takes its clock, timers, connections and notifier from runtime.
    explicit COrbitonClientAPI(platform::Runtime runtime = platform::Runtime::system());
    ~COrbitonClientAPI();
    COrbitonClientAPI(const COrbitonClientAPI &) = delete;
    COrbitonClientAPI &operator=(const COrbitonClientAPI &) = delete;

    // ---- public members, in interface order ----
    // 1: the API log, "c:\apiqrb.txt" in the data folder, level 1, enabled; replaceable.
    std::shared_ptr<kestro::CLogFile> log;
    // 2-3: stores the login values in the data client and sends nothing; Login connects and logs in.
    void SetLoginInfo(const QString &Username, const QString &Password, const QString &ServerIP, qint32 ServerPort);
    void Login();
    // Account, AccountByID and AccountByIndex answer the accounts manager's one account view,
    // re-pointed by each call (Account(5) and Account(6) give the same object, which then shows
    // account 6); none when there is no such account, the view then keeps what it showed.
    COAccount *Account(qint32 AccountID) const;
    CallingResultsEnum SelectAccount(qint32 AccountID);
    CallingResultsEnum GetAccountHistory(qint32 AccID, const QString &FromDate, const QString &ToDate);
    // Positions from 1.
    qint32 SymbolsCount() const;
    std::optional<COSymbol> SymbolByIndex(qint32 Index) const;
    std::optional<COSymbol> SymbolByID(qint32 ID) const;
    std::optional<COSymbol> SymbolByName(const QString &Name) const;
    qint32 OpenPositionsCount() const;
    std::optional<COOpenPosition> OpenPositionByIndex(qint32 Index) const;
    std::optional<COOpenPosition> OpenPositionByTicket(qint32 Ticket) const;
    qint32 OrdersCount() const;
    std::optional<COOrder> OrderByIndex(qint32 Index) const;
    std::optional<COOrder> OrderByID(qint32 OrderID) const;
    // SL and TP: an empty text means none.
    CallingResultsEnum NewMarketOrder(kestro::OperationTypeEnum BuySell, qint32 SymbolID, double Lots,
                                      const QString &TransTag = {}, const QString &Note = {});
    CallingResultsEnum NewLimitOrder(kestro::OperationTypeEnum OrderType, qint32 SymbolID, double Lots,
                                     double AtPrice, const QVariant &SL = QString(), const QVariant &TP = QString(),
                                     const QString &TransTag = {}, const QString &Note = {});
    CallingResultsEnum UpdateLimitOrder(qint32 OrderID, double Lots, double NewPrice, const QVariant &SL = QString(),
                                        const QVariant &TP = QString(), const QString &TransTag = {},
                                        const QString &Note = {});
    CallingResultsEnum DeleteLimitOrder(const QString &OrderIDs, const QString &TransTag);
    CallingResultsEnum AcceptOrder(qint32 OrderID);
    CallingResultsEnum RejectOrder(qint32 OrderID);
    CallingResultsEnum CloseMarketOrder(const QString &Tickets, const QString &Lots, const QString &TransTag);
    bool LogedOn() const;
    // Ends the session without automatic re-login.
    void Disconnect();
    QString ServerIP() const;
    qint32 ServerPort() const;
    QString LoginUsername() const;
    QString LoginPassword() const;
    CallingResultsEnum AccountSummaries(qint32 AccountID, double &Balance, double &FltPL, double &Credit,
                                        double &Equity, double &marginReq, double &MarginLevel, double &EffMargin);
    CallingResultsEnum NewSLTPOrder(qint32 Ticket, double Lots, const QVariant &SL = QString(),
                                    const QVariant &TP = QString(), const QString &TransTag = {});
    CallingResultsEnum UpdateSLTPOrder(qint32 OrderID, double Lots, const QVariant &SL = QString(),
                                       const QVariant &TP = QString(), const QString &TransTag = {});
    CallingResultsEnum DeleteSLTPOrder(const QString &OrderIDs, const QString &TransTag);
    void OpenDemoAccount(const QString &IP, qint32 Port, const QString &Address, const QString &Email,
                         const QString &Name, const QString &Mobile, const QString &Country, double Deposit,
                         const QString &Password);
    double LimitPrice(kestro::OperationTypeEnum OrderType, qint32 SymbolID) const;
    QString LimitRelation(kestro::OperationTypeEnum OrderType) const;
    QString SlTpRelation(kestro::OperationTypeEnum OrderType, const QString &SlORTp) const;
    double SlTpPrice(kestro::OperationTypeEnum OrderType, qint32 SymbolID, const QString &SlORTp,
                     double FromPrice) const;
    qint32 ClientsCount() const;
    std::optional<COClient> ClientByIndex(qint32 Index) const;
    std::optional<COClient> ClientByID(qint32 ID) const;
    qint32 AccountsCount(qint32 ClientID) const;
    COAccount *AccountByID(qint32 AccountID) const;
    COAccount *AccountByIndex(qint32 ClientID, qint32 Index) const;
    double GMTOffset() const;
    double ServerGMTOffset() const;
    double MinimumAmount(qint32 SymbolID) const;
    double MaximumAmount(qint32 SymbolID) const;
    double Commission(qint32 SymbolID) const;
    double LimitOffset(qint32 SymbolID) const;
    double StopOffset(qint32 SymbolID) const;
    QVariant Spread(qint32 SymbolID) const;
    qint32 FirstWhiteLabel() const;
    // The library's version, 10.5.2.
    qint16 Release() const { return 10; }
    qint16 Version() const { return 5; }
    qint16 Patch() const { return 2; }
    CallingResultsEnum CloseByHedge(qint32 Ticket1, qint32 Ticket2, double Amount);
    CallingResultsEnum RequestDeliveryItems(qint32 SymID = -1);
    std::shared_ptr<kestro::CDeliveryItems> GetDeliveryItems(qint32 SymID) const;
    // Comment comes back as the note sent with the order (the process added); unchanged when
    // the delivery is refused. Without a Comment the note starts empty.
    CallingResultsEnum Deliver(qint32 Ticket, const QString &DeliveryItemID, qint16 NumberOfItems,
                               DeliveryProcessEnum DeliveryProcess, QString &Comment);
    CallingResultsEnum Deliver(qint32 Ticket, const QString &DeliveryItemID, qint16 NumberOfItems,
                               DeliveryProcessEnum DeliveryProcess);
    CallingResultsEnum SingleSignOn();
    // Beyond the public members: the account this object acts for now, the one its requests
    // name (its selected account; the user's first one while a load runs); 0 when none is.
    qint32 SelectedAccountID() const;

    // ---- events, in dispatch order (1 to 42); every argument by reference ----
    // Events relayed from the accounts manager carry its own signatures.
    using PositionEvent = CAccountsManager::PositionEvent;
    using OrderEvent = CAccountsManager::OrderEvent;
    using TradeEvent = CAccountsManager::TradeEvent;
    using SlTpEvent = CAccountsManager::SlTpEvent;
    using OrderResultEvent = CAccountsManager::OrderResultEvent;
    using OrdersDeletedEvent = CAccountsManager::OrdersDeletedEvent;

    platform::Event<QString & /*STime*/> ServerTime;
    platform::Event<> SessionDisconnected;
    platform::Event<> InvalidUsernamePassword;
    platform::Event<bool & /*IsConnected*/> ConnectionState;
    platform::Event<qdc::WaitingModeEnum & /*Mode*/> WaitingMode;
    decltype(CAccountsManager::SymbolPricesChanged) SymbolPricesChanged;
    platform::Event<COSymbol & /*Symbol*/> SymbolHighLowChanged;
    platform::Event<> SymbolsLoaded;
    platform::Event<> OpenPositionsLoaded;
    platform::Event<> PendingOrdersLoaded;
    platform::Event<QList<CAccountHistory> & /*AccountHistory*/> AccountHistoryReceived;
    platform::Event<> AllDataAreLoaded;
    // Balance, FltPL, Credit, Equity, marginReq, MarginLevel, EffMargin
    decltype(CAccountsManager::SummariesChanged) SummariesChanged;
    PositionEvent PosFloatingPLChanged;
    PositionEvent DeleteOpenPosition;
    PositionEvent UpdateOpenPosition;
    PositionEvent NewOpenPosition;
    // Result, AtPrice, PosOrOrder, OrderID, BuySell, Lots, Symbol, ServerTime, TransTag
    decltype(CAccountsManager::NewOrderResult) NewOrderResult;
    // Result, OpenTicket1, OpenTicket2
    decltype(CAccountsManager::CloseByHedgeResultReceived) CloseByHedgeResultReceived;
    OrderResultEvent NewLimitOrderResult;
    OrderResultEvent UpdateLimitOrderResult;
    OrdersDeletedEvent DeleteLimitOrderResult;
    OrderResultEvent NewSLTPOrderResult;
    OrderResultEvent UpdateSLTPOrderResult;
    OrdersDeletedEvent DeleteSLTPOrderResult;
    platform::Event<qdc::GenerateDemoResultEnum & /*Result*/, QString & /*Username*/> OpenDemoAccountResultRecieved;
    // AccountID, OrderID, Ticket, BuySell, Lots, Symbol, Price, NewOrLiq, RequestedPrice
    decltype(CAccountsManager::MarketOrderAccepted) MarketOrderAccepted;
    // OrderID, BuySell, Lots, Symbol, Price, NewOrLiq, Comment
    decltype(CAccountsManager::MarketOrderRejected) MarketOrderRejected;
    platform::Event<qint32 & /*OrderID*/, qint32 & /*AccountID*/, kestro::OperationTypeEnum & /*BuySell*/,
                    double & /*Lots*/, COSymbol & /*Symbol*/, double & /*OldPrice*/, double & /*NewPrice*/,
                    qint32 & /*OpenTicket*/, qint16 & /*CurrentTimer*/, qint16 & /*AllTimer*/>
        OrderTimer;
    // Result, AtPrice, PosOrOrder, OrderID, BuySell, Lots, Symbol, ServerTime, OpenTicket, TransTag
    decltype(CAccountsManager::CloseOrderResult) CloseOrderResult;
    OrderEvent NewPendingOrder;
    OrderEvent DeletePendingOrder;
    TradeEvent LimitOrderAccepted;
    TradeEvent LimitOrderCanceledNoMoney;
    TradeEvent LimitOrderCanceledCannotHdg;
    SlTpEvent SlTpOrderAccepted;
    SlTpEvent SlTpOrderCanceledNoMoney;
    platform::Event<> DisconnectNoHandshakeMsg;
    platform::Event<QString & /*OldIP*/, QString & /*NewIP*/> ServerRouted;
    platform::Event<qint32 & /*OrderID*/, qint32 & /*Ticket*/, double & /*NewPrice*/, QString & /*SysTime*/,
                    kestro::OperationTypeEnum & /*BuySell*/, double & /*Lots*/, qint32 & /*SymbolID*/,
                    QString & /*OPorCP*/, qint32 & /*OpenTicket*/, qint32 & /*ClientID*/, qint32 & /*AccountID*/>
        AcceptOrderResultRecieved;
    platform::Event<qint32 & /*OrderID*/> RejectOrderResultRecieved;
    platform::Event<> DeliveryItemsUpdated;
    // Beyond the 42: the session dropped its connection and logs in again, raised as it drops it.
    // Reason is short enough for a list cell (a server message refused, a load that timed out);
    // Detail says what exactly.
    platform::Event<QString & /*Reason*/, QString & /*Detail*/> SessionDropped;
    // Beyond the 42: a price of a price text was refused (no finite number, or one the figures
    // cannot hold) and its symbol kept its prices; no other event carries it. Price is the text
    // as the server sent it, Reason says why.
    platform::Event<QString & /*Symbol*/, QString & /*Price*/, QString & /*Reason*/> PriceRefused;

private:
    friend class ClientApiProbe; // test access to the owned objects and the two flags

    // The handlers of the data client's, accounts manager's and symbols manager's events other
    // than the load road (client_api_events.cpp). Called last by the constructor.
    void connectPublicEvents();
    void ApplyHighLowPrices(const QString &PriceS);
    // Raises SymbolHighLowChanged with this object's own view, pointed at the symbol as the
    // selected account's client sees it; nothing without such a parameter or before all data
    // are loaded.
    void m_oSymbolsManager_SymbolHighLowChanged(const std::shared_ptr<kestro::CSymbol> &Symbol);
    // Six figures to 2 decimals, the margin level to 4, halves to even.
    void m_oAccountsManager_SummariesChanged(double Balance, double FltPL, double Credit, double Equity,
                                             double marginReq, double MarginLevel, double EffMargin);
    // Logs the result, raises it, then logs "After raising".
    void m_oAccountsManager_CloseOrderResult(NewOrderResultEnum &Result, double &AtPrice, qint16 &PosOrOrder,
                                             qint32 &OrderID, kestro::OperationTypeEnum &BuySell, double &Lots,
                                             COSymbol &Symbol, QString &ServerTime, qint32 &OpenTicket,
                                             QString &TransTag);
    void m_oClient_DeliveryItemsRecieved(bool NoRows, const qdc::ResultRows &DataArray, qint32 Results);
    // Recomputes the accounts that hold the symbol, once all data are loaded.
    void ApplyChangedSymbolPrices(const std::shared_ptr<kestro::CSymbol> &Symbol);

    // The price road of the data client and the managers, told directly (client_api_events.cpp).
    class PriceRoad final : public PriceTextOwner, public PriceRoadOwner
    {
    public:
        explicit PriceRoad(COrbitonClientAPI &api) : m_api(api) {}
        void ownPriceText(const QString &PriceS) override;
        void ownChangedSymbolPrices(std::shared_ptr<kestro::CSymbol> &Symbol) override;
        bool ownPricesHold(const kestro::CSymbol &Symbol) override;
        void ownSymbolPricesChanged(COSymbol &Symbol) override;
        void ownSummariesChanged(double &Balance, double &FltPL, double &Credit, double &Equity, double &marginReq,
                                 double &MarginLevel, double &EffMargin) override;
        void ownPosFloatingPLChanged(COOpenPosition &pos) override;

    private:
        COrbitonClientAPI &m_api;
    };
    PriceRoad m_priceRoad{*this};
    // One report of a requote's countdown: its ten fields, its own symbol view.
    void m_oAccountsManager_OrderTimer(const std::shared_ptr<CMOrder> &vOrder);
    // Raises OpenDemoAccountResultRecieved for a demo server's answer text; nothing calls it.
    void ReportDemoAccountResult(const QString &text);

    // The login and load road (client_api_loading.cpp): WaitingMode, InvalidUsernamePassword,
    // ConnectionState, SessionDisconnected, SymbolsLoaded, OpenPositionsLoaded,
    // PendingOrdersLoaded, AllDataAreLoaded and SessionDropped are raised there and nowhere else.
    void connectLoadRoad();
    void m_oClient_State(bool IsConnected);
    void m_oClient_VariablesRecieved(const QString &Globals, const QString &LastTickTime, const QString &Versions,
                                     double GMTOffset, qint16 GWPricesStep, qint32 FirstWL, bool ReadOnlyLogin);
    void m_oClient_PrivsRecieved(const QString &vPrivs, qint32 vTreePriv);
    void m_oClient_SymbolsRecieved(bool NoRows, const qdc::ResultRows &DataArray, qint32 Results, qint16 Parameters);
    void m_oClient_AccountsRecieved(bool NoRows, const qdc::ResultRows &DataArray, qint32 Results, qint16 Parameters);
    void m_oClient_CompDataReceived(qint32 Ret, qint32 ClientID, qint32 AccountID, double AccInitMargin,
                                    const QString &OpenDate, bool AccChecked, bool AccLiquidated,
                                    const QString &Params);
    void m_oClient_OpenPositionsRecieved(bool NoRows, const qdc::ResultRows &DataArray);
    void m_oClient_PendingOrdersRecieved(bool NoRows, const qdc::ResultRows &DataArray);
    void m_oClient_SessionDisconnected();
    void ResetOnDisconnect();
    // A load that has not completed within the session's reply time-out drops the connection,
    // and the session logs in again: an answer lost or taken for another request's must not
    // leave a session connected with nothing loaded.
    void StartLoadTimeout();
    void OnLoadTimeout();

    // Connects a slot to an event of an owned object; the connection ends with this object.
    template <typename... Args, typename Fn>
    void follow(platform::Event<Args...> &event, Fn &&fn)
    {
        m_connections.push_back(
            std::make_shared<typename platform::Event<Args...>::ScopedConnection>(event.connect(std::forward<Fn>(fn))));
    }

    // Raises target with the arguments of every source event.
    template <typename... Args>
    void relay(platform::Event<Args...> &source, platform::Event<Args...> &target)
    {
        follow(source, [&target](Args... args) { target.raise(args...); });
    }

    platform::Runtime m_runtime;
    bool m_bAllDataLoaded = false;
    bool m_bSymbolsReceived = false;
    std::unique_ptr<COSymbol> m_oHighLowSymbol;
    std::unique_ptr<CSymbolsManager> m_oSymbolsManager;
    std::unique_ptr<CAccountsManager> m_oAccountsManager;
    std::shared_ptr<kestro::CStringValues> m_oStrValues;
    std::unique_ptr<CDataClient> m_oClient;
    std::shared_ptr<CSecurity> m_oSecurity;
    std::shared_ptr<kestro::CGlobalVar> m_oGlobalVar;
    std::unique_ptr<platform::ITimer> m_loadTimeout;
    // Every connection to the owned objects' events; dropped first at tear-down.
    std::vector<std::shared_ptr<void>> m_connections;
};

} // namespace orbiton
