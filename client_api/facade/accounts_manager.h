#pragma once
// CAccountsManager: the engine below one API object. It owns the trading model of the logged-in
// login, keeps exactly one selected account, turns the server's row sets into model objects and
// reports what changed through its events, which the API object re-raises to its user.
//
// Its work is spread over files by job: state and selection here (accounts_manager.cpp), the
// loading answers in accounts_manager_loading.cpp.
//
// Like the rest of the protocol road, the loading members trap nothing: a row set narrower than
// the columns a member reads raises a Fault to the caller, and the rows applied before stay.

#include "client_api/facade/account_history.h"
#include "client_api/facade/api_enums.h"
#include "client_api/facade/o_account.h"
#include "client_api/facade/o_open_position.h"
#include "client_api/facade/o_order.h"
#include "client_api/facade/o_symbol.h"
#include "client_api/protocol/accounts_model_holder.h"
#include "client_api/protocol/report_layouts.h"
#include "client_api/protocol/security.h"
#include "platform/event.h"
#include "platform/runtime.h"
#include "session_client/client_server.h"
#include "trading/infrastructure/trading_enums.h"
#include "trading/model/account.h"
#include "trading/model/chat_orders.h"
#include "trading/model/client_param.h"

#include <QList>
#include <QString>

#include <memory>

namespace kestro {
class CAccount;
class CAccountsTransactions;
class CClient;
class CClientParam;
class CClientParamCl;
class CGenerals;
class CGlobalVar;
class CLogFile;
class CSymbol;
class CSymbols;
}

namespace orbiton {

class CDataClient;
class CMOrder;
class CMOrders;
class CSymbolsManager;

class CAccountsManager : public IAccountsModelHolder
{
public:
    // The runtime's clock dates the model, the log and the orders loaded from rows.
    explicit CAccountsManager(platform::Runtime runtime = platform::Runtime::system());
    ~CAccountsManager() override;
    CAccountsManager(const CAccountsManager &) = delete;
    CAccountsManager &operator=(const CAccountsManager &) = delete;

    // --- the model and its neighbours ---
    std::shared_ptr<kestro::CAccountsTransactions> AccountsTransactions() const override { return m_oAccountsTransactions; }
    // Binds the manager to its API object's symbols manager, data client and privilege table,
    // which it does not own: the first two must outlive every later call. Hands the symbol
    // table to the model in client-side execution mode, then resets.
    void SetRefs(CSymbolsManager &SymbolsManagerRef, CDataClient &vClient, const std::shared_ptr<CSecurity> &vSecurity);
    // Ends the selection, clears the per-symbol position sets and points the account view at a
    // placeholder account (-1, empty client).
    void Reset();

    // --- selection ---
    const std::shared_ptr<kestro::CAccount> &SelectedAccount() const { return m_selectedAccount; }
    // Also links the symbols to the new account's client parameters.
    void setSelectedAccount(std::shared_ptr<kestro::CAccount> value);
    // Selects the account and asks for its complement data, summaries, open positions and
    // pending orders; InvalidAccountResult (nothing sent, selection kept) for an unknown id.
    CallingResultsEnum SelectAccount(qint32 AccountID);

    // --- loading answers (accounts_manager_loading.cpp) ---
    // Adds one account per row, starts the market feed and selects the first account loaded.
    void AccountsRecieved(bool NoRows, const qdc::ResultRows &DataArray, qint32 Results, qint16 Parameters);
    void ClientsRecieved(bool NoRows, const qdc::ResultRows &DataArray, qint32 Results, qint16 Parameters);
    // Loads the selected account's client parameters; answers for another account are ignored.
    void CompDataResultReceived(qint32 Ret, qint32 ClientID, qint32 AccountID, double AccInitMargin,
                                const QString &OpenDate, bool AccChecked, bool AccLiquidated, const QString &Params);
    // Result -1 logs the session in again; otherwise the figures go to the selected account and
    // SummariesChanged reports its seven figures.
    void SummariesResultReceived(qint16 Result, double TotComm, double TotInt, double marginReq, double NetProfit,
                                 double TotDep, double TotCr, double PrvMargin);
    void OpenPositionsReceived(bool NoRows, const qdc::ResultRows &DataArr);
    // Orders of kind "LO" and "ST" go to the selected account, whatever account the row names.
    void PendingOrdersReceived(bool NoRows, const qdc::ResultRows &DataArr);
    // The rows in order, less those whose third cell reads "N".
    QList<CAccountHistory> AccountHistoryReceived(bool NoRows, const qdc::ResultRows &DataArr) const;

    // --- server variables, privileges and the symbol list (accounts_manager_variables.cpp) ---
    // The version gate: when the own version (CurrentRel.CurrentVer.CurrentPat, compared as
    // rel*100 + ver*10 + pat) is at least the one Versions requires, the globals, the requote
    // seconds, the last tick time and the price-group width are applied; otherwise the user is
    // told and the session ends without re-login. A Versions text that cannot be read is
    // refused the same way. ReadOnlyLogin is stored first, GMTOffset and FirstWhiteLabel last,
    // in both cases. Nothing is thrown.
    void VariablesRecieved(kestro::CGlobalVar &GlobalVar, const QString &Globals, const QString &LastTickTime,
                           const QString &Versions, qint16 CurrentRel, qint16 CurrentVer, qint16 CurrentPat,
                           double vGMTOffset, qint16 GWPricesStep, qint32 FirstWL, bool ReadOnlyLogin);
    // Empties the model, fills the privilege table and asks for the symbols, the clients and the
    // accounts under vTreePriv, in this order.
    void PrivsRecieved(const QString &vPrivs, qint32 vTreePriv, const QString &ClientOrBo);
    // Hands the rows to the symbols manager and returns its answer.
    bool SymbolsRecieved(bool NoRows, const qdc::ResultRows &DataArray, qint32 Results, qint16 Parameters);
    // Kept across Reset until the next answer.
    qint32 TreePrivID() const { return m_treePrivID; }
    qint32 FirstWhiteLabel() const { return m_firstWhiteLabel; }
    double GMTOffset() const { return m_gmtOffset; }

    // --- settings ---
    APITypeEnum APIType() const { return m_apiType; }
    void setAPIType(APITypeEnum value) { m_apiType = value; }
    bool ReadOnlyLogin() const { return m_readOnlyLogin; }
    void setReadOnlyLogin(bool value) { m_readOnlyLogin = value; }
    qint16 ChangePriceSeconds() const { return m_changePriceSeconds; }
    void setChangePriceSeconds(qint16 value) { m_changePriceSeconds = value; }

    // --- events, in dispatch order (1 to 33); every argument by reference ---
    using PositionEvent = platform::Event<COOpenPosition & /*pos*/>;
    using OrderEvent = platform::Event<COOrder & /*Order*/>;
    using TradeEvent = platform::Event<qint32 & /*AccountID*/, qint32 & /*OrderID*/, qint32 & /*Ticket*/,
                                       kestro::OperationTypeEnum & /*BuySell*/, double & /*Lots*/, COSymbol & /*Symbol*/>;
    using SlTpEvent = platform::Event<qint32 & /*AccountID*/, qint32 & /*OrderID*/, qint32 & /*Ticket*/>;
    using OrderResultEvent = platform::Event<NewOrderResultEnum & /*Result*/, qint32 & /*OrderID*/,
                                             QString & /*ServerTime*/, QString & /*TransTag*/>;
    using OrdersDeletedEvent =
        platform::Event<NewOrderResultEnum & /*Result*/, QString & /*OrderIDs*/, QString & /*TransTag*/>;
    using CreateResultEvent = platform::Event<CreateClientResultEnum & /*Result*/, QString & /*tag*/>;

    platform::Event<double & /*Balance*/, double & /*FltPL*/, double & /*Credit*/, double & /*Equity*/,
                    double & /*marginReq*/, double & /*MarginLevel*/, double & /*EffMargin*/>
        SummariesChanged;
    PositionEvent PosFloatingPLChanged;
    PositionEvent DeleteOpenPosition;
    PositionEvent UpdateOpenPosition;
    PositionEvent NewOpenPosition;
    PositionEvent OpenPositionAdded;
    OrderEvent NewPendingOrder;
    OrderEvent DeletePendingOrder;
    platform::Event<qint32 & /*AccountID*/, qint32 & /*OrderID*/, qint32 & /*Ticket*/,
                    kestro::OperationTypeEnum & /*BuySell*/, double & /*Lots*/, COSymbol & /*Symbol*/,
                    double & /*Price*/, kestro::NewOrLiquidateEnum & /*NewOrLiq*/, double & /*RequestedPrice*/>
        MarketOrderAccepted;
    platform::Event<qint32 & /*OrderID*/, kestro::OperationTypeEnum & /*BuySell*/, double & /*Lots*/,
                    COSymbol & /*Symbol*/, double & /*Price*/, kestro::NewOrLiquidateEnum & /*NewOrLiq*/,
                    QString & /*Comment*/>
        MarketOrderRejected;
    platform::Event<std::shared_ptr<CMOrder> & /*vOrder*/> OrderTimer;
    platform::Event<COSymbol & /*Symbol*/> SymbolPricesChanged;
    TradeEvent LimitOrderAccepted;
    TradeEvent LimitOrderCanceledNoMoney;
    TradeEvent LimitOrderCanceledCannotHdg;
    SlTpEvent SlTpOrderAccepted;
    SlTpEvent SlTpOrderCanceledNoMoney;
    platform::Event<NewOrderResultEnum & /*Result*/, double & /*AtPrice*/, qint16 & /*PosOrOrder*/,
                    qint32 & /*OrderID*/, kestro::OperationTypeEnum & /*BuySell*/, double & /*Lots*/,
                    COSymbol & /*Symbol*/, QString & /*ServerTime*/, QString & /*TransTag*/>
        NewOrderResult;
    platform::Event<NewOrderResultEnum & /*Result*/, double & /*AtPrice*/, qint16 & /*PosOrOrder*/,
                    qint32 & /*OrderID*/, kestro::OperationTypeEnum & /*BuySell*/, double & /*Lots*/,
                    COSymbol & /*Symbol*/, QString & /*ServerTime*/, qint32 & /*OpenTicket*/, QString & /*TransTag*/>
        CloseOrderResult;
    OrderResultEvent NewLimitOrderResult;
    OrderResultEvent UpdateLimitOrderResult;
    OrdersDeletedEvent DeleteLimitOrderResult;
    OrderResultEvent NewSLTPOrderResult;
    OrderResultEvent UpdateSLTPOrderResult;
    OrdersDeletedEvent DeleteSLTPOrderResult;
    platform::Event<NewOrderResultEnum & /*Result*/> NewPosResult;
    platform::Event<NewOrderResultEnum & /*Result*/, qint32 & /*OpenTicket*/> ClosePosResult;
    platform::Event<NewOrderResultEnum & /*Result*/, qint32 & /*OpenTicket1*/, qint32 & /*OpenTicket2*/>
        CloseByHedgeResultReceived;
    platform::Event<QString & /*NewVal*/> ChangeParamResult;
    CreateResultEvent CreateClientResult;
    CreateResultEvent CreateOfficeResult;
    CreateResultEvent CreateGroupResult;
    platform::Event<CreateAccountResultEnum & /*Result*/, QString & /*tag*/> CreateAccountResult;

    // --- market orders, closing and order results (accounts_manager_market_orders.cpp,
    //     accounts_manager_order_results.cpp) ---
    // Checks and sends a market order of the selected account at the client's price of its side.
    CallingResultsEnum NewMarketOrder(kestro::OperationTypeEnum BuySell, qint32 SymbolID, double Lots,
                                      const QString &TransTag = QString(), const QString &Note = QString());
    // Tickets and Lots: one entry per position, joined by ",". Every entry is checked before the
    // request goes out; the positions are marked Liquidated only once it has been handed on.
    CallingResultsEnum CloseMarketOrder(const QString &Tickets, const QString &Lots, const QString &TransTag);
    void NewOrderResultRecieved(qint32 Ret, qint16 PosOrOrder, const QString &SysDate, double Lots,
                                kestro::OperationTypeEnum BuySell, double Price, qint32 SymbolID,
                                const QString &TransTag);
    // Clears the close mark of the selected account's position OpenTicket.
    void CloseOrderResultRecieved(qint32 Ret, qint16 PosOrOrder, const QString &SysDate, qint32 ClientID,
                                  qint32 AccountID, qint32 OpenTicket, double Lots, kestro::OperationTypeEnum BuySell,
                                  double Price, qint32 SymbolID, const QString &TransTag);
    void NewLimitOrderResultRecieved(qint32 Ret, const QString &SysDate, const QString &TransTag);
    void UpdateLimitOrderResultRecieved(qint32 Ret, const QString &SysDate, const QString &TransTag);
    // Ret and OrderIDs pair up by position; one event per kind of outcome.
    void DeleteLimitOrderResultRecieved(const QString &Ret, const QString &OrderIDs, const QString &TransTag);
    void NewSLTPOrderResultRecieved(qint32 Ret, const QString &SysDate, const QString &TransTag);
    void UpdateSLTPOrderResultRecieved(qint32 Ret, const QString &SysDate, const QString &TransTag);
    void DeleteSLTPOrderResultRecieved(const QString &Ret, const QString &OrderIDs, const QString &TransTag);
    // The close-by-hedge answer; raises CloseByHedgeResultReceived (the event keeps that name,
    // so the handler takes the other spelling).
    void CloseByHedgeResultRecieved(qint32 Ret, qint32 Ticket1, qint32 Ticket2);

    // --- order status and requotes (accounts_manager_order_status.cpp) ---
    // One order-status push. Failures while handling it are written to the manager's log.
    void OrderStatusChanged(qint32 ClientID, qint32 AccountID, kestro::OrdersTypeEnum OrderType, qint32 OrderID,
                            qint16 Status, qint32 OrIoID, qint32 OrCpIoID, const QString &vTime, double NewBuyPrice,
                            double NewSellPrice, double Lots, qint32 SymbolID, double OldBuyPrice,
                            double OldSellPrice, kestro::OperationTypeEnum BuySell, const QString &Comment);
    // A requote's report: raises OrderTimer; at 0 an unanswered requote expires.
    void RaiseOrderTimer(const std::shared_ptr<CMOrder> &vOrder);
    // Answer a stored requote for the requote's own account: 1 sent, 6 no such requote, 3 when
    // nothing is selected or the requote's account is no longer loaded (the requote is dropped).
    CallingResultsEnum AcceptOrder(qint32 OrderID);
    CallingResultsEnum RejectOrder(qint32 OrderID);
    // The server's answers to accept, reject and expiry change nothing here.
    void AcceptOrderResultRecieved(qint32 OrderID, qint32 Ticket, double NewPrice, const QString &SysTime,
                                   kestro::OperationTypeEnum BuySell, double Lots, qint32 SymbolID,
                                   const QString &OPorCP, qint32 OpenTicket, qint32 ClientID, qint32 AccountID);
    void RejectOrderResultRecieved(qint32 OrderID);
    void TimerExpiredResultRecieved(qint32 OrderID);

    // --- back-office operations (accounts_manager_back_office.cpp, accounts_manager_delivery.cpp) ---
    CallingResultsEnum BroadcastMessage(qint32 ClientID, const QString &Message);
    CallingResultsEnum TransferClient(qint32 ClientID, qint32 ParentID);
    // True when ParentID is an ancestor of ChildID (or ChildID itself, with IncludeME). A cycle
    // in the parent links answers False.
    bool ParentisChild(qint32 ChildID, qint32 ParentID, bool IncludeME = false) const;
    CallingResultsEnum NewPosition(const QString &AccountIDs, const QString &BuySells, const QString &Amounts,
                                   const QString &SymbolIDs, const QString &PriceS, const QString &Notes);
    CallingResultsEnum ClosePosition(qint32 AccountID, qint32 Ticket, double Amount, double Price, double RefPrice,
                                     double Comm);
    // For the general parameter types SymbolIDs becomes "-1", in the caller's variable too.
    bool ChangeParam(const QString &NodeUsername, kestro::ParamTypeEnum ParamType, bool InheritValue,
                     const QString &newValue, QString &SymbolIDs);
    CreateClientResultEnum CreateClient(const QString &ParentUsername, const QString &FirstName,
                                        const QString &SecondName, const QString &ThirdName, const QString &LastName,
                                        const QString &Username, const QString &Password, double Phone,
                                        const QString &Fax, double Mobile, const QString &TelPW, const QString &POB,
                                        const QString &Country, const QString &Email, const QString &Address,
                                        bool ShowAsDemo, bool ReadOnlyLogin, const QString &TransTag);
    CreateClientResultEnum CreateOffice(const QString &ParentUsername, const QString &Name, const QString &Username,
                                        const QString &Password, bool ShowAsDemo, bool ReadOnlyLogin,
                                        const QString &Phone, const QString &Fax, const QString &Mobile,
                                        const QString &TelFax, const QString &POB, const QString &Email,
                                        const QString &Address, const QString &TransTag);
    CreateClientResultEnum CreateGroup(const QString &ParentUsername, const QString &Name, const QString &Username,
                                       const QString &Password, bool ReadOnlyLogin, const QString &Phone,
                                       const QString &Fax, const QString &Mobile, const QString &TelFax,
                                       const QString &POB, const QString &Email, const QString &Address,
                                       const QString &TransTag);
    CreateAccountResultEnum CreateAccount(const QString &Username, qint32 AccountID, kestro::AccountTypeEnum AccountType,
                                          double InitMargin, bool DemoAccount, bool LockedAccount, bool DontLiquidate,
                                          bool MarginAccount, const QString &TransTag);
    CallingResultsEnum SendSMS(qint32 AccountID, const QString &SMSText);
    CallingResultsEnum SendSMSToSelectedAccount(const QString &SMSText);
    CallingResultsEnum RequestReport(ManagerReportsTypeEnum ReportType, const QString &Params);
    CallingResultsEnum GetDeliveryItems(qint32 SymID);
    CallingResultsEnum AddDeliveryItem(qint32 SymID, const QString &ItemID, const QString &ItemImageLink,
                                       const QString &ItemName, const QString &ItemDesc, const QString &ItemWeight,
                                       bool ItemEnabled);
    CallingResultsEnum UpdateDeliveryItem(qint32 SymID, const QString &ItemID, const QString &ItemImageLink,
                                          const QString &ItemName, const QString &ItemDesc, const QString &ItemWeight,
                                          bool ItemEnabled);
    CallingResultsEnum DeleteDeliveryItem(qint32 SymID, const QString &ItemID);
    // Delivers goods against a bought position of the selected account; the note sent is left
    // in Comment.
    CallingResultsEnum Deliver(qint32 Ticket, qint16 NumberOfItems, const QString &DeliveryItemID,
                               DeliveryProcessEnum DeliveryProcess, QString &Comment);
    void NewPosResultRecieved(const QString &Ret, const QString &SysDate);
    void ClosePosResultRecieved(qint32 Ret, const QString &SysDate, qint32 OpenTicket);
    void ChangeParamResultRecieved(const QString &NewVal);
    // Ret -1: the name or id is taken. Any other Ret is the new node's or account's id, which
    // is added to the model from what the creating call recorded.
    void CreateClientResultRecieved(qint32 Ret, const QString &tag);
    void CreateOfficeResultRecieved(qint32 Ret, const QString &tag);
    void CreateGroupResultRecieved(qint32 Ret, const QString &tag);
    void CreateAccountResultRecieved(qint32 Ret, const QString &tag);

private:
    friend class AccountsManagerProbe;

    // Points every symbol of the selected client's parameters at that parameter (Ref3), after
    // clearing the links of the client selected before.
    void LinkSymbolParams();
    // Empties every symbol's set of the selected account's positions (Ref2).
    void ClearPositionRefs();
    void RebuildPositionRefs();
    static CAccountHistory NewHistoryRow(const QStringList &row);

    platform::Runtime m_runtime;
    std::shared_ptr<kestro::CAccountsTransactions> m_oAccountsTransactions;
    // Bound by SetRefs; not owned.
    CSymbolsManager *m_symbolsManager = nullptr;
    CDataClient *m_dataClient = nullptr;
    std::weak_ptr<CSecurity> m_security;
    // The symbols manager's table, the same object for its whole life.
    std::shared_ptr<kestro::CSymbols> m_symbols;

    std::shared_ptr<kestro::CAccount> m_selectedAccount;
    APITypeEnum m_apiType = ClientAPIType;
    bool m_readOnlyLogin = false;
    qint16 m_changePriceSeconds = 0;
    qint32 m_treePrivID = 0;
    qint32 m_firstWhiteLabel = 0;
    double m_gmtOffset = 0;

    std::shared_ptr<kestro::CLogFile> m_log;
    std::shared_ptr<kestro::CGenerals> m_generals;
    // Shared views, re-pointed before every event that carries one.
    COSymbol m_symbolView;
    COOpenPosition m_positionView;
    COOrder m_orderView;
    // The account view and the placeholder it shows while nothing is selected; the account
    // only references its client, so the placeholder client is held here.
    COAccount m_accountView;
    std::shared_ptr<kestro::CAccount> m_placeholderAccount;
    std::shared_ptr<kestro::CClient> m_placeholderClient;
    // The default parameter; its Parent is referenced, not owned, so both are held here.
    std::shared_ptr<kestro::CClientParamCl> m_defParam;
    std::shared_ptr<kestro::CClientParamCl> m_defParamParent;

    // --- the lookups and the amount rule that the order checks use
    //     (accounts_manager_order_lookups.cpp) ---
    // The selected account's client's parameter for the symbol; none without either.
    std::shared_ptr<kestro::CClientParam> SelectedParam(qint32 SymbolID);
    // In use, and privileged unless the login type is "CLIENTAPI".
    bool Tradable(const kestro::CSymbol &symbol) const;
    void CopySymbol(COSymbol &OSym, const std::shared_ptr<kestro::CClientParam> &SymParam) const;
    // The model's symbol, only when it is in use and privileged.
    std::shared_ptr<kestro::CSymbol> CSymbolByIDBO(qint32 ID);
    static bool ValidateLots(double Lots, const kestro::CClientParam &Param);

    // --- orders, requotes and back-office work ---
    bool TradingRefused() const;
    bool UserHasPriv(PrivsEnum vPriv) const;
    CallingResultsEnum ExpireRequote(qint32 OrderID);
    // The loaded account a requote answer goes to; none when nothing is selected or the
    // account is gone (the requote is then dropped).
    std::shared_ptr<kestro::CAccount> RequoteAccount(qint32 OrderID);
    void HandleOrderStatus(qint32 AccountID, kestro::OrdersTypeEnum OrderType, qint32 OrderID, qint16 Status,
                           qint32 OrIoID, qint32 OrCpIoID, double NewBuyPrice, double NewSellPrice, double Lots,
                           const std::shared_ptr<kestro::CClientParam> &param, double OldBuyPrice,
                           double OldSellPrice, kestro::OperationTypeEnum BuySell, const QString &Comment);
    // The checks of creating a client, office or group: the parent by user name (kept in the
    // node slot), the privilege, a parent that may have children. 1 when all pass.
    CreateClientResultEnum FindNewNodeParent(const QString &ParentUsername, PrivsEnum priv);
    void AddCreatedNode(qint32 Ret, kestro::ClientTypeEnum type);

    // The node last found by user name, and the records the creation answers read.
    std::shared_ptr<kestro::CClient> m_nodeSlot;
    std::shared_ptr<kestro::CClient> m_scratchClient;
    std::shared_ptr<kestro::CAccount> m_scratchAccount;
    // Destroyed before the manager's other parts: no requote reports to a manager being torn down.
    std::unique_ptr<CMOrders> m_mOrders;
    // Expires with the manager, so a report notices a listener that destroyed it.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace orbiton
