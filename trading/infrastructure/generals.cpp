/*
 * Gives display texts for the trading enumeration values, turns side texts back into codes,
 * reverses sides, and marks set stop-loss or take-profit values. The row and parameter members
 * hold no logic of their own. Each one packs its arguments into a row or array struct and forwards
 * it to the matching lower-case codec function. The Split members move or copy the caller's
 * outputs into a struct, let the codec fill it, and write the struct back through a scope guard,
 * so the caller sees the values even when the codec throws partway. Of the shown members, only the
 * audit row uses the stored clock.
 */
#include "trading/infrastructure/generals.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/variants.h"

#include <QScopeGuard>

namespace kestro {

// Bases are built before members, so the private base receives the clock pointer before it is
// moved, and that pointer may be null. Only m_clock falls back to a system clock when none is
// given.
CGenerals::CGenerals(std::shared_ptr<const platform::Clock> clock)
    : qdg::CGenerals(clock), m_clock(clock ? std::move(clock) : std::make_shared<platform::SystemClock>())
{
}

// ---- Descriptions

QString CGenerals::ClientDescription(ClientTypeEnum vType, ClientSubTypeEnum vSubType,
                                     LogicalServerTypeEnum vSubType2)
{
    // Any combination not listed below yields empty text.
    switch (vType) {
    case CLIENT_TYPE: return QStringLiteral("Client");
    case OFFICE_TYPE: return QStringLiteral("Office");
    case OTHER_GROUPS_TYPE:
        if (vSubType == GROUP_SUB_TYPE)
            return QStringLiteral("Group");
        // vSubType2 is looked at only for the logical-server sub type. An unlisted server type
        // falls through to the empty text.
        if (vSubType == LOGICAL_SERVER_SUB_TYPE) {
            switch (vSubType2) {
            case REAL_SERVER_TYPE: return QStringLiteral("Real Server");
            case DEMO_SERVER_TYPE: return QStringLiteral("Demo Server");
            case HISTORY_SERVER_TYPE: return QStringLiteral("History Server");
            }
        }
        return {};
    }
    return {};
}

QString CGenerals::OrderDescription(OrdersTypeEnum vType)
{
    // An order type outside the three listed gives empty text.
    switch (vType) {
    case MarketDataType: return QStringLiteral("Market Order");
    case LimitOrdersType: return QStringLiteral("Limit/Stop");
    case SlTpType: return QStringLiteral("SL/TP");
    }
    return {};
}

QString CGenerals::MarketOrderStatusDesc(MarketOrderStatusEnum vStatus)
{
    // Several statuses share one text. Rejected_RequestType and InvalidPrice both read "Rejected",
    // the five accepted kinds read "Accepted", and the six price-changed kinds read "Changed -
    // client offline". An unlisted status gives empty text.
    switch (vStatus) {
    case NewOrder_RequestType: return QStringLiteral("New order - Request");
    case Rejected_RequestType:
    case InvalidPrice: return QStringLiteral("Rejected");
    case PriceSent_RequestType: return QStringLiteral("Price Sent - Request");
    case TimerExpired_RequestType: return QStringLiteral("Sent-Timer expired");
    case RequestNewBuy: return QStringLiteral("New Buy - Request");
    case RequestNewSell: return QStringLiteral("New Sell - Request");
    case RequestLiqBuy: return QStringLiteral("Liq Buy - Request");
    case RequestLiqSell: return QStringLiteral("Liq Sell - Request");
    case LiqAccepted:
    case NewAccepted:
    case DeliveryAccepted:
    case FutureLiqAccepted:
    case FutureNewAccepted: return QStringLiteral("Accepted");
    case NewBuyPriceChanged:
    case NewSellPriceChanged:
    case LiqBuyPriceChanged:
    case LiqSellPriceChanged:
    case FutureBuyPriceChanged:
    case FutureSellPriceChanged: return QStringLiteral("Changed - client offline");
    case PriceChangedClientAccept_PendingType: return QStringLiteral("Changed-client accept");
    case PriceChangedTimerExpired_PendingType: return QStringLiteral("Changed-Timer expired");
    case PriceChangedClientReject_PendingType: return QStringLiteral("Changed-client reject");
    case ClientCancelWhenNew_RequestType: return QStringLiteral("Client cancel-new");
    case ClientCancelWhenPriceSent_RequestType: return QStringLiteral("Client cancel-price sent");
    case HedgingIsNotAllowed: return QStringLiteral("Hedging is not allowed");
    }
    return {};
}

QString CGenerals::AccountTransDesc(AccountTransTypeEnum vType)
{
    switch (vType) {
    case DepositAccTrans: return QStringLiteral("Deposit");
    case WithdrawalAccTrans: return QStringLiteral("Withdrawal");
    case AdjustmentAccTrans: return QStringLiteral("Adjustment");
    case CreditInAccTrans: return QStringLiteral("Credit in");
    case CreditOutAccTrans: return QStringLiteral("Credit out");
    case DeliveryAccTrans: return QStringLiteral("Physical Redemption");
    }
    return {};
}

QVariant CGenerals::TransactionDesc(TransactionTypeEnum vType)
{
    // Any value other than insert or update, including an out-of-range cast, gives "Delete". The
    // text comes back wrapped in a QVariant.
    switch (vType) {
    case InsertTransType: return QStringLiteral("New");
    case UpdateTransType: return QStringLiteral("Update");
    default: return QStringLiteral("Delete");
    }
}

QString CGenerals::TransactionLogDesc(TransactionLogTypeEnum tType, qint16 SubType, const QVariant &Ticket2)
{
    // The lambda runs only in the liquidation and TP/SL branches, so a Null Ticket2 faults only
    // for those types. The other types ignore Ticket2 entirely.
    const auto ticketText = [&Ticket2] {
        if (platform::isNull(Ticket2))
            throw platform::Fault(platform::FaultKind::InvalidArgument,
                                  QStringLiteral("Invalid use of Null (ticket)"));
        return platform::variantText(Ticket2);
    };
    switch (tType) {
    case NewPositionTransLog: return QStringLiteral("N");
    // For example, a liquidation with a ticket whose text is "1234" gives "L-1234".
    case LiqPositionTransLog: return QStringLiteral("L-") + ticketText();
    // SubType is cast to the account-transaction enum. An unknown value gives empty text.
    case AccountTransTransLog: return AccountTransDesc(AccountTransTypeEnum(SubType));
    case TakeProfitStopLossTransLog: return QStringLiteral("TP/SL-") + ticketText();
    // SubType is cast to a side and always worded with limit/stop. For example, BuyStopType gives
    // "Buy Stop" and BuyType gives "Buy Limit".
    case LimitStopTransLog: return BuySellDesc(OperationTypeEnum(SubType), true);
    }
    return {};
}

QString CGenerals::UserTypeDesc(UserTypeEnum UserType)
{
    // Any user type other than dealer or client, whatever its value, reads "Demo Client".
    switch (UserType) {
    case DEALER_USER_TYPE: return QStringLiteral("Dealer");
    case CLIENT_USER_TYPE: return QStringLiteral("Client");
    default: return QStringLiteral("Demo Client");
    }
}

QString CGenerals::AccountHistoryDesc(AccountHistoryTypeEnum vType, qint16 SubType)
{
    switch (vType) {
    case NewPositionAccHis: return QStringLiteral("N");
    case LiquidatePositionAccHis: return QStringLiteral("L");
    case AccountTransAccHis:
        // SubType is compared with the account-transaction constants to give a two-letter code. An
        // unlisted SubType gives empty text, as does any unlisted vType.
        switch (SubType) {
        case DepositAccTrans: return QStringLiteral("DP");
        case WithdrawalAccTrans: return QStringLiteral("WD");
        case AdjustmentAccTrans: return QStringLiteral("AJ");
        case CreditInAccTrans: return QStringLiteral("CI");
        case CreditOutAccTrans: return QStringLiteral("CO");
        case DeliveryAccTrans: return QStringLiteral("PR");
        }
        return {};
    }
    return {};
}

QString CGenerals::BuySellDesc(OperationTypeEnum b_s, bool WithLimitStop)
{
    // The default covers SellStopType and every unlisted value. Without limit/stop wording, the
    // stop sides share the plain texts "Buy" and "Sell".
    switch (b_s) {
    case BuyType: return WithLimitStop ? QStringLiteral("Buy Limit") : QStringLiteral("Buy");
    case SellType: return WithLimitStop ? QStringLiteral("Sell Limit") : QStringLiteral("Sell");
    case BuyStopType: return WithLimitStop ? QStringLiteral("Buy Stop") : QStringLiteral("Buy");
    default: return WithLimitStop ? QStringLiteral("Sell Stop") : QStringLiteral("Sell");
    }
}

OperationTypeEnum CGenerals::BuySellCode(const QString &b_sDesc)
{
    // The comparison is exact and case-sensitive, and the first match wins. "Buy" therefore
    // matches BuyType before BuyStopType, so BuyStopType written without limit/stop reads back as
    // BuyType. "Sell Stop" maps to SellStopType.
    for (const OperationTypeEnum code : {BuyType, SellType, BuyStopType, SellStopType}) {
        if (b_sDesc == BuySellDesc(code, false) || b_sDesc == BuySellDesc(code, true))
            return code;
    }
    return OperationTypeEnum(0);
}

OperationTypeEnum CGenerals::BuySellRevCode(OperationTypeEnum b_s)
{
    // Swaps buy with sell and keeps the stop kind. Any other value gives 0.
    switch (b_s) {
    case BuyType: return SellType;
    case SellType: return BuyType;
    case BuyStopType: return SellStopType;
    case SellStopType: return BuyStopType;
    }
    return OperationTypeEnum(0);
}

QString CGenerals::SlTpDesc(const QVariant &sl_tp_number)
{
    // Null and empty text mean not set.
    if (platform::isNullOrEmptyText(sl_tp_number))
        return {};
    // A value that is not a number counts as set.
    if (platform::isNumericValue(sl_tp_number)) {
        // A value already holding a number is converted directly; text is parsed. For example, the
        // text "0.00" parses to 0 and gives empty text, while "1.2345" gives "M".
        const double value = platform::holdsNumber(sl_tp_number) ? sl_tp_number.toDouble()
                                                                 : platform::toDouble(sl_tp_number.toString());
        // Only an exact zero counts as unset, so a tiny nonzero value such as 1e-9 still gives
        // "M".
        if (value == 0.0)
            return {};
    }
    return QStringLiteral("M");
}

// ---- Rows

QString CGenerals::ParametersString(const QList<qint32> &SymID, const QList<QVariant> &SpreadVal,
                                    const QList<double> &LimitOff, const QList<double> &StopOff,
                                    const QList<double> &Comm, const QList<double> &MaxLots,
                                    const QList<double> &MinLots) const
{
    // Only seven arrays are filled. sourcePlus and priceOffset stay default-constructed in the
    // struct handed to the codec.
    ClientParameterArrays p;
    p.symbolId = SymID;
    p.spread = SpreadVal;
    p.limitOffset = LimitOff;
    p.stopOffset = StopOff;
    p.commission = Comm;
    p.maxLots = MaxLots;
    p.minLots = MinLots;
    return parametersString(p);
}

qint32 CGenerals::SplitClientParameters(QString vPars, QList<qint32> &SymID, QList<QVariant> &SpreadVal,
                                        QList<qint16> &SourcePlus, QList<double> &LimitOff,
                                        QList<double> &StopOff, QList<double> &Comm,
                                        QList<double> &MaxLots, QList<double> &MinLots,
                                        QList<qint16> &PriceOffset) const
{
    // The caller's lists are moved in, so they stay moved-from until the scope guard moves them
    // back after the codec returns or throws.
    ClientParameterArrays p{std::move(SymID), std::move(SpreadVal), std::move(SourcePlus),
                            std::move(LimitOff), std::move(StopOff), std::move(Comm),
                            std::move(MaxLots), std::move(MinLots), std::move(PriceOffset)};
    // The arrays go back to the caller whether or not the list reads to the end.
    const auto giveBack = qScopeGuard([&] {
        SymID = std::move(p.symbolId);
        SpreadVal = std::move(p.spread);
        SourcePlus = std::move(p.sourcePlus);
        LimitOff = std::move(p.limitOffset);
        StopOff = std::move(p.stopOffset);
        Comm = std::move(p.commission);
        MaxLots = std::move(p.maxLots);
        MinLots = std::move(p.minLots);
        PriceOffset = std::move(p.priceOffset);
    });
    // The count returned is whatever the codec returns, and it is passed through unchanged.
    return splitClientParameters(vPars, p);
}

QString CGenerals::PosRowString(const QVariant &vClient, const QVariant &vAccount, const QVariant &vTicket,
                                const QString &vTime, const QVariant &vLots, const QVariant &vPrice,
                                const QVariant &vCur, const QVariant &vSL, const QVariant &vTP,
                                const QVariant &vop_type, const QVariant &vChecked,
                                const QVariant &vOriginalAllLots, const QVariant &vCurName,
                                const QVariant &vInt, const QVariant &vMethod, const QVariant &vNote) const
{
    // The braced list fills the row struct in declaration order. An argument placed out of order
    // lands silently in the wrong cell.
    return posRowString({vClient, vAccount, vTicket, vTime, vLots, vPrice, vCur, vSL, vTP, vop_type,
                         vChecked, vOriginalAllLots, vCurName, vInt, vMethod, vNote});
}

QString CGenerals::OrderRowString(const QVariant &vTicket, const QString &vTime, const QVariant &vop_type,
                                  const QVariant &vLots, const QVariant &vCur, const QVariant &vPrice,
                                  const QVariant &vOpCpLoST, const QVariant &vCpIoID, const QVariant &vSL,
                                  const QVariant &vTP, const QVariant &vStatus, const QVariant &vNote) const
{
    return orderRowString(
        {vTicket, vTime, vop_type, vLots, vCur, vPrice, vOpCpLoST, vCpIoID, vSL, vTP, vStatus, vNote});
}

QString CGenerals::OrdersAuditRowString(qint32 vClient, qint32 vAccount, OrdersTypeEnum OrderType,
                                        qint32 vOrderID, qint32 vStatus, const QVariant &OrIoID,
                                        const QVariant &OrCpIoID, const QVariant &NewBuy,
                                        const QVariant &NewSell, const QVariant &OrAmount,
                                        const QVariant &SymID, const QVariant &OldBuy,
                                        const QVariant &OldSell, OperationTypeEnum BuySell,
                                        const QString &Comment) const
{
    // This is the only row stamped with a time, taken from m_clock at call time. An injected clock
    // makes the stamp predictable.
    return orderAuditRowString({vClient, vAccount, OrderType, vOrderID, vStatus, OrIoID, OrCpIoID,
                                NewBuy, NewSell, OrAmount, SymID, OldBuy, OldSell, BuySell, Comment},
                               m_clock->now());
}

QString CGenerals::AccHistoryRowString(const QVariant &vTicket, const QString &vTime, const QVariant &vType,
                                       const QVariant &vCur, const QVariant &vLots, const QVariant &vop_type,
                                       const QString &vOpenTime, const QVariant &vOpenPrice,
                                       const QVariant &vClosePrice, const QVariant &vAccTransAmount,
                                       const QVariant &vComm, const QVariant &vInterest,
                                       const QVariant &vChecked, const QVariant &RefPrice,
                                       const QVariant &vProfit, const QString &vCurName,
                                       const QString &vMethod, const QString &vNote) const
{
    return historyRowString({vTicket, vTime, vType, vCur, vLots, vop_type, vOpenTime, vOpenPrice,
                             vClosePrice, vAccTransAmount, vComm, vInterest, vChecked, RefPrice,
                             vProfit, vCurName, vMethod, vNote});
}

void CGenerals::SplitHistoryRow(const QString &rData, QString &Ticket, QString &HisTime, QString &HisType,
                                QString &SymbolID, QString &lots, QString &BuySell, QString &OpenTime,
                                QString &OpenPrice, QString &ClosePrice, QString &AccTransAmount,
                                QString &Comm, QString &Interest, QString &Checked, QString &RefPrice,
                                QString &Profit, QString &SymbolName, QString &vNote) const
{
    // The struct starts from the caller's current values, so any field the codec does not reach
    // keeps what the caller passed in. The guard copies every field back even if splitHistoryRow
    // throws.
    HistoryRow r{Ticket, HisTime, HisType, SymbolID, lots, BuySell, OpenTime, OpenPrice, ClosePrice,
                 AccTransAmount, Comm, Interest, Checked, RefPrice, Profit, SymbolName, vNote};
    const auto giveBack = qScopeGuard([&] {
        Ticket = r.ticket, HisTime = r.time, HisType = r.type, SymbolID = r.symbolId, lots = r.lots;
        BuySell = r.side, OpenTime = r.openTime, OpenPrice = r.openPrice, ClosePrice = r.closePrice;
        AccTransAmount = r.accTransAmount, Comm = r.comm, Interest = r.interest, Checked = r.checked;
        RefPrice = r.refPrice, Profit = r.profit, SymbolName = r.symbolName, vNote = r.note;
    });
    splitHistoryRow(rData, r);
}

void CGenerals::SplitPosRow(QString rData, qint32 &vClient, qint32 &vAccount, qint32 &Ticket,
                            QString &PosTime, OperationTypeEnum &BuySell, double &lots, qint32 &vCur,
                            double &Price, QString &SLDesc, QString &TPDesc, qint16 &Checked,
                            double &OriginalAllLots, QString &SymName, double &OpenInt,
                            QString &OpenMethod, QString &OpenNote) const
{
    // The numeric outputs follow the same rule: they keep the caller's values unless the codec
    // overwrites them, and the guard writes them back on return or throw.
    PosRow r{vClient, vAccount, Ticket, PosTime, BuySell, lots, vCur, Price, SLDesc, TPDesc, Checked,
             OriginalAllLots, SymName, OpenInt, OpenMethod, OpenNote};
    const auto giveBack = qScopeGuard([&] {
        vClient = r.client, vAccount = r.account, Ticket = r.ticket, PosTime = r.time;
        BuySell = r.side, lots = r.lots, vCur = r.symbolId, Price = r.price;
        SLDesc = r.stopLossMarker, TPDesc = r.takeProfitMarker, Checked = r.checked;
        OriginalAllLots = r.originalLots, SymName = r.symbolName, OpenInt = r.openInterest;
        OpenMethod = r.method, OpenNote = r.note;
    });
    splitPosRow(rData, r);
}

void CGenerals::SplitOrderRow(QString OrderRow, QString &vOrder, QString &vTime, QString &vBuySell,
                              QString &vLots, QString &vCur, QString &vPrice, QString &vOpCpLoST,
                              QString &vCpIoID, QString &vSL, QString &vTP, QString &vStatus,
                              QString &vNote) const
{
    // The parameter named OrderRow hides the type of the same name inside this function, so the
    // type must be qualified with kestro::.
    kestro::OrderRow r{vOrder, vTime, vBuySell, vLots, vCur, vPrice, vOpCpLoST, vCpIoID, vSL, vTP, vStatus, vNote};
    const auto giveBack = qScopeGuard([&] {
        vOrder = r.ticket, vTime = r.time, vBuySell = r.side, vLots = r.lots, vCur = r.symbolId;
        vPrice = r.price, vOpCpLoST = r.kind, vCpIoID = r.positionTicket, vSL = r.stopLoss;
        vTP = r.takeProfit, vStatus = r.status, vNote = r.note;
    });
    splitOrderRow(OrderRow, r);
}

void CGenerals::SplitOrderAuditRow(QString OrderRow, QString &Client, QString &Account, QString &OrType,
                                   QString &OrID, QString &OrStatus, QString &OrIoID, QString &OrCpIoID,
                                   QString &vTime, QString &OrNewBuy, QString &OrNewSell,
                                   QString &OrAmount, QString &OrCur, QString &OrOldBuy,
                                   QString &OrOldSell, QString &OrBuySell, QString &Comment) const
{
    // The outputs are copied in and written back exactly as in the other Split members, including
    // when splitOrderAuditRow throws.
    OrderAuditRow r{Client, Account, OrType, OrID, OrStatus, OrIoID, OrCpIoID, vTime, OrNewBuy,
                    OrNewSell, OrAmount, OrCur, OrOldBuy, OrOldSell, OrBuySell, Comment};
    const auto giveBack = qScopeGuard([&] {
        Client = r.client, Account = r.account, OrType = r.orderType, OrID = r.orderId;
        OrStatus = r.status, OrIoID = r.ioId, OrCpIoID = r.cpIoId, vTime = r.time;
        OrNewBuy = r.newBuy, OrNewSell = r.newSell, OrAmount = r.amount, OrCur = r.symbolId;
        OrOldBuy = r.oldBuy, OrOldSell = r.oldSell, OrBuySell = r.side, Comment = r.comment;
    });
    splitOrderAuditRow(OrderRow, r);
}

qint16 CGenerals::SplitClosesPos(const QString &ClosesPos, QStringList &OpenTicket, QStringList &CloseTicket,
                                 QStringList &CloseLots, QStringList &ClosePrice, QStringList &CloseRefPrice,
                                 QStringList &CloseTime, QStringList &CloseComm, QStringList &CloseInt,
                                 QStringList &CloseProfit, QStringList &OpenTime) const
{
    // The ten lists are moved in and moved back by the guard. The codec's qint16 result is
    // returned unchanged.
    ClosedPositionArrays c{std::move(OpenTicket), std::move(CloseTicket), std::move(CloseLots),
                           std::move(ClosePrice), std::move(CloseRefPrice), std::move(CloseTime),
                           std::move(CloseComm), std::move(CloseInt), std::move(CloseProfit),
                           std::move(OpenTime)};
    const auto giveBack = qScopeGuard([&] {
        OpenTicket = std::move(c.openTicket), CloseTicket = std::move(c.closeTicket);
        CloseLots = std::move(c.closeLots), ClosePrice = std::move(c.closePrice);
        CloseRefPrice = std::move(c.closeRefPrice), CloseTime = std::move(c.closeTime);
        CloseComm = std::move(c.closeComm), CloseInt = std::move(c.closeInt);
        CloseProfit = std::move(c.closeProfit), OpenTime = std::move(c.openTime);
    });
    return splitClosesPos(ClosesPos, c);
}

} // namespace kestro
