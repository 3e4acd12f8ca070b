#pragma once
// The accounts engine: the in-memory book of one logged-in session. It holds the client tree
// with its accounts, positions, orders, alerts and per-symbol parameters, shares its owner's
// symbol collection, and keeps each symbol's reverse index in step so that a price change
// touches only the accounts that hold the symbol. It does no input or output and sends
// nothing: its owner feeds it rows and price changes and listens to its events.

#include "platform/clock.h"
#include "platform/event.h"
#include "platform/fault.h"
#include "trading/infrastructure/safe_object.h"
#include "trading/infrastructure/trading_enums.h"
#include "trading/model/account.h"
#include "trading/model/alerts.h"
#include "trading/model/orders.h"
#include "trading/model/client.h"
#include "trading/model/summaries.h"
#include "trading/model/symbol.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

namespace kestro {

class CAccount;
class CAlert;
class CClientParam;
class CClients;
struct ClientParameterArrays;
class CCurAccount;
class CGenerals;
class COpenPosition;
class COrder;
class CSymbols;

enum ExecutionModeEnum : qint32 {
    SERVER_SIDE_EXECUTION = 1,
    CLIENT_SIDE_EXECUTION = 2,
};

// How an alert reaches its client; accepted when an alert is added and not kept.
enum AlertTypeEnum : qint32 {
    SoundAlertType = 1,
    SMSAlertType = 2,
};

class CAccountsTransactions : public ISafeObject
{
public:
    // The clock dates orders that arrive as rows; the system clock when none is given.
    explicit CAccountsTransactions(std::shared_ptr<const platform::Clock> clock = {});
    ~CAccountsTransactions() override;
    CAccountsTransactions(const CAccountsTransactions &) = delete;
    CAccountsTransactions &operator=(const CAccountsTransactions &) = delete;

    // ---- Model, loading and lookups

    const std::shared_ptr<CSymbols> &Symbols() const { return m_symbols; }
    void setSymbols(std::shared_ptr<CSymbols> value) { m_symbols = std::move(value); }
    const std::shared_ptr<CClients> &Clients() const { return m_clients; }
    // Only SERVER_SIDE_EXECUTION selects server-side execution; any other value is client-side.
    ExecutionModeEnum ExecutionSide() const { return m_executionSide; }
    void setExecutionSide(ExecutionModeEnum value) { m_executionSide = value; }
    void setGenerals(std::shared_ptr<CGenerals> value);
    bool JustAccounts() const { return m_justAccounts; }
    void setJustAccounts(bool value) { m_justAccounts = value; }

    void InitializeNeededData(const std::shared_ptr<CSymbols> &SymInfo, ExecutionModeEnum execType);
    // Gives an empty client tree; the old tree is torn down and no symbol's reverse index
    // keeps an entry into it.
    void Unload();
    // Binds the tree to the collection (a reloaded symbol list) and enters every holder into
    // the reverse index of the symbol it holds.
    void RefreshSymbols(const std::shared_ptr<CSymbols> &Symbols);
    void SetParamsRefParams();

    std::shared_ptr<CClient> AddNewClient(const QVariant &cl_no, const QVariant &theSpread,
                                          const QVariant &ParentID, ClientTypeEnum vClientType,
                                          bool vEnableInterest, LiquidationTypeEnum LiqType,
                                          double LiqPoint, const QString &FirstName,
                                          const QString &SecondName, const QString &ThirdName,
                                          const QString &LastName, const QString &Username,
                                          qint16 ClientOrServer, CommCalcTypeEnum CommCalcType);
    std::shared_ptr<CAccount> AddNewAccount(const QVariant &cl_no, const QVariant &acc_no,
                                            const QVariant &accType, const QVariant &demoAcc,
                                            const QVariant &TotComm, const QVariant &MarginReq,
                                            const QVariant &NetProfit, const QVariant &TotDep,
                                            const QVariant &TotCr, const QVariant &PrvMargin,
                                            const QVariant &DontLiquidate, const QVariant &TotInt,
                                            bool Locked, bool MarginAccount, bool Loading);
    void UpdateAccount(qint32 vClient, qint32 vAccount, AccountTypeEnum vType, bool vDemo,
                       bool vLocked, bool vLiquidated);
    void DeleteClient(qint32 cl_no);
    void DeleteAccount(qint32 cl_no, qint32 acc_no);

    std::shared_ptr<CAccount> Account(qint32 ClientID, qint32 AccountID) const;
    std::shared_ptr<CAccount> AccountByAccountID(qint32 Account) const;
    qint32 AccountsCount() const;

    // Removes the symbol from the collection and from every node's parameters; gives the
    // removed symbol (no object when it was not listed).
    std::shared_ptr<CSymbol> DeleteSymbol(const QVariant &ID);
    std::shared_ptr<CSymbol> NewSymbol(
        const QVariant &TickPips, const QVariant &RefCase, const QVariant &PriceCase,
        const QVariant &Factor, const QVariant &LastQTime, const QVariant &Low, const QVariant &High,
        const QVariant &Bid, const QVariant &Ask, bool isDisplay, bool isUsed,
        const QVariant &RefSymbolID, const QVariant &PipLocation, SymbolTypeEnum SymbolType,
        const QVariant &SymbolName, const QVariant &ID, const QVariant &OpenDay,
        const QVariant &OpenTime, const QVariant &CloseDay, const QVariant &CloseTime,
        const QVariant &DailyCloseTime1, const QVariant &DailyOpenTime1,
        const QVariant &DailyCloseTime2, const QVariant &DailyOpenTime2,
        const QVariant &DailyCloseTime3, const QVariant &DailyOpenTime3, bool Closed,
        const QVariant &DDEItems, bool MoveIfClosed, const QVariant &HighType,
        const QVariant &LowType, bool GiveHLQuote, bool StopFeed, const QVariant &PriceOffset,
        const QVariant &SpreadOffset, const QVariant &Bank, bool StopTrade,
        const QVariant &StopTradeSeconds, SpreadCalTypeEnum SpreadType, const QString &ExpDate,
        double DayOpenPrice, double DayClosePrice);

    // ---- Prices, floating profit and summaries

    // Refreshes and reports every account that holds an open position on the symbol. An
    // account whose figures cannot be computed keeps its last figures; the others are still
    // refreshed, and the fault is logged once until that account refreshes again.
    void DealWithChangedSymbolPrices(const std::shared_ptr<CSymbol> &vSymbol);
    // The first fault that the figures of the accounts the symbol's prices move meet at those
    // prices as they now stand: the accounts holding an open position on the symbol, and those
    // holding one on a symbol whose profit converts through it (its reference symbol). An
    // Overflow where a figure leaves the number range, or where a money figure (a position's,
    // an account's floating profit or loss, equity or effective margin) leaves the range that
    // keeps cents (MoneyBound); none when every one holds. Only the figures the prices move
    // count: the accounts whose figures they leave alone are not read. Nothing is stored or
    // reported but the positions' kept figures.
    std::optional<platform::Fault> FiguresFaultAt(const CSymbol &vSymbol) const;
    // Raises an Overflow fault naming the account and the figure when summaries of these values
    // would give the account a money figure beyond MoneyBound (CSummaries::figureBeyondBoundWith).
    // Nothing is stored: the server's summaries are checked with it before they are.
    void RefuseSummariesBeyondBound(const CAccount &account, const CSummaries::StoredValues &values) const;
    // Applies a client-parameter list, pushed or loaded, to the node as CClient::RefreshClientParams
    // does (not a new node's), unless it would give a position of one of the node's accounts, or
    // the account itself, a money figure beyond MoneyBound at the prices as they stand: then
    // nothing of it is applied, and an Overflow fault names the account and the parameters.
    void ApplyClientParams(CClient &node, const QString &Params, qint16 ClientOrServer);
    void SummariesChanged(const std::shared_ptr<CAccount> &vAccInfo);
    double RefreshFloatingProfitLoss(const std::shared_ptr<CAccount> &vAccInfo);
    // SummariesChanged for every account, each isolated as on the price road; the first
    // failure is raised once all accounts have been refreshed.
    void RefreshListView();
    void UpdateAccountSummaries(const QVariant &cl_no, const QVariant &acc_no, const QVariant &TotComm,
                                const QVariant &MarginReq, const QVariant &NetProfit,
                                const QVariant &TotDep, const QVariant &TotCr,
                                const QVariant &PrvMargin, bool LockLiquidation,
                                const QVariant &TotInt);
    void ClientParametersChanged(qint32 vClientId, const QString &Pars, qint16 ClientOrServer);
    void UpdateParameters(const QString &vChangedPars, const std::shared_ptr<CClient> &vClient,
                          qint16 ClientOrServer);
    void ClientOneParameterChanged(qint32 vClientId, qint32 SymID, qint16 vType, const QString &vVal);
    void GeneralClientParametersChanged(qint32 vClientId, QString vSymID, QString vType, QString vVal);

    // ---- Position and order upkeep

    // Adds the position, refused (an Overflow fault) when a money figure would leave MoneyBound.
    // Loading: one of a load's positions, whose own figures are checked here; the account's are
    // checked and refreshed once the load is in (OpenPositionsLoaded). Otherwise the account's
    // figures with the position are checked here, and refreshed and reported.
    std::shared_ptr<COpenPosition> AddNewOpenPosition(const QVariant &cl_no, const QVariant &acc_no,
                                                      const QVariant &io_id, const QVariant &io_cur_no,
                                                      const QVariant &theLots, const QVariant &Price,
                                                      const QVariant &theType, const QVariant &vInt,
                                                      const QString &PosTime, const QString &Note,
                                                      bool Loading);
    // Ends a load of the account's positions (AddNewOpenPosition with Loading, which checks each
    // position's own figures as it comes): raises an Overflow fault naming the account and the
    // figure when the account's figures with them all would leave MoneyBound, else stores and
    // reports them as SummariesChanged does. One check for the whole load, so that each
    // position costs the same however many the account holds.
    void OpenPositionsLoaded(const std::shared_ptr<CAccount> &account);
    std::shared_ptr<COpenPosition> DefineOpenPosRow(qint32 vClient, qint32 vAccount, qint32 Ticket,
                                                    const QString &OpenPosRow);
    void UpdateOpenPosition(qint32 cl_no, qint32 acc_no, const QVariant &io_id, double lots,
                            double Price, OperationTypeEnum BuySell, qint32 vCur, double vInt,
                            const QString &PosTime, const QString &vNote);
    void DeleteOpenPosition(qint32 cl_no, qint32 acc_no, const QVariant &io_id);
    void ClosePosition(qint32 cl_no, qint32 acc_no, qint32 io_id, double closedLots);
    void CloseAllPositions(qint32 cl_no, qint32 acc_no);
    std::shared_ptr<COrder> AddNewOrder(qint32 cl_no, qint32 acc_no, qint32 OrderId,
                                        OrdersTypeEnum OrderType, OperationTypeEnum operationType,
                                        qint32 IoID, double lots, qint32 cur_no, double LimitPrice,
                                        double slPrice, double tpPrice, qint16 status,
                                        double hitPrice, const QDateTime &hitDate,
                                        const QString &OrderTime);
    std::shared_ptr<COrder> DefineOrder(qint32 vClient, qint32 vAccount, const QString &OrderRow);
    std::shared_ptr<COrder> DeleteOrder(qint32 cl_no, qint32 acc_no, qint32 id_no);
    void OrderStatusChanged(qint32 vClient, qint32 vAccount, qint32 OrderId);
    void OrderRejected(MarketOrLimitOrderEnum vType, qint32 vClient, qint32 vAccount, qint32 OrderId,
                       qint32 vTicket);
    void CloseResultReceived(qint32 ReturnVal, qint32 vClient, qint32 vAccount, qint32 Ticket);

    // ---- Server-side execution. The checks mark what they find and raise events; acting on a
    // hit is the listener's part.

    // Tests the account's waiting orders on the parameter's symbol.
    void CheckOrdersHit(const std::shared_ptr<CAccount> &AccountRefInfo,
                        const std::shared_ptr<CClientParam> &SymbolParam);
    // Tests the node's alerts on the parameter's symbol.
    void CheckAlertsHit(const std::shared_ptr<CClient> &vClient, const std::shared_ptr<CClientParam> &SymbolParam);
    // Books one period's interest on every open position on the symbol, for nodes that earn it.
    void CalculateInterest(qint32 vSymID, qint16 vDayFactor, double YearlyBuyRate, double YearlySellRate,
                           qint16 YearDays);
    void AddNewAlert(qint32 cl_no, qint32 ID, qint32 CurID, AlertConditionsEnum CondType, double vVal,
                     AlertTypeEnum AlertType, bool Enabled);
    // A node that is not in the tree raises a fault.
    void DeleteAlert(qint32 ClientID, qint32 ID);
    void UpdateAlert(qint32 ID, qint32 vClient, qint32 CurID, AlertConditionsEnum CondType, double vVal);

    void Deallocate() override;

    // ---- Events. Arguments travel by reference; only Done and SecondHit of RaiseHitOrder
    // are read back (server-side execution).

    platform::Event<qint32 &, qint32 &> SendLiquidateAccount;
    // cl_no, acc_no, Balance, flt, Credit, Equity, MarginReq, marginLevel, EffMargin, OpenPositions
    platform::Event<qint32 &, qint32 &, double &, double &, double &, double &, double &, double &,
                    double &, qint32 &>
        NewAccountSummeriesData;
    // The same ten values as NewAccountSummeriesData, whenever an account's figures are refreshed.
    platform::Event<qint32 &, qint32 &, double &, double &, double &, double &, double &, double &,
                    double &, qint32 &>
        UpdateListView;
    platform::Event<qint32 &, qint32 &> DeleteFromListView;
    // OrderType, Order, AccInfo, SecondHit, Done, SLorTP
    platform::Event<OrdersTypeEnum &, std::shared_ptr<COrder> &, std::shared_ptr<CAccount> &, bool &,
                    bool &, qint16 &>
        RaiseHitOrder;
    platform::Event<std::shared_ptr<CAlert> &, std::shared_ptr<CClient> &> RaiseHitAlert;
    // vClient, vAccount, vTicket, vSymID, vClosePrice, vRefPrice, vLots, EffMargin
    platform::Event<qint32 &, qint32 &, qint32 &, qint32 &, double &, double &, double &, double &>
        SendLiqPosition;
    platform::Event<qint32 &> ParametersChanged;
    platform::Event<QString &, qint16 &> AddLogEntry;
    platform::Event<qint32 &, qint32 &, qint32 &, double &> ChangePosInterest;
    platform::Event<qint32 &, qint32 &, double &> ChangeTotInterest;

private:
    bool isServerSide() const { return m_executionSide == SERVER_SIDE_EXECUTION; }
    std::shared_ptr<CClient> clientNode(qint32 clientId) const;
    std::shared_ptr<CSymbol> symbolById(qint32 symbolId) const;

    // Reverse-index upkeep.
    void IndexAccountPosition(qint32 symbolId, const std::shared_ptr<CAccount> &account);
    void IndexAccountOrder(qint32 symbolId, const std::shared_ptr<CAccount> &account);
    void IndexClientAlert(qint32 symbolId, const std::shared_ptr<CClient> &node);
    static std::shared_ptr<CCurAccount> SymbolIndexOf(const CSymbol &symbol);
    void NotifyAccountDeleted(qint32 clientId, qint32 accountId);
    void NotifyClientDeleted(qint32 clientId);
    void clearSymbolIndexes();
    void reindexBook();

    void deleteClientTree(qint32 cl_no, QSet<qint32> &underway);

    void RaiseParametersChanged();
    void RaiseNewAccountSummaries(qint32 clientId, qint32 accountId);
    // Computes every position's figure, or after a price change only those whose pricing moved.
    double AccountFloatingProfitLoss(const CAccount &account, bool afterPriceChange = false) const;
    // SummariesChanged for one account of a loop over many: a fault in the account's figures
    // stays with that account, is logged once until it refreshes again, and is given back.
    std::optional<platform::Fault> refreshIsolated(const std::shared_ptr<CAccount> &account,
                                                   bool afterPriceChange = false);
    void DeletePositionOrders(const std::shared_ptr<CAccount> &account, qint32 ticket);

    // Server-side execution: the checks the price road and the summaries update run there.
    void runServerHitChecks(const std::shared_ptr<CSymbol> &symbol, const CCurAccount &index);
    void CheckLiquidation(const std::shared_ptr<CAccount> &account);
    void LiquidateAccount(const std::shared_ptr<CAccount> &account);
    static qint32 PendingHitOrderID(const CAccount &account);
    bool CheckLimitOrderHit(const std::shared_ptr<COrder> &order, const std::shared_ptr<CAccount> &account,
                            bool &secondHit, const CClientParam &p);
    bool CheckSlTpHit(const std::shared_ptr<COrder> &order, const std::shared_ptr<CAccount> &account,
                      bool &secondHit, const CClientParam &p);
    void CheckAlertHit(const std::shared_ptr<CAlert> &alert, const std::shared_ptr<CClient> &node,
                       const CClientParam &p);
    bool raiseHitOrder(OrdersTypeEnum type, const std::shared_ptr<COrder> &order,
                       const std::shared_ptr<CAccount> &account, bool &secondHit, qint16 slOrTp);
    void raiseLog(QString text);
    // A position's values as the server sends them.
    struct PositionValues
    {
        std::shared_ptr<CClientParam> param;
        qint32 ticket = 0;
        double price = 0, lots = 0;
        OperationTypeEnum side = OperationTypeEnum(0);
        double interest = 0;
    };
    // Raises an Overflow fault naming the position and the account when a position of these
    // values, in the place of `replaced` when given, would make a money figure leave MoneyBound
    // at the prices as they stand: the position's profit, interest or commission, or the
    // account's floating profit or loss, equity or effective margin. A position that cannot be
    // priced yet is left to the figures' own reads.
    void refusePositionBeyondBound(const CAccount &account, const PositionValues &values,
                                   const COpenPosition *replaced) const;
    // The profit of a position of these values, raising an Overflow fault named what() when
    // its profit, interest or commission would leave MoneyBound; none when it cannot be priced
    // yet. The name is made only for a refusal: a load asks for every position.
    static std::optional<double> positionProfitWithinBound(const PositionValues &values,
                                                           CommCalcTypeEnum commCalcType,
                                                           const std::function<QString()> &what);
    // Raises an Overflow fault named `what` when the account's floating profit or loss, equity
    // or effective margin would leave MoneyBound with this floating profit or loss.
    static void refuseAccountFiguresBeyondBound(const CAccount &account, double floating, const QString &what);
    // ApplyClientParams's check of a list read, before anything of it is applied.
    void RefuseParamsBeyondBound(const CClient &node, const ClientParameterArrays &list, qint32 count,
                                 qint16 ClientOrServer) const;
    // "Position 5001 of account 101", as a refusal names a position.
    static QString positionNamed(const CAccount &account, qint32 ticket);
    // The symbols whose positions' profit converts through the symbol (their reference symbol),
    // itself left out; kept until the symbol table changes.
    const QVector<const CSymbol *> &convertedThrough(const CSymbol &symbol) const;

    std::shared_ptr<const platform::Clock> m_clock;
    std::shared_ptr<CGenerals> m_generals;
    std::shared_ptr<CClients> m_clients;
    std::shared_ptr<CSymbols> m_symbols;
    ExecutionModeEnum m_executionSide = ExecutionModeEnum(0);
    bool m_justAccounts = false;
    bool m_done = false;
    double m_liquidationValue = 0;
    // Accounts (by client and account id) whose last refresh on the price road failed.
    QSet<qint64> m_failingAccounts;
    // convertedThrough's index, as of the symbol table's change count m_convertedChanges.
    mutable QHash<const CSymbol *, QVector<const CSymbol *>> m_converted;
    mutable std::optional<quint64> m_convertedChanges;
};

} // namespace kestro
