#pragma once
// CAccountsManager: the engine below one API object. It owns the trading model of the logged-in
// login, keeps exactly one selected account, turns the server's row sets into model objects and
// reports what changed through its events, which the API object re-raises to its user.
//
// Its work is spread over files by job: state and selection here (accounts_manager.cpp), the
// loading answers in accounts_manager_loading.cpp, the pushes and price ticks in
// accounts_manager_live.cpp, the lookups in accounts_manager_lookups.cpp, the price and amount
// rules in accounts_manager_rules.cpp and the entry and SL/TP orders in
// accounts_manager_entry_orders.cpp.
//
// Like the rest of the protocol road, the loading members trap nothing: a row set narrower than
// the columns a member reads raises a Fault to the caller, and the rows applied before stay.

#include "client_api/facade/account_history.h"
#include "client_api/facade/api_enums.h"
#include "client_api/facade/o_account.h"
#include "client_api/facade/o_client.h"
#include "client_api/facade/o_open_position.h"
#include "client_api/facade/o_order.h"
#include "client_api/facade/o_symbol.h"
#include "client_api/facade/price_road_owner.h"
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
#include <QVariant>

#include <deque>
#include <memory>

namespace kestro {
class CAccount;
class CAccountsTransactions;
class CClient;
class CClientParam;
class CClientParamCl;
class COpenPosition;
class COrder;
class CSummaries;
class CSymbol;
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
    // Told of SymbolPricesChanged, SummariesChanged and PosFloatingPLChanged ahead of those
    // events' slots; none unsets it.
    void setPriceRoadOwner(PriceRoadOwner *owner) { m_priceRoadOwner = owner; }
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
    // Result -1 logs the session in again. Otherwise the figures go to the account this answer
    // was asked for (the answer names none; answers come in the order of the requests), and
    // SummariesChanged reports them when that account is the selected one. With no request on
    // record, the selected account.
    void SummariesResultReceived(qint16 Result, double TotComm, double TotInt, double marginReq, double NetProfit,
                                 double TotDep, double TotCr, double PrvMargin);
    // A summaries request answered with no rows: it is off the record, and nothing changes.
    void SummariesNoRowsReceived();
    void OpenPositionsReceived(bool NoRows, const qdc::ResultRows &DataArr);
    // Orders of kind "LO" and "ST" go to the account whose orders this answer brings (the rows
    // name none): answers come in the order of the requests, so an answer to an account that was
    // selected before the current one still fills that account. With no request on record, the
    // selected account.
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

    // --- live updates (accounts_manager_live.cpp) ---
    // Events concern the selected account only; pushes for other accounts update the model and
    // raise nothing but OpenPositionAdded (close pushes do not even update it). Every position
    // and order event carries the shared view, re-pointed before each event.
    // One changed symbol: the model recomputes the accounts listed under it, then the selected
    // account's positions on it (its Ref2 set, never all positions) and its symbol are reported.
    void DealWithChangedSymbolPrices(const std::shared_ptr<kestro::CSymbol> &vSymbol);
    void NewOpenPosMsg(qint32 vClient, qint32 vAccount, const QString &PosRow);
    void UpdateOpenPosMsg(qint32 vClient, qint32 vAccount, qint32 Ticket, const QString &OldPosRow,
                          const QString &NewPosRow, const QString &ClosesPos);
    void CloseOpenPosMsg(qint32 vClient, qint32 vAccount, qint32 Ticket, qint32 OpenTicket, const QString &OpenPosRow,
                         const QString &HisOpenRow, const QString &HisCloseRow);
    void DeleteOpenPosMsg(qint32 vClient, qint32 vAccount, qint32 Ticket, const QString &RowString,
                          const QString &ClosesPos);
    void DeleteClosePosMsg(qint32 ClientID, qint32 vAccount, qint32 Ticket, qint32 OpenTicket,
                           const QString &RowString, const QString &OpenPosRowString);
    void NewPendingOrderMsg(qint32 vClient, qint32 vAccount, const QString &OrderRow);
    void DeletePendingOrderMsg(qint32 vClient, qint32 vAccount, qint32 OrderID);
    // -1 without a selection.
    qint32 OpenPositionsCount() const;
    qint32 OrdersCount() const;
    // A new view at every call (positions from 1 in the model's order); none when missing or
    // nothing is selected.
    std::shared_ptr<COOpenPosition> OpenPositionByIndex(qint32 Index) const;
    std::shared_ptr<COOpenPosition> OpenPositionByTicket(qint32 Ticket) const;
    std::shared_ptr<COOrder> OrderByIndex(qint32 Index) const;
    std::shared_ptr<COOrder> OrderByID(qint32 ID) const;

    // --- lookups and symbol parameters (accounts_manager_lookups.cpp) ---
    // Client flavour: the selected account's client's parameters; a symbol not in use is not
    // found. A new view per call; none without a selection.
    std::shared_ptr<COSymbol> SymbolByIndex(qint32 Index);
    std::shared_ptr<COSymbol> SymbolByID(qint32 ID);
    // Exact, case-sensitive name.
    std::shared_ptr<COSymbol> SymbolByName(const QString &Name);
    // Back-office flavour: the whole symbol list seen through the one default parameter, so
    // each such lookup re-points the back-office views made before it.
    std::shared_ptr<COSymbol> SymbolByIndexBO(qint32 Index);
    std::shared_ptr<COSymbol> SymbolByIDBO(qint32 ID);
    std::shared_ptr<COSymbol> SymbolByNameBO(const QString &Name);
    // The model's symbol, only when it is in use and privileged.
    std::shared_ptr<kestro::CSymbol> CSymbolByIDBO(qint32 ID);
    // The shared symbol view over the parameter of the client of any loaded account; none when
    // either is missing. No in-use test.
    COSymbol *ClientSymbol(qint32 SymbolID, qint32 AccountID);
    void CopySymbol(COSymbol &OSym, const std::shared_ptr<kestro::CClientParam> &SymParam) const;
    void CopySymbolBO(COSymbol &OSym, const std::shared_ptr<kestro::CSymbol> &Sym) const;
    qint32 ClientsCount() const;
    std::shared_ptr<COClient> ClientByIndex(qint32 Index) const;
    std::shared_ptr<COClient> ClientByID(qint32 ID) const;
    // Trimmed, case-insensitive user name; -1 when no loaded client has it.
    qint32 ClientID(const QString &ClientUsername);
    bool isChild(qint32 ClientID, qint32 ParentID) const;
    // -1 for a client that is not loaded.
    qint32 AccountsCount(qint32 ClientID) const;
    // The shared account view re-pointed, or none (the view keeps what it showed).
    COAccount *AccountByIndex(qint32 ClientID, qint32 Index);
    COAccount *AccountByID(qint32 AccountID);
    COAccount *Account(qint32 AccountID) { return AccountByID(AccountID); }
    // Any loaded account's seven figures, unrounded; InvalidAccountResult with the outputs
    // untouched for an unknown id.
    CallingResultsEnum AccountSummaries(qint32 AccountID, double &Balance, double &FltPL, double &Credit,
                                        double &Equity, double &marginReq, double &MarginLevel, double &EffMargin) const;
    // Sends the history request for any loaded account with the dates unchanged.
    CallingResultsEnum GetAccountHistory(qint32 AccountID, const QString &FromDate, const QString &ToDate);
    // The selected client's parameter values for one symbol; -1 without a selection or a
    // parameter (Spread: the Integer -1 then, else the parameter's spread, Null for none).
    double MinimumAmount(qint32 SymbolID);
    double MaximumAmount(qint32 SymbolID);
    double Commission(qint32 SymbolID);
    double LimitOffset(qint32 SymbolID);
    double StopOffset(qint32 SymbolID);
    QVariant Spread(qint32 SymbolID);
    std::shared_ptr<kestro::CClientParam> DefParam() const;

    // --- price and amount rules (accounts_manager_rules.cpp) ---
    // True when the price text reads as a number lying on the symbol's tick grid.
    static bool ValidatePriceTickPips(const QString &vPrice, const kestro::CSymbol *vSymbol);
    // Rounds both numbers half up (written back) and gives the remainder, with the sign of the
    // first; 0 for a second number of 0.
    static qint32 ModLarge(double &FirstNum, double &SecondNum);
    // Signed distance of the nearest allowed stop-loss, or take-profit for the exact "TP".
    static double SlTpOffsetVal(kestro::OperationTypeEnum vType, const kestro::CClientParam &SymbolParam,
                                const QString &SlORTp);
    // On which side of the nearest allowed price an entry price, stop-loss or take-profit lies.
    static QString LimitRelation(kestro::OperationTypeEnum OrderType);
    static QString SlTpRelation(kestro::OperationTypeEnum OrderType, const QString &SlORTp);
    // The nearest allowed entry price, stop-loss or take-profit for the selected client; -1
    // without a selection or a parameter for the symbol.
    double LimitPrice2(kestro::OperationTypeEnum OrderType, qint32 SymbolID);
    double SlTpPrice2(kestro::OperationTypeEnum OrderType, qint32 SymbolID, const QString &SlORTp, double FromPrice);

    // --- entry orders, SL/TP orders and close by hedge (accounts_manager_entry_orders.cpp) ---
    // Each checks the selected account, the model and the rules, answers at once and sends the
    // request only when every check passed. SL and TP: empty text (none), a number or numeric
    // text; a Null or a text that is not a number fails its price rule.
    CallingResultsEnum NewLimitOrder(kestro::OperationTypeEnum OrderType, qint32 SymbolID, double Lots, double AtPrice,
                                     kestro::UserTypeEnum WhoType, const QVariant &SL = QString(),
                                     const QVariant &TP = QString(), const QString &TransTag = QString(),
                                     const QString &Note = QString());
    CallingResultsEnum UpdateLimitOrder(qint32 OrderID, double Lots, double NewPrice, kestro::UserTypeEnum WhoType,
                                        const QVariant &SL = QString(), const QVariant &TP = QString(),
                                        const QString &TransTag = QString(), const QString &Note = QString());
    // OrderIDs: ids joined by ",", each part looked up as it is (no trimming).
    CallingResultsEnum DeleteLimitOrder(const QString &OrderIDs, kestro::UserTypeEnum WhoType, const QString &TransTag);
    CallingResultsEnum NewSLTPOrder(qint32 Ticket, double Lots, kestro::UserTypeEnum WhoType,
                                    const QVariant &SL = QString(), const QVariant &TP = QString(),
                                    const QString &TransTag = QString());
    CallingResultsEnum UpdateSLTPOrder(qint32 OrderID, double Lots, kestro::UserTypeEnum WhoType,
                                       const QVariant &SL = QString(), const QVariant &TP = QString(),
                                       const QString &TransTag = QString());
    CallingResultsEnum DeleteSLTPOrder(const QString &OrderIDs, kestro::UserTypeEnum WhoType, const QString &TransTag);
    CallingResultsEnum CloseByHedge(qint32 Ticket1, qint32 Ticket2, double Amount, kestro::UserTypeEnum WhoType);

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

    // Live updates.
    void m_oAccountsTransactions_UpdateListView(qint32 &cl_no, qint32 &acc_no, double &Balance, double &flt,
                                                double &Credit, double &Equity, double &marginReq,
                                                double &MarginLevel, double &EffMargin, qint32 &OpenPos);
    // The seven figures in the order SummariesChanged carries them; ReportSummaries raises it.
    static void ReadSummaries(const kestro::CSummaries &summaries, double &Balance, double &FltPL, double &Credit,
                              double &Equity, double &marginReq, double &MarginLevel, double &EffMargin);
    void ReportSummaries(const kestro::CSummaries &summaries);
    // Raises one of the three events the owner is told of: the owner first, then the event's
    // slots unless the owner's call destroyed this manager.
    template <typename... Args>
    void tellOwnerAndRaise(const platform::Event<Args &...> &event, void (PriceRoadOwner::*own)(Args &...),
                           Args &...args);
    void FillOpenPositionView(COOpenPosition &view, const std::shared_ptr<kestro::COpenPosition> &OpenPos) const;
    void FillOrderView(COOrder &view, const std::shared_ptr<kestro::COrder> &Order) const;
    void RemovePositionRef(qint32 Ticket);
    bool IsSelected(qint32 AccountID) const;
    std::shared_ptr<kestro::COpenPosition> SelectedPosition(qint32 Ticket) const;
    std::shared_ptr<kestro::COrder> SelectedOrder(qint32 OrderID) const;
    // Applies a position row under a ticket; for the selected account reports the result as
    // an update, or as a removal of the position held there before.
    void ApplyPositionRow(qint32 vClient, qint32 vAccount, qint32 Ticket, const QString &Row);

    // Lookups.
    std::shared_ptr<kestro::CClientParam> SelectedParam(qint32 SymbolID);
    std::shared_ptr<COSymbol> ClientView(std::shared_ptr<kestro::CClientParam> param);
    std::shared_ptr<COSymbol> BackOfficeView(std::shared_ptr<kestro::CSymbol> symbol);
    bool Tradable(const kestro::CSymbol &symbol) const;
    double ParamValue(qint32 SymbolID, double (kestro::CClientParam::*value)() const);

    // Price and amount rules.
    static bool ValidateLots(double Lots, const kestro::CClientParam &Param);
    static bool ValidateLotsLimits(double Lots, const kestro::CClientParam &Param);
    static bool ValidateLotsStep(double Lots, double LotStep);
    static bool ValidateValueRange(double Value);
    static double LimitOffsetVal(kestro::OperationTypeEnum OrderType, const kestro::CClientParam &Param);
    static double LimitPriceByParam(kestro::OperationTypeEnum OrderType, const kestro::CClientParam &Param);
    static double SlTpPriceByParam(kestro::OperationTypeEnum OrderType, const kestro::CClientParam &Param,
                                   const QString &SlORTp, double FromPrice);
    static bool ValidatePriceRelation(const QVariant &Value, double RefPrice, const QString &Relation,
                                      const QVariant &UnchangedValue);
    static bool ValidateLimitPrice(kestro::OperationTypeEnum OrderType, const kestro::CClientParam &Param, double Price,
                                   const QVariant &UnchangedValue);
    static bool ValidateSlTpPrice(kestro::OperationTypeEnum OrderType, const kestro::CClientParam &Param,
                                  const QString &SlORTp, const QVariant &Value, double FromPrice,
                                  const QVariant &UnchangedValue);

    // Entry orders: the two checks every operation starts with; SuccessResult when they pass.
    CallingResultsEnum CheckTradingAccount() const;
    CallingResultsEnum CheckOrderIDs(const QString &OrderIDs, kestro::OrdersTypeEnum kind) const;
    // The account checks, then the selected account's pending order of that kind and the amount.
    CallingResultsEnum CheckPendingOrder(qint32 OrderID, kestro::OrdersTypeEnum kind, double Lots,
                                         std::shared_ptr<kestro::COrder> &order) const;
    QString LastQuoteTimeOf(const kestro::CClientParam &Param) const;

    platform::Runtime m_runtime;
    std::shared_ptr<kestro::CAccountsTransactions> m_oAccountsTransactions;
    // Bound by SetRefs; not owned.
    CSymbolsManager *m_symbolsManager = nullptr;
    CDataClient *m_dataClient = nullptr;
    std::weak_ptr<CSecurity> m_security;
    // The symbols manager's table, the same object for its whole life.
    std::shared_ptr<kestro::CSymbols> m_symbols;

    std::shared_ptr<kestro::CAccount> m_selectedAccount;
    // The accounts of the summaries and pending-order requests not answered yet, oldest first.
    std::deque<qint32> m_summariesAskedFor;
    std::deque<qint32> m_ordersAskedFor;
    // The account the oldest open request of asked was for, taken off the record; the selected
    // account when none is on record or that account is gone.
    std::shared_ptr<kestro::CAccount> TakeAskedFor(std::deque<qint32> &asked);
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
    // The work objects the last lookup found.
    std::shared_ptr<kestro::CClientParam> m_workParam;
    std::shared_ptr<kestro::CSymbol> m_workSymbol;
    std::shared_ptr<kestro::CAccount> m_workAccount;
    std::shared_ptr<kestro::CClient> m_workClient;
    // After the model, so that it is let go before the model it listens to.
    platform::Event<qint32 &, qint32 &, double &, double &, double &, double &, double &, double &, double &,
                    qint32 &>::ScopedConnection m_updateListView;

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
    PriceRoadOwner *m_priceRoadOwner = nullptr; // not owned
};

} // namespace orbiton
