// The API object's events other than the load road: relays of the data client, the accounts
// manager and the symbols manager, the pushes and results handed to the accounts manager, and
// the handlers that do work of their own (the close-result log, rounded summaries, the
// requote countdown, high/low prices and delivery items).

#include "client_api/facade/client_api.h"

#include "client_api/facade/close_result_line.h"
#include "client_api/facade/delivery_rows.h"
#include "client_api/facade/m_orders.h"
#include "client_api/facade/view_access.h"
#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "platform/numbers.h"
#include "trading/infrastructure/log_file.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/client_param.h"

namespace orbiton {

// Wires every event of the data client, accounts manager and symbols manager except the load road
// to this object's handlers and public events. Each `follow` keeps its connection in
// `m_connections`, so the handlers stay connected exactly as long as this object and its owned
// objects live.
void COrbitonClientAPI::connectPublicEvents()
{
    // These references are taken once. The lambdas that capture `am` by reference depend on
    // `m_oAccountsManager` outliving its connections, which the tear-down order in the header
    // provides.
    CDataClient &dc = *m_oClient;
    CAccountsManager &am = *m_oAccountsManager;
    CSymbolsManager &sm = *m_oSymbolsManager;

    // --- the data client: relays
    follow(dc.ServerTime, [this](const QString &STime) {
        // The public event takes a non-const reference, so it is raised with a local copy. A
        // listener that edits the text changes only that copy, never the data client's string.
        QString time = STime;
        ServerTime.raise(time);
    });
    // `Username` is copied for the same reason. `Result` is already this lambda's own by-value
    // parameter, so it can be passed as the reference directly.
    follow(dc.OpenDemoAccountResultRecieved, [this](qdc::GenerateDemoResultEnum Result, const QString &Username) {
        QString name = Username;
        OpenDemoAccountResultRecieved.raise(Result, name);
    });
    follow(dc.DisconnectNoHandshakeMsg, [this] { DisconnectNoHandshakeMsg.raise(); });
    // Both addresses are copied so the two non-const references point at this handler's locals.
    follow(dc.ServerRouted, [this](const QString &OldIP, const QString &NewIP) {
        QString oldIP = OldIP, newIP = NewIP;
        ServerRouted.raise(oldIP, newIP);
    });
    follow(dc.RejectOrderResultRecieved, [this](qint32 OrderID) { RejectOrderResultRecieved.raise(OrderID); });

    // --- the data client: prices, pushes and answers
    dc.setPriceTextOwner(&m_priceRoad);
    // High/low texts go to the symbols manager. When a symbol changes there, it comes back through
    // `sm.SymbolHighLowChanged` and is handled at the end of this method.
    follow(dc.ReceiveHighLowPrices, [this](const QString &PriceS) { ApplyHighLowPrices(PriceS); });
    // The data client sends the interest second. `UpdateAccountSummaries` takes it as its last
    // argument, so every other figure moves up one place.
    follow(dc.SummariesMsg, [this](qint32 vClient, qint32 vAccount, double TotComm, double TotInt, double marginReq,
                                   double NetProfit, double TotDep, double TotCr, double PrvMargin,
                                   bool LockLiquidation) {
        // The model takes the interest last.
        m_oAccountsManager->AccountsTransactions()->UpdateAccountSummaries(vClient, vAccount, TotComm, marginReq,
                                                                           NetProfit, TotDep, TotCr, PrvMargin,
                                                                           LockLiquidation, TotInt);
    });
    // The client's new parameter text is handed to the accounts model unchanged, along with the
    // fixed third argument.
    follow(dc.ClientParametersChanged, [this](qint32 vClient, const QString &vPars) {
        m_oAccountsManager->AccountsTransactions()->ClientParametersChanged(vClient, vPars, 1);
    });
    // The result count and parameters are ignored. The accounts manager turns the rows into
    // history entries, and the local list is what listeners receive and may edit.
    follow(dc.AccountHistoryRecieved, [this](bool NoRows, const qdc::ResultRows &DataArray, qint32, qint16) {
        QList<CAccountHistory> history = m_oAccountsManager->AccountHistoryReceived(NoRows, DataArray);
        AccountHistoryReceived.raise(history);
    });
    // Pushes of new positions and new or deleted orders wait for the first symbol list after
    // Login; the others always pass.
    follow(dc.NewOpenPosMsg, [this](qint32 vClient, qint32 vAccount, const QString &PosRow) {
        // A new-position push that arrives before the first symbol list is dropped here, not
        // queued. Positions loaded later through the load road cover it.
        if (m_bSymbolsReceived)
            m_oAccountsManager->NewOpenPosMsg(vClient, vAccount, PosRow);
    });
    // New pending-order pushes follow the same rule: nothing reaches the accounts manager until
    // `m_bSymbolsReceived` is set.
    follow(dc.NewPendingOrderMsg, [this](qint32 vClient, qint32 vAccount, const QString &RowString) {
        if (m_bSymbolsReceived)
            m_oAccountsManager->NewPendingOrderMsg(vClient, vAccount, RowString);
    });
    // An order deletion pushed before the symbol list is likewise discarded.
    follow(dc.DeletePendingOrderMsg, [this](qint32 vClient, qint32 vAccount, qint32 OrderID) {
        if (m_bSymbolsReceived)
            m_oAccountsManager->DeletePendingOrderMsg(vClient, vAccount, OrderID);
    });
    // Updates, deletions and closes of positions are not gated. They reach the accounts manager at
    // any time, even before symbols arrive.
    follow(dc.UpdateOpenPosMsg, [&am](qint32 vClient, qint32 vAccount, qint32 Ticket, const QString &OldPosRow,
                                      const QString &NewPosRow, const QString &ClosesPos) {
        am.UpdateOpenPosMsg(vClient, vAccount, Ticket, OldPosRow, NewPosRow, ClosesPos);
    });
    follow(dc.DeleteOpenPosMsg, [&am](qint32 vClient, qint32 vAccount, qint32 Ticket, const QString &RowString,
                                      const QString &ClosesPos) {
        am.DeleteOpenPosMsg(vClient, vAccount, Ticket, RowString, ClosesPos);
    });
    follow(dc.CloseOpenPosMsg, [&am](qint32 vClient, qint32 vAccount, qint32 Ticket, qint32 OpenTicket,
                                     const QString &OpenPosRow, const QString &HisOpenRow, const QString &HisCloseRow) {
        am.CloseOpenPosMsg(vClient, vAccount, Ticket, OpenTicket, OpenPosRow, HisOpenRow, HisCloseRow);
    });
    follow(dc.DeleteClosePosMsg, [&am](qint32 ClientID, qint32 vAccount, qint32 Ticket, qint32 OpenTicket,
                                       const QString &RowString, const QString &OpenPosRowString) {
        am.DeleteClosePosMsg(ClientID, vAccount, Ticket, OpenTicket, RowString, OpenPosRowString);
    });
    // Every status change is passed through field for field. The accounts manager decides which
    // public event, if any, follows.
    follow(dc.OrderStatusChanged,
           [&am](qint32 ClientID, qint32 AccountID, kestro::OrdersTypeEnum OrderType, qint32 OrderID, qint16 Status,
                 qint32 OrIoID, qint32 OrCpIoID, const QString &vTime, double NewBuyPrice, double NewSellPrice,
                 double Lots, qint32 SymbolID, double OldBuyPrice, double OldSellPrice,
                 kestro::OperationTypeEnum BuySell, const QString &Comment) {
               am.OrderStatusChanged(ClientID, AccountID, OrderType, OrderID, Status, OrIoID, OrCpIoID, vTime,
                                     NewBuyPrice, NewSellPrice, Lots, SymbolID, OldBuyPrice, OldSellPrice, BuySell,
                                     Comment);
           });
    follow(dc.AcceptOrderResultRecieved,
           [this](qint32 OrderID, qint32 Ticket, double NewPrice, const QString &SysTime,
                  kestro::OperationTypeEnum BuySell, double Lots, qint32 SymbolID, const QString &OPorCP,
                  qint32 OpenTicket, qint32 ClientID, qint32 AccountID) {
               // The accounts manager applies the accept first, so listeners of
               // `AcceptOrderResultRecieved` already see the updated positions and orders.
               m_oAccountsManager->AcceptOrderResultRecieved(OrderID, Ticket, NewPrice, SysTime, BuySell, Lots,
                                                             SymbolID, OPorCP, OpenTicket, ClientID, AccountID);
               // The two texts are copied because the public event takes non-const references.
               QString sysTime = SysTime, opOrCp = OPorCP;
               AcceptOrderResultRecieved.raise(OrderID, Ticket, NewPrice, sysTime, BuySell, Lots, SymbolID, opOrCp,
                                               OpenTicket, ClientID, AccountID);
           });
    // An expired requote timer is passed to the accounts manager by order ID alone.
    follow(dc.TimerExpiredResultRecieved, [&am](qint32 OrderID) { am.TimerExpiredResultRecieved(OrderID); });

    // Order results go to the accounts manager, which raises the result events relayed below.
    follow(dc.NewOrderResultRecieved, [&am](qint32 Ret, qint16 PosOrOrder, const QString &SysDate, double Lots,
                                            kestro::OperationTypeEnum BuySell, double Price, qint32 SymbolID,
                                            const QString &TransTag) {
        // The raw return code goes in. The accounts manager maps it and raises `NewOrderResult`,
        // which is relayed further down.
        am.NewOrderResultRecieved(Ret, PosOrOrder, SysDate, Lots, BuySell, Price, SymbolID, TransTag);
    });
    follow(dc.CloseOrderResultRecieved,
           [&am](qint32 Ret, qint16 PosOrOrder, const QString &SysDate, qint32 ClientID, qint32 AccountID,
                 qint32 OpenTicket, double Lots, kestro::OperationTypeEnum BuySell, double Price, qint32 SymbolID,
                 const QString &TransTag) {
               // Close results also go to the accounts manager, whose `CloseOrderResult` comes
               // back to `m_oAccountsManager_CloseOrderResult` below for logging.
               am.CloseOrderResultRecieved(Ret, PosOrOrder, SysDate, ClientID, AccountID, OpenTicket, Lots, BuySell,
                                           Price, SymbolID, TransTag);
           });
    follow(dc.NewLimitOrderResultRecieved, [&am](qint32 Ret, const QString &SysDate, const QString &TransTag) {
        am.NewLimitOrderResultRecieved(Ret, SysDate, TransTag);
    });
    follow(dc.UpdateLimitOrderResultRecieved, [&am](qint32 Ret, const QString &SysDate, const QString &TransTag) {
        am.UpdateLimitOrderResultRecieved(Ret, SysDate, TransTag);
    });
    // Deletions carry their return as text together with the list of order IDs.
    follow(dc.DeleteLimitOrderResultRecieved,
           [&am](const QString &Ret, const QString &OrderIDs, const QString &TransTag) {
               am.DeleteLimitOrderResultRecieved(Ret, OrderIDs, TransTag);
           });
    follow(dc.NewSLTPOrderResultRecieved, [&am](qint32 Ret, const QString &SysDate, const QString &TransTag) {
        am.NewSLTPOrderResultRecieved(Ret, SysDate, TransTag);
    });
    follow(dc.UpdateSLTPOrderResultRecieved, [&am](qint32 Ret, const QString &SysDate, const QString &TransTag) {
        am.UpdateSLTPOrderResultRecieved(Ret, SysDate, TransTag);
    });
    follow(dc.DeleteSLTPOrderResultRecieved,
           [&am](const QString &Ret, const QString &OrderIDs, const QString &TransTag) {
               am.DeleteSLTPOrderResultRecieved(Ret, OrderIDs, TransTag);
           });
    // The accounts manager's handler name differs in spelling from the data client's event, but
    // the three values pass through in the same order.
    follow(dc.CloseByHedgeResultReceived,
           [&am](qint32 Ret, qint32 Ticket1, qint32 Ticket2) { am.CloseByHedgeResultRecieved(Ret, Ticket1, Ticket2); });
    // The trailing parameter count is dropped, and the `NoRows` flag is passed on but unused by
    // the handler.
    follow(dc.DeliveryItemsRecieved, [this](bool NoRows, const qdc::ResultRows &DataArray, qint32 Results, qint16) {
        m_oClient_DeliveryItemsRecieved(NoRows, DataArray, Results);
    });

    // --- the accounts manager: the 25 events its user sees (SymbolPricesChanged,
    // SummariesChanged and PosFloatingPLChanged through the price road below)
    am.setPriceRoadOwner(&m_priceRoad);
    // Each relay raises the public event with the same references the accounts manager raised. A
    // listener's change to an argument therefore reaches the manager's variables.
    relay(am.DeleteOpenPosition, DeleteOpenPosition);
    relay(am.UpdateOpenPosition, UpdateOpenPosition);
    relay(am.NewOpenPosition, NewOpenPosition);
    relay(am.NewOrderResult, NewOrderResult);
    relay(am.CloseByHedgeResultReceived, CloseByHedgeResultReceived);
    relay(am.NewLimitOrderResult, NewLimitOrderResult);
    relay(am.UpdateLimitOrderResult, UpdateLimitOrderResult);
    relay(am.DeleteLimitOrderResult, DeleteLimitOrderResult);
    relay(am.NewSLTPOrderResult, NewSLTPOrderResult);
    relay(am.UpdateSLTPOrderResult, UpdateSLTPOrderResult);
    relay(am.DeleteSLTPOrderResult, DeleteSLTPOrderResult);
    relay(am.MarketOrderAccepted, MarketOrderAccepted);
    relay(am.MarketOrderRejected, MarketOrderRejected);
    // `OrderTimer` is not relayed directly: the handler unpacks the order into the ten fields of
    // the public signature.
    follow(am.OrderTimer, [this](std::shared_ptr<CMOrder> &vOrder) { m_oAccountsManager_OrderTimer(vOrder); });
    follow(am.CloseOrderResult, [this](NewOrderResultEnum &Result, double &AtPrice, qint16 &PosOrOrder,
                                       qint32 &OrderID, kestro::OperationTypeEnum &BuySell, double &Lots,
                                       COSymbol &Symbol, QString &ServerTime, qint32 &OpenTicket, QString &TransTag) {
        m_oAccountsManager_CloseOrderResult(Result, AtPrice, PosOrOrder, OrderID, BuySell, Lots, Symbol, ServerTime,
                                            OpenTicket, TransTag);
    });
    // The pending-order and accept/cancel events need no reshaping and are relayed as they are.
    relay(am.NewPendingOrder, NewPendingOrder);
    relay(am.DeletePendingOrder, DeletePendingOrder);
    relay(am.LimitOrderAccepted, LimitOrderAccepted);
    relay(am.LimitOrderCanceledNoMoney, LimitOrderCanceledNoMoney);
    relay(am.LimitOrderCanceledCannotHdg, LimitOrderCanceledCannotHdg);
    relay(am.SlTpOrderAccepted, SlTpOrderAccepted);
    relay(am.SlTpOrderCanceledNoMoney, SlTpOrderCanceledNoMoney);

    // --- the symbols manager
    follow(sm.SymbolHighLowChanged,
           [this](std::shared_ptr<kestro::CSymbol> &Symbol) { m_oSymbolsManager_SymbolHighLowChanged(Symbol); });
    // The public event names the symbol by a copy of its name. `Price` and `Reason` are the
    // manager's own references, passed straight through.
    follow(sm.PriceRefused, [this](std::shared_ptr<kestro::CSymbol> &Symbol, QString &Price, QString &Reason) {
        QString name = Symbol->Name();
        PriceRefused.raise(name, Price, Reason);
    });
    // The symbols manager is told its price road last, after all of this object's handlers are
    // connected.
    sm.setPriceRoadOwner(&m_priceRoad);
}

void COrbitonClientAPI::PriceRoad::ownPriceText(const QString &PriceS)
{
    // Each price text the data client receives is parsed by the symbols manager. The manager then
    // calls back through `ownChangedSymbolPrices` and `ownPricesHold`.
    m_api.m_oSymbolsManager->MarketDataReceived(PriceS);
}

void COrbitonClientAPI::PriceRoad::ownChangedSymbolPrices(std::shared_ptr<kestro::CSymbol> &Symbol)
{
    // The API object decides there whether the accounts are recomputed.
    m_api.ApplyChangedSymbolPrices(Symbol);
}

bool COrbitonClientAPI::PriceRoad::ownPricesHold(const kestro::CSymbol &Symbol)
{
    // Before the data are loaded the price road computes no figures.
    return !m_api.m_bAllDataLoaded || !m_api.m_oAccountsManager->AccountsTransactions()->FiguresFaultAt(Symbol);
}

void COrbitonClientAPI::PriceRoad::ownSymbolPricesChanged(COSymbol &Symbol)
{
    // No `SymbolPricesChanged` reaches listeners until the load has finished.
    if (m_api.m_bAllDataLoaded)
        m_api.SymbolPricesChanged.raise(Symbol);
}

void COrbitonClientAPI::PriceRoad::ownSummariesChanged(double &Balance, double &FltPL, double &Credit,
                                                       double &Equity, double &marginReq, double &MarginLevel,
                                                       double &EffMargin)
{
    // Summaries pass through the rounding handler before they reach listeners.
    m_api.m_oAccountsManager_SummariesChanged(Balance, FltPL, Credit, Equity, marginReq, MarginLevel, EffMargin);
}

void COrbitonClientAPI::PriceRoad::ownPosFloatingPLChanged(COOpenPosition &pos)
{
    // Floating P/L changes are raised without a load check. Any gating is left to the accounts
    // manager.
    m_api.PosFloatingPLChanged.raise(pos);
}

void COrbitonClientAPI::ApplyHighLowPrices(const QString &PriceS)
{
    // The symbols manager parses the text and raises `SymbolHighLowChanged` for each symbol it
    // changes.
    m_oSymbolsManager->HighLowDataReceived(PriceS);
}

void COrbitonClientAPI::ApplyChangedSymbolPrices(const std::shared_ptr<kestro::CSymbol> &Symbol)
{
    // Before the load completes, changed prices update only the symbol. No account figures are
    // recomputed.
    if (m_bAllDataLoaded)
        m_oAccountsManager->DealWithChangedSymbolPrices(Symbol);
}

void COrbitonClientAPI::m_oSymbolsManager_SymbolHighLowChanged(const std::shared_ptr<kestro::CSymbol> &Symbol)
{
    // `Ref3` is taken as the symbol's client parameter. A symbol without one raises nothing.
    const auto param = std::static_pointer_cast<kestro::CClientParam>(Symbol->Ref3());
    if (!param || !m_bAllDataLoaded)
        return;
    // The single `m_oHighLowSymbol` view is re-pointed for every change, so successive events hand
    // listeners the same object showing a different symbol.
    m_oAccountsManager->CopySymbol(*m_oHighLowSymbol, param);
    SymbolHighLowChanged.raise(*m_oHighLowSymbol);
}

void COrbitonClientAPI::m_oAccountsManager_OrderTimer(const std::shared_ptr<CMOrder> &vOrder)
{
    // Every field is copied into a local because the event takes non-const references.
    const CMOrder &order = pointed(vOrder);
    qint32 id = order.ID(), accountID = order.AccountID(), openTicket = order.OpenTicket();
    kestro::OperationTypeEnum buySell = order.BuySell();
    double lots = order.Lots(), oldPrice = order.OldPrice(), newPrice = order.NewPrice();
    qint16 current = order.CurrentTimer(), all = order.AllTimerSeconds();
    // The requote's own view; the event's type lets a listener re-point it, as with every
    // shared view, so it goes out as the object it is.
    COSymbol &symbol = const_cast<COSymbol &>(pointed(order.Symbol()));
    OrderTimer.raise(id, accountID, buySell, lots, symbol, oldPrice, newPrice, openTicket, current, all);
}

void COrbitonClientAPI::m_oAccountsManager_SummariesChanged(double Balance, double FltPL, double Credit,
                                                             double Equity, double marginReq, double MarginLevel,
                                                             double EffMargin)
{
    using platform::roundHalfEven;
    // Halves go to even: a balance of 1.125 becomes 1.12 and 1.375 becomes 1.38. Only the margin
    // level keeps four decimals.
    double balance = roundHalfEven(Balance, 2), fltPL = roundHalfEven(FltPL, 2), credit = roundHalfEven(Credit, 2),
           equity = roundHalfEven(Equity, 2), margin = roundHalfEven(marginReq, 2),
           level = roundHalfEven(MarginLevel, 4), effMargin = roundHalfEven(EffMargin, 2);
    SummariesChanged.raise(balance, fltPL, credit, equity, margin, level, effMargin);
}

void COrbitonClientAPI::m_oAccountsManager_CloseOrderResult(NewOrderResultEnum &Result, double &AtPrice,
                                                             qint16 &PosOrOrder, qint32 &OrderID,
                                                             kestro::OperationTypeEnum &BuySell, double &Lots,
                                                             COSymbol &Symbol, QString &ServerTime,
                                                             qint32 &OpenTicket, QString &TransTag)
{
    // The log line names the symbol only by this ID.
    const qint32 symbolID = Symbol.ID();
    // The log may be replaced by a listener; each entry goes to the log of its moment.
    if (const auto before = log)
        before->AddEntry(closeResultLine(Result, AtPrice, PosOrOrder, OrderID, BuySell, Lots, symbolID, ServerTime,
                                         OpenTicket, TransTag),
                         1);
    // The raise sits between two log entries, so "After raising" appears only once every listener
    // has returned. A null log at either moment simply writes no entry.
    CloseOrderResult.raise(Result, AtPrice, PosOrOrder, OrderID, BuySell, Lots, Symbol, ServerTime, OpenTicket,
                           TransTag);
    if (const auto after = log)
        after->AddEntry(QStringLiteral("After raising"), 1);
}

// The rows are attached to symbols found by ID through the accounts manager.
// `DeliveryItemsUpdated` is raised even when no rows came.
void COrbitonClientAPI::m_oClient_DeliveryItemsRecieved(bool, const qdc::ResultRows &DataArray, qint32 Results)
{
    attachDeliveryRows(DataArray, Results, [this](qint32 id) { return m_oAccountsManager->CSymbolByIDBO(id); });
    DeliveryItemsUpdated.raise();
}

void COrbitonClientAPI::ReportDemoAccountResult(const QString &text)
{
    // Only these two exact texts count as refused. For either one, the result is 0 and the
    // username is empty.
    const bool refused = text == QLatin1String("REALSVR") || text == QLatin1String("ERRDEMO");
    auto result = qdc::GenerateDemoResultEnum(refused ? 0 : -1);
    // For any other text, the result is -1 and the text itself is reported as the username.
    QString username = refused ? QString() : text;
    OpenDemoAccountResultRecieved.raise(result, username);
}

} // namespace orbiton
