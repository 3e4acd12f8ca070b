// The accounts engine's upkeep of open positions and pending orders as the server reports them,
// keeping each symbol's reverse index and each account's figures in step.

#include "trading/model/accounts_transactions.h"

#include "platform/fault.h"
#include "trading/infrastructure/generals.h"
#include "platform/variants.h"
#include "trading/model/account.h"
#include "trading/model/account_refs.h"
#include "trading/model/client_param.h"
#include "trading/model/clients.h"
#include "trading/model/cur_account.h"
#include "trading/model/engine_values.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"
#include "trading/model/accounts.h"
#include "trading/model/symbols.h"

namespace kestro {

namespace {

// The reverse index of the symbol an item is priced on. A symbol released by a reload of the
// list is found again by its id in the collection; an item whose symbol was deleted reaches no
// index at all, so none is told (it keeps a harmless extra entry in no live symbol).
std::shared_ptr<CCurAccount> indexOfItem(const std::shared_ptr<CClientParam> &param, const CSymbols *symbols)
{
    std::shared_ptr<CSymbol> symbol = param ? param->Symbol() : nullptr;
    if (symbol && symbol->isReleased())
        symbol = symbols ? symbols->Item(idText(symbol->ID())) : nullptr;
    return symbol ? symbol->Ref1() : nullptr;
}

} // namespace

// Reads each server field leniently (its leading number), checks the new position against the
// money bound, indexes the account under the symbol and then adds the position; an unknown account
// yields no object.
std::shared_ptr<COpenPosition> CAccountsTransactions::AddNewOpenPosition(
    const QVariant &cl_no, const QVariant &acc_no, const QVariant &io_id, const QVariant &io_cur_no,
    const QVariant &theLots, const QVariant &Price, const QVariant &theType, const QVariant &vInt,
    const QString &PosTime, const QString &Note, bool Loading)
{
    const std::shared_ptr<CAccount> account = Account(leadingInt32(cl_no), leadingInt32(acc_no));
    if (!account)
        return {};
    const std::shared_ptr<CClient> node = account->Client();
    // Positions are only taken once the node's parameters are loaded; before that the call adds
    // nothing and indexes nothing.
    if (!node || !node->ParamsLoaded())
        return {};
    const qint32 symbolId = leadingInt32(io_cur_no);
    const double price = platform::leadingNumberOf(Price);
    const double lots = platform::leadingNumberOf(theLots);
    const auto side = OperationTypeEnum(leadingInt32(theType));
    const qint32 ticket = leadingInt32(io_id);
    // A null interest becomes 0; any other value goes through strictDouble instead of the lenient
    // leading-number read used for price and lots.
    const double interest = strictDouble(CGenerals::NVL(vInt, 0));
    // A ticket the account holds already is not added again (Add refuses it): nothing to check.
    // A load checks each position's own figures here and the account's once at its end
    // (OpenPositionsLoaded): checked here, they would cost the positions already loaded.
    if (!account->OpenPositions()->Item(idText(ticket))) {
        // The check runs before anything is stored and refuses by throwing, so a refused position
        // leaves no index entry and no position behind.
        const PositionValues values{node->SymbolParam(symbolId), ticket, price, lots, side, interest};
        // The result is not needed here: only a throw matters during a load.
        if (Loading)
            positionProfitWithinBound(values, node->CommCalcType(), [&] { return positionNamed(*account, ticket); });
        else
            refusePositionBeyondBound(*account, values, nullptr);
    }
    // Indexing runs even when the ticket is already held, so a repeated report still reaches the
    // symbol's reverse index.
    IndexAccountPosition(symbolId, account);

    const std::shared_ptr<COpenPosition> position = account->OpenPositions()->Add(
        price, node->SymbolParam(symbolId), lots, side, ticket, account, interest, PosTime);
    // Add gives no object for a held ticket, and then no note is set.
    if (position)
        position->setNote(Note);
    // Outside a load, every added position refreshes the summaries at once.
    if (!Loading)
        SummariesChanged(account);
    return position;
}

// Applies one position row from the server: an empty row deletes the ticket, a row for a held
// ticket updates it, and a row with positive lots for a new ticket adds it; anything else gives no
// object, as does any call while m_justAccounts is set.
std::shared_ptr<COpenPosition> CAccountsTransactions::DefineOpenPosRow(qint32 vClient, qint32 vAccount,
                                                                       qint32 Ticket,
                                                                       const QString &OpenPosRow)
{
    if (m_justAccounts)
        return {};
    const std::shared_ptr<CAccount> account = Account(vClient, vAccount);
    if (!account)
        return {};
    // Any report on the account clears its liquidation lock, even an empty row.
    account->setLockLiquidate(false);
    if (OpenPosRow.isEmpty()) {
        // The Ticket argument is used here, since an empty row has none to split.
        DeleteOpenPosition(vClient, vAccount, Ticket);
        return {};
    }

    qint32 rowClient = 0, rowAccount = 0, ticket = 0, symbolId = 0;
    QString openTime, slDesc, tpDesc, symbolName, method, note;
    OperationTypeEnum side = OperationTypeEnum(0);
    double lots = 0, price = 0, originalLots = 0, interest = 0;
    qint16 checked = 0;
    // From here on the ticket is the one split from the row, not the Ticket argument.
    m_generals->SplitPosRow(OpenPosRow, rowClient, rowAccount, ticket, openTime, side, lots, symbolId,
                            price, slDesc, tpDesc, checked, originalLots, symbolName, interest,
                            method, note);

    // The held object is returned as it was found; with zero lots the update deletes it, so the
    // caller may get a position no longer in the account.
    if (std::shared_ptr<COpenPosition> held = account->OpenPositions()->Item(idText(ticket))) {
        UpdateOpenPosition(vClient, vAccount, ticket, lots, price, side, symbolId, interest, openTime, note);
        return held;
    }
    // A new ticket with zero or negative lots is ignored; a positive one is added with Loading
    // false, so the full account check and a summaries refresh run.
    if (lots > 0)
        return AddNewOpenPosition(vClient, vAccount, ticket, symbolId, lots, price, qint32(side), interest,
                                  openTime, note, false);
    return {};
}

// Nonzero lots overwrite the held position after the bound check; zero lots delete it instead.
void CAccountsTransactions::UpdateOpenPosition(qint32 cl_no, qint32 acc_no, const QVariant &io_id,
                                               double lots, double Price, OperationTypeEnum BuySell,
                                               qint32 /*vCur*/, double vInt, const QString & /*PosTime*/,
                                               const QString &vNote)
{
    const std::shared_ptr<CAccount> account = Account(cl_no, acc_no);
    if (!account)
        return;
    if (lots != 0) {
        const std::shared_ptr<COpenPosition> position = account->OpenPositions()->Item(platform::variantText(io_id));
        // An unknown ticket with nonzero lots is a fault, unlike the delete path, which just
        // returns.
        if (!position)
            throw platform::Fault(platform::FaultKind::Object,
                                  QStringLiteral("Account %1 holds no position %2").arg(acc_no).arg(platform::variantText(io_id)));
        // The position itself is passed as the one replaced, so its current profit is taken out of
        // the account's floating figure before the new one is added; checked before any setter
        // runs, so a refused update leaves the position unchanged.
        refusePositionBeyondBound(*account, {position->SymbolParam(), position->Ticket(), Price, lots, BuySell, vInt},
                                  position.get());
        position->setLots(lots);
        position->setPrice(Price);
        position->setType_no(BuySell);
        position->setInterest(vInt);
        position->setNote(vNote);
    } else {
        DeleteOpenPosition(cl_no, acc_no, io_id);
    }
    // The account may have been released meanwhile, e.g. by a listener during the delete path's
    // own summaries refresh.
    if (!account->isReleased())
        SummariesChanged(account);
}

// Removes one position: its symbol's reverse index is told first, while the position is still
// held, then it is removed, the summaries are refreshed and its orders are dropped.
void CAccountsTransactions::DeleteOpenPosition(qint32 cl_no, qint32 acc_no, const QVariant &io_id)
{
    const std::shared_ptr<CAccount> account = Account(cl_no, acc_no);
    if (!account)
        return;
    // Cleared even when the ticket turns out not to be held.
    account->setLockLiquidate(false);
    // The position is looked up by io_id's text, while its orders below are matched by io_id's
    // leading integer.
    const QString key = platform::variantText(io_id);
    const std::shared_ptr<COpenPosition> position = account->OpenPositions()->Item(key);
    if (!position)
        return;
    if (const auto index = indexOfItem(position->SymbolParam(), m_symbols.get()))
        index->PositionDeleted(account, position);
    account->OpenPositions()->Remove(key);
    SummariesChanged(account);
    // The summaries refresh may have released the account; its orders are then left alone.
    if (!account->isReleased())
        DeletePositionOrders(account, leadingInt32(io_id));
}

void CAccountsTransactions::DeletePositionOrders(const std::shared_ptr<CAccount> &account, qint32 ticket)
{
    // Walks the list from NewEnum rather than the set itself, so removing orders during the loop
    // does not disturb the walk; every order whose IoID equals the ticket is removed.
    for (const auto &order : account->Orders()->NewEnum()) {
        if (order->IoID() == ticket)
            account->Orders()->Remove(idText(order->OrderId()));
    }
}

// Closes part or all of a position: e.g. 5 lots with 2 closed leaves 3, and closing 5 or more
// deletes it. A partial close changes only the lots, with no bound check and no summaries refresh.
void CAccountsTransactions::ClosePosition(qint32 cl_no, qint32 acc_no, qint32 io_id, double closedLots)
{
    const std::shared_ptr<CAccount> account = Account(cl_no, acc_no);
    const std::shared_ptr<COpenPosition> position =
        account ? account->OpenPositions()->Item(idText(io_id)) : nullptr;
    if (!position)
        return;
    const double remaining = position->lots() - closedLots;
    if (remaining > 0)
        position->setLots(remaining);
    else
        DeleteOpenPosition(cl_no, acc_no, io_id);
}

void CAccountsTransactions::CloseAllPositions(qint32 cl_no, qint32 acc_no)
{
    const std::shared_ptr<CClient> node = clientNode(cl_no);
    // An unknown client or account is a fault here, while the single-position calls return
    // quietly.
    const std::shared_ptr<CAccount> account = node ? node->Accounts()->Item(idText(acc_no)) : nullptr;
    if (!account)
        throw platform::Fault(platform::FaultKind::Object,
                              QStringLiteral("Client %1 holds no account %2").arg(cl_no).arg(acc_no));
    // Walks a NewEnum list, since each full close removes its position from the set.
    for (const auto &position : account->OpenPositions()->NewEnum())
        ClosePosition(cl_no, acc_no, position->Ticket(), position->lots());
}

// Adds an order and indexes it under its symbol; an order reported with status 1 or 11 also raises
// RaiseHitOrder: once for a limit order, and for an SL/TP order once for each price other than -1,
// the SL price first.
std::shared_ptr<COrder> CAccountsTransactions::AddNewOrder(
    qint32 cl_no, qint32 acc_no, qint32 OrderId, OrdersTypeEnum OrderType,
    OperationTypeEnum operationType, qint32 IoID, double lots, qint32 cur_no, double LimitPrice,
    double slPrice, double tpPrice, qint16 status, double hitPrice, const QDateTime &hitDate,
    const QString &OrderTime)
{
    std::shared_ptr<CAccount> account = Account(cl_no, acc_no);
    if (!account)
        return {};
    const std::shared_ptr<CClient> node = account->Client();
    // A node that is gone leaves the order with no parameter object.
    std::shared_ptr<COrder> order = account->Orders()->Add(
        status, tpPrice, slPrice, LimitPrice, node ? node->SymbolParam(cur_no) : nullptr, lots, IoID,
        operationType, OrderType, OrderId, hitPrice, hitDate, OrderTime);
    // Indexing runs even when Add returned no object.
    IndexAccountOrder(cur_no, account);

    // An order that arrives already hit is announced again. An order that was not added (a
    // duplicate id) is not announced: there is no order object to hand over.
    if (order && (status == 1 || status == 11)) {
        const auto announce = [&](OrdersTypeEnum type, qint16 slOrTp) {
            bool secondHit = false;
            bool done = false;
            RaiseHitOrder.raise(type, order, account, secondHit, done, slOrTp);
        };
        if (OrderType == LimitOrdersType) {
            announce(LimitOrdersType, 1);
        } else {
            if (slPrice != -1)
                announce(SlTpType, 1);
            // The first announcement's listener may have deleted the order or its account.
            if (tpPrice != -1 && !account->isReleased() && account->Orders()->Item(idText(OrderId)) == order)
                announce(SlTpType, 2);
        }
    }
    return order;
}

// Replaces an order from a server row: any order with that id is deleted first, so Add never meets
// a duplicate; it is then added with status 0, hit price 0 and the clock's current time, so no hit
// is announced. The kind "LO" marks a limit order, any other kind SL/TP.
std::shared_ptr<COrder> CAccountsTransactions::DefineOrder(qint32 vClient, qint32 vAccount,
                                                           const QString &OrderRow)
{
    if (m_justAccounts || OrderRow.isEmpty())
        return {};
    QString id, time, side, lots, symbolId, price, kind, ticket, sl, tp, status, note;
    m_generals->SplitOrderRow(OrderRow, id, time, side, lots, symbolId, price, kind, ticket, sl, tp,
                              status, note);
    // Id, side, ticket and symbol take the leading integer of their text; lots and prices take the
    // leading number.
    const qint32 orderId = leadingInt32(id);
    DeleteOrder(vClient, vAccount, orderId);
    return AddNewOrder(vClient, vAccount, orderId,
                       kind == QLatin1String("LO") ? LimitOrdersType : SlTpType,
                       OperationTypeEnum(leadingInt32(side)), leadingInt32(ticket), platform::leadingNumberOf(lots),
                       leadingInt32(symbolId), platform::leadingNumberOf(price), platform::leadingNumberOf(sl), platform::leadingNumberOf(tp),
                       0, 0, m_clock->now(), time);
}

// Tells the symbol's index before removing, then returns the removed order so a caller can still
// read it; no object when the account or order is unknown.
std::shared_ptr<COrder> CAccountsTransactions::DeleteOrder(qint32 cl_no, qint32 acc_no, qint32 id_no)
{
    const std::shared_ptr<CAccount> account = Account(cl_no, acc_no);
    if (!account)
        return {};
    const QString key = idText(id_no);
    std::shared_ptr<COrder> order = account->Orders()->Item(key);
    if (!order)
        return {};
    if (const auto index = indexOfItem(order->SymbolParam(), m_symbols.get()))
        index->OrderDeleted(account, order);
    account->Orders()->Remove(key);
    return order;
}

void CAccountsTransactions::OrderStatusChanged(qint32 vClient, qint32 vAccount, qint32 OrderId)
{
    // A status change is handled as removal only: nothing is added back here.
    DeleteOrder(vClient, vAccount, OrderId);
}

// A rejected market order clears the position's liquidated mark; a rejected limit order goes back
// to status 0; unknown items are ignored.
void CAccountsTransactions::OrderRejected(MarketOrLimitOrderEnum vType, qint32 vClient, qint32 vAccount,
                                          qint32 OrderId, qint32 vTicket)
{
    const std::shared_ptr<CAccount> account = Account(vClient, vAccount);
    if (!account)
        return;
    if (vType == MarketOrderType) {
        if (const auto position = account->OpenPositions()->Item(idText(vTicket)))
            position->setLiquidated(false);
    } else if (const auto order = account->Orders()->Item(idText(OrderId))) {
        order->setStatus(0);
    }
}

void CAccountsTransactions::CloseResultReceived(qint32 ReturnVal, qint32 vClient, qint32 vAccount,
                                                qint32 Ticket)
{
    const std::shared_ptr<CAccount> account = Account(vClient, vAccount);
    // Acts only for a held ticket: return values -5, -50 and -51 are handled as a rejected market
    // close, -10 deletes the position, and any other value changes nothing.
    if (!account || !account->OpenPositions()->Item(idText(Ticket)))
        return;
    switch (ReturnVal) {
    case -5:
    case -50:
    case -51:
        OrderRejected(MarketOrderType, vClient, vAccount, 0, Ticket);
        break;
    case -10:
        DeleteOpenPosition(vClient, vAccount, Ticket);
        break;
    default:
        break;
    }
}

} // namespace kestro
