// The server's answers to the trading requests, turned into the manager's result events.

#include "client_api/facade/accounts_manager.h"

#include "client_api/facade/order_results.h"
#include "trading/model/open_position.h"

#include <QStringList>

namespace orbiton {

namespace {

// Entry-order and SL/TP results carry the server's id only when the order was placed.
void raiseOrderResult(CAccountsManager::OrderResultEvent &event, OrderRequestKind kind, qint32 Ret,
                      const QString &SysDate, const QString &TransTag)
{
    // The outcome is read by mapOrderResult according to the request kind as well as the server's
    // return value, so the same Ret is read per kind of request.
    NewOrderResultEnum result = mapOrderResult(kind, Ret);
    // A placed order's return value is its id; any other outcome raises 0 as the id.
    qint32 orderId = result == DoneResult ? Ret : 0;
    QString serverTime = SysDate;
    QString tag = TransTag;
    event.raise(result, orderId, serverTime, tag);
}

} // namespace

void CAccountsManager::NewOrderResultRecieved(qint32 Ret, qint16 PosOrOrder, const QString &SysDate, double Lots,
                                              kestro::OperationTypeEnum BuySell, double Price, qint32 SymbolID,
                                              const QString &TransTag)
{
    // Without a selected account the answer is dropped and no event is raised.
    if (!m_selectedAccount)
        return;
    // The shared symbol view is refilled from the selected client's parameter for SymbolID before
    // the raise, so handlers read this order's symbol in it.
    CopySymbol(m_symbolView, SelectedClientParam(SymbolID));
    NewOrderResultEnum result = mapOrderResult(OrderRequestKind::NewMarketOrder, Ret);
    double atPrice = Price;
    // Unlike entry and SL/TP results, a market order's Ret is passed as the id whatever the
    // outcome.
    qint32 orderId = Ret;
    QString serverTime = SysDate;
    QString tag = TransTag;
    NewOrderResult.raise(result, atPrice, PosOrOrder, orderId, BuySell, Lots, m_symbolView, serverTime, tag);
}

void CAccountsManager::CloseOrderResultRecieved(qint32 Ret, qint16 PosOrOrder, const QString &SysDate, qint32,
                                                qint32, qint32 OpenTicket, double Lots,
                                                kestro::OperationTypeEnum BuySell, double Price, qint32 SymbolID,
                                                const QString &TransTag)
{
    if (!m_selectedAccount)
        return;
    // The position opened under OpenTicket is looked up by the ticket as text; when it is held,
    // its liquidated flag is cleared before the result is reported, and a missing position is
    // skipped.
    if (const auto position = m_selectedAccount->OpenPositions()->Item(QString::number(OpenTicket)))
        position->setLiquidated(false);
    CopySymbol(m_symbolView, SelectedClientParam(SymbolID));
    NewOrderResultEnum result = mapOrderResult(OrderRequestKind::Close, Ret);
    double atPrice = Price;
    qint32 orderId = Ret;
    QString serverTime = SysDate;
    QString tag = TransTag;
    // OpenTicket goes with the event so a handler can tell which position the close concerned.
    CloseOrderResult.raise(result, atPrice, PosOrOrder, orderId, BuySell, Lots, m_symbolView, serverTime, OpenTicket,
                           tag);
}

void CAccountsManager::NewLimitOrderResultRecieved(qint32 Ret, const QString &SysDate, const QString &TransTag)
{
    // These four answers share raiseOrderResult and differ only in the event raised and the
    // request kind.
    raiseOrderResult(NewLimitOrderResult, OrderRequestKind::NewEntryOrder, Ret, SysDate, TransTag);
}

void CAccountsManager::UpdateLimitOrderResultRecieved(qint32 Ret, const QString &SysDate, const QString &TransTag)
{
    raiseOrderResult(UpdateLimitOrderResult, OrderRequestKind::UpdateEntryOrder, Ret, SysDate, TransTag);
}

void CAccountsManager::NewSLTPOrderResultRecieved(qint32 Ret, const QString &SysDate, const QString &TransTag)
{
    raiseOrderResult(NewSLTPOrderResult, OrderRequestKind::NewSLTPOrder, Ret, SysDate, TransTag);
}

void CAccountsManager::UpdateSLTPOrderResultRecieved(qint32 Ret, const QString &SysDate, const QString &TransTag)
{
    raiseOrderResult(UpdateSLTPOrderResult, OrderRequestKind::UpdateSLTPOrder, Ret, SysDate, TransTag);
}

void CAccountsManager::DeleteLimitOrderResultRecieved(const QString &Ret, const QString &OrderIDs,
                                                      const QString &TransTag)
{
    // The ids sorted by their return entry: closed market, done, not found.
    const QStringList returns = Ret.split(u',');
    // Returns and ids pair by position; a missing return reads as an empty entry and so as not
    // found. Example: Ret "1,-5" with ids "10,11,12" puts 10 in done, 11 in closed and 12 in not
    // found.
    const QStringList ids = OrderIDs.split(u',');
    QStringList closed, done, notFound;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QString entry = returns.value(i);
        if (entry == QLatin1String("-5"))
            closed.append(ids[i]);
        else if (entry == QLatin1String("1"))
            done.append(ids[i]);
        else
            notFound.append(ids[i]);
    }
    // At most three events are raised, in the order closed, done, not found, each carrying its
    // group's ids joined by commas.
    const std::pair<NewOrderResultEnum, QStringList> groups[] = {
        {TradingIsClosed, closed}, {DoneResult, done}, {NotFound, notFound}};
    for (const auto &[code, list] : groups) {
        QString joined = list.join(u',');
        // A group holding only empty ids is skipped: an empty OrderIDs splits to one empty id,
        // which lands in not found and joins to an empty text.
        if (joined.trimmed().isEmpty())
            continue;
        NewOrderResultEnum result = code;
        QString tag = TransTag;
        DeleteLimitOrderResult.raise(result, joined, tag);
    }
}

void CAccountsManager::DeleteSLTPOrderResultRecieved(const QString &Ret, const QString &OrderIDs,
                                                     const QString &TransTag)
{
    NewOrderResultEnum result = DoneResult;
    // Only a single code is read; a list such as "1,-5" leaves DoneResult, as does any single code
    // not named here.
    if (!Ret.contains(u',')) {
        if (Ret == QLatin1String("-5"))
            result = TradingIsClosed;
        else if (Ret == QLatin1String("-4") || Ret == QLatin1String("-3"))
            result = NotFound;
        else if (Ret == QLatin1String("-2"))
            result = UnableToDoOperation;
    }
    QString ids = OrderIDs;
    QString tag = TransTag;
    DeleteSLTPOrderResult.raise(result, ids, tag);
}

void CAccountsManager::CloseByHedgeResultRecieved(qint32 Ret, qint32 Ticket1, qint32 Ticket2)
{
    NewOrderResultEnum result = DoneResult;
    // Any code not listed, positive or not, is reported as DoneResult; 0 reads as an invalid
    // amount.
    switch (Ret) {
    case -12:
    case -11:
        result = PositionIsPending;
        break;
    case -10:
        result = PositionIsClosed;
        break;
    case -5:
        result = TradingIsClosed;
        break;
    case 0:
        result = InvalidAmount;
        break;
    default:
        break;
    }
    CloseByHedgeResultReceived.raise(result, Ticket1, Ticket2);
}

} // namespace orbiton
