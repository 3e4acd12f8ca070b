// The selected account's entry orders and stop-loss/take-profit orders: place, change and
// cancel them, and close two opposite positions against each other. Each operation runs its
// checks in a fixed order, answers with the first that fails and sends nothing then; the
// server's answer arrives later as a result event.

#include "client_api/facade/accounts_manager.h"

#include "client_api/facade/symbols_manager.h"
#include "client_api/facade/view_access.h"
#include "client_api/protocol/data_client.h"
#include "client_api/protocol/security.h"
#include "platform/variants.h"
#include "trading/model/account.h"
#include "trading/model/client.h"
#include "trading/model/client_param.h"
#include "trading/model/model_numbers.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"
#include "trading/model/symbol.h"

namespace orbiton {

namespace {

// Labels passed to ValidateSlTpPrice to tell it which of the two protective prices it is checking.
const QString StopLoss = QStringLiteral("SL");
const QString TakeProfit = QStringLiteral("TP");

// A stop-loss/take-profit order must ask for at least one of the two.
bool asksForSlOrTp(const QVariant &SL, const QVariant &TP)
{
    return !platform::isEmptyText(SL) || !platform::isEmptyText(TP);
}

} // namespace

// First gate of every operation in this file. No selected account gives InvalidAccountResult, and
// a locked account or a read-only login gives NoPrivilegeResult.
CallingResultsEnum CAccountsManager::CheckTradingAccount() const
{
    if (!m_selectedAccount)
        return InvalidAccountResult;
    if (m_selectedAccount->Locked() || m_readOnlyLogin)
        return NoPrivilegeResult;
    return SuccessResult;
}

// Reads the last quote time from the symbol that symbolOf finds behind the parameter. The update
// requests send this time.
QString CAccountsManager::LastQuoteTimeOf(const kestro::CClientParam &Param) const
{
    return symbolOf(&Param).LastQuteTime();
}

// Shared checks for changing an existing pending order: the trading gate, an order of the expected
// kind under OrderID on the selected account, and lots that suit its symbol parameter. Passing a
// limit order's ID to an SL/TP update therefore gives InvalidTicketResult. The order found is
// handed back through order, and it is set even when the lots check then fails.
CallingResultsEnum CAccountsManager::CheckPendingOrder(qint32 OrderID, kestro::OrdersTypeEnum kind, double Lots,
                                                       std::shared_ptr<kestro::COrder> &order) const
{
    if (const CallingResultsEnum refused = CheckTradingAccount(); refused != SuccessResult)
        return refused;
    order = SelectedOrder(OrderID);
    if (!order || order->OrderType() != kind)
        return InvalidTicketResult;
    // A pending order with no symbol parameter is treated as a broken model and reported through
    // kestro::objectNotSet, not as a result code.
    if (!order->SymbolParam())
        kestro::objectNotSet();
    if (!ValidateLots(Lots, *order->SymbolParam()))
        return InvalidAmountResult;
    return SuccessResult;
}

// The first failure wins: trading gate, the symbol parameter on the selected account, a tradable
// symbol, lots, then the limit, SL and TP prices.
CallingResultsEnum CAccountsManager::NewLimitOrder(kestro::OperationTypeEnum OrderType, qint32 SymbolID, double Lots,
                                                   double AtPrice, kestro::UserTypeEnum WhoType, const QVariant &SL,
                                                   const QVariant &TP, const QString &TransTag, const QString &Note)
{
    if (const CallingResultsEnum refused = CheckTradingAccount(); refused != SuccessResult)
        return refused;
    const auto param = SelectedParam(SymbolID);
    if (!param)
        return InvalidSymbolIDResult;
    const kestro::CSymbol *symbol = param->symbolObject();
    // A missing symbol object and an untradable one both give InvalidSymbolIDResult.
    if (!symbol || !Tradable(*symbol))
        return InvalidSymbolIDResult;
    if (!ValidateLots(Lots, *param))
        return InvalidAmountResult;
    // A new order has no earlier price, so -1 is passed as the old value to every price check.
    const QVariant none(-1);
    // All three price checks are evaluated before their results are combined. Any failure gives
    // the single InvalidPriceResult, which does not say which price was wrong.
    const bool price = ValidateLimitPrice(OrderType, *param, AtPrice, none);
    const bool sl = ValidateSlTpPrice(OrderType, *param, StopLoss, SL, AtPrice, none);
    const bool tp = ValidateSlTpPrice(OrderType, *param, TakeProfit, TP, AtPrice, none);
    if (!(price && sl && tp))
        return InvalidPriceResult;
    m_dataClient->ClientServer->NewLimitOrder(m_selectedAccount->ClientID(), m_selectedAccount->AccountID(), SymbolID,
                                              Lots, AtPrice, OrderType, SL, TP, WhoType, m_dataClient->LoginUser(),
                                              m_symbolsManager->LastTickTime(), symbol->LastQuteTime(), TransTag,
                                              Note);
    return SuccessResult;
}

// Takes the side from the stored order, not from the caller. The order's current limit, SL and TP
// prices are passed as the old values to the checks.
CallingResultsEnum CAccountsManager::UpdateLimitOrder(qint32 OrderID, double Lots, double NewPrice,
                                                      kestro::UserTypeEnum WhoType, const QVariant &SL,
                                                      const QVariant &TP, const QString &TransTag, const QString &Note)
{
    std::shared_ptr<kestro::COrder> order;
    if (const CallingResultsEnum refused = CheckPendingOrder(OrderID, kestro::LimitOrdersType, Lots, order);
        refused != SuccessResult)
        return refused;
    const auto &param = order->SymbolParam();
    const kestro::OperationTypeEnum side = order->operationType();
    const bool price = ValidateLimitPrice(side, *param, NewPrice, order->LimitPrice());
    const bool sl = ValidateSlTpPrice(side, *param, StopLoss, SL, NewPrice, order->slPrice());
    const bool tp = ValidateSlTpPrice(side, *param, TakeProfit, TP, NewPrice, order->tpPrice());
    if (!(price && sl && tp))
        return InvalidPriceResult;
    m_dataClient->ClientServer->UpdateLimitOrder(m_selectedAccount->ClientID(), m_selectedAccount->AccountID(),
                                                 OrderID, symbolOf(param.get()).ID(), NewPrice, SL, TP, Lots, WhoType,
                                                 m_dataClient->LoginUser(), m_symbolsManager->LastTickTime(),
                                                 LastQuoteTimeOf(*param), TransTag, Note);
    return SuccessResult;
}

CallingResultsEnum CAccountsManager::CheckOrderIDs(const QString &OrderIDs, kestro::OrdersTypeEnum kind) const
{
    // An empty list names no order; the parts are taken as they are, blanks included.
    if (OrderIDs.isEmpty())
        return SuccessResult;
    // A single unknown ID, or an ID of the other order kind, refuses the whole list, so no order
    // in it is cancelled. For example, "12,15" needs both 12 and 15 to be of this kind.
    for (const QString &part : OrderIDs.split(QLatin1Char(','))) {
        const auto order = m_selectedAccount->Orders()->Item(part);
        if (!order || order->OrderType() != kind)
            return InvalidTicketResult;
    }
    return SuccessResult;
}

// After the account gate and the ID check, the list is sent as one request with the IDs text
// unchanged.
CallingResultsEnum CAccountsManager::DeleteLimitOrder(const QString &OrderIDs, kestro::UserTypeEnum WhoType,
                                                      const QString &TransTag)
{
    if (const CallingResultsEnum refused = CheckTradingAccount(); refused != SuccessResult)
        return refused;
    if (const CallingResultsEnum refused = CheckOrderIDs(OrderIDs, kestro::LimitOrdersType); refused != SuccessResult)
        return refused;
    m_dataClient->ClientServer->DeleteLimitOrder(m_selectedAccount->ClientID(), m_selectedAccount->AccountID(),
                                                 OrderIDs, WhoType, m_dataClient->LoginUser(), TransTag);
    return SuccessResult;
}

// Same flow as cancelling limit orders, but every ID must name a stop-loss/take-profit order.
CallingResultsEnum CAccountsManager::DeleteSLTPOrder(const QString &OrderIDs, kestro::UserTypeEnum WhoType,
                                                     const QString &TransTag)
{
    if (const CallingResultsEnum refused = CheckTradingAccount(); refused != SuccessResult)
        return refused;
    if (const CallingResultsEnum refused = CheckOrderIDs(OrderIDs, kestro::SlTpType); refused != SuccessResult)
        return refused;
    m_dataClient->ClientServer->DeleteSLTPOrder(m_selectedAccount->ClientID(), m_selectedAccount->AccountID(),
                                                OrderIDs, WhoType, m_dataClient->LoginUser(), TransTag);
    return SuccessResult;
}

// Protects an open position of the selected account. The order of checks is the trading gate, the
// position, its lots, then the SL and TP prices.
CallingResultsEnum CAccountsManager::NewSLTPOrder(qint32 Ticket, double Lots, kestro::UserTypeEnum WhoType,
                                                  const QVariant &SL, const QVariant &TP, const QString &TransTag)
{
    if (const CallingResultsEnum refused = CheckTradingAccount(); refused != SuccessResult)
        return refused;
    const auto position = SelectedPosition(Ticket);
    if (!position)
        return InvalidTicketResult;
    const auto &param = position->SymbolParam();
    if (!param)
        kestro::objectNotSet();
    if (!ValidateLots(Lots, *param))
        return InvalidAmountResult;
    // Measured from the symbol's own closing price of the position's side, without spread.
    const kestro::CSymbol &symbol = symbolOf(param.get());
    const kestro::OperationTypeEnum side = position->Type_no();
    const double from = symbol.ClosePrice(side);
    const QVariant none(-1);
    const bool sl = ValidateSlTpPrice(side, *param, StopLoss, SL, from, none);
    const bool tp = ValidateSlTpPrice(side, *param, TakeProfit, TP, from, none);
    // Unlike limit orders, at least one of SL or TP must be given. With both empty the result is
    // InvalidPriceResult even when each price check passes.
    if (!(asksForSlOrTp(SL, TP) && sl && tp))
        return InvalidPriceResult;
    m_dataClient->ClientServer->NewSLTPOrder(m_selectedAccount->ClientID(), m_selectedAccount->AccountID(), Ticket,
                                             symbol.ID(), Lots, SL, TP, WhoType, m_dataClient->LoginUser(),
                                             m_symbolsManager->LastTickTime(), symbol.LastQuteTime(), TransTag);
    return SuccessResult;
}

// Changes an existing stop-loss/take-profit order. Its current SL and TP prices are passed as the
// old values to the checks.
CallingResultsEnum CAccountsManager::UpdateSLTPOrder(qint32 OrderID, double Lots, kestro::UserTypeEnum WhoType,
                                                     const QVariant &SL, const QVariant &TP, const QString &TransTag)
{
    std::shared_ptr<kestro::COrder> order;
    if (const CallingResultsEnum refused = CheckPendingOrder(OrderID, kestro::SlTpType, Lots, order);
        refused != SuccessResult)
        return refused;
    const auto &param = order->SymbolParam();
    // The order closes in its own direction: the prices are those of the protected side, seen
    // from the client's price at which the closing order would trade.
    const kestro::OperationTypeEnum closing = order->operationType();
    // Negating the enum's integer value is taken as the opposite side, so the code relies on the
    // two operation types being stored as opposite numbers.
    const auto side = kestro::OperationTypeEnum(-qint32(closing));
    // Unlike NewSLTPOrder, the reference price here includes the client's spread.
    const double from = param->PriceWithSpread(closing);
    const bool sl = ValidateSlTpPrice(side, *param, StopLoss, SL, from, order->slPrice());
    const bool tp = ValidateSlTpPrice(side, *param, TakeProfit, TP, from, order->tpPrice());
    if (!(asksForSlOrTp(SL, TP) && sl && tp))
        return InvalidPriceResult;
    m_dataClient->ClientServer->UpdateSLTPOrder(m_selectedAccount->ClientID(), m_selectedAccount->AccountID(),
                                                OrderID, symbolOf(param.get()).ID(), Lots, SL, TP, WhoType,
                                                m_dataClient->LoginUser(), m_symbolsManager->LastTickTime(),
                                                LastQuoteTimeOf(*param), TransTag);
    return SuccessResult;
}

// Closes Amount lots of two opposite positions against each other. The checks run in this order:
// trading gate, open/close privilege, both tickets, same symbol, opposite sides, an amount within
// both positions, then lot validity.
CallingResultsEnum CAccountsManager::CloseByHedge(qint32 Ticket1, qint32 Ticket2, double Amount,
                                                  kestro::UserTypeEnum WhoType)
{
    if (const CallingResultsEnum refused = CheckTradingAccount(); refused != SuccessResult)
        return refused;
    // The security object is held weakly. Once it is gone it is reported through
    // kestro::objectNotSet rather than as a missing privilege.
    const auto security = m_security.lock();
    if (!security)
        kestro::objectNotSet();
    if (!security->UserHasPriv(OpenClosePositionsPriv))
        return NoPrivilegeResult;
    const auto position1 = SelectedPosition(Ticket1);
    const auto position2 = SelectedPosition(Ticket2);
    if (!position1 || !position2)
        return InvalidTicketResult;
    const auto &param1 = position1->SymbolParam();
    if (!param1 || !position2->SymbolParam())
        kestro::objectNotSet();
    // Two positions count as the same symbol when their symbols' names match, whichever parameter
    // objects they hang from.
    if (symbolOf(param1.get()).Name() != symbolOf(position2->SymbolParam().get()).Name())
        return InvalidSymbolIDResult;
    if (position1->Type_no() == position2->Type_no())
        return InvalidTicketResult;
    // Amount may not exceed either position. For example, 2 lots against positions of 3 and 1.5
    // lots gives InvalidAmountResult.
    if (Amount > position1->lots() || Amount > position2->lots())
        return InvalidAmountResult;
    if (!ValidateLots(Amount, *param1))
        return InvalidAmountResult;
    // Only the first position's reference close price goes with the request.
    m_dataClient->ClientServer->CloseHedge(m_selectedAccount->ClientID(), m_selectedAccount->AccountID(),
                                           position1->Ticket(), position2->Ticket(), Amount,
                                           position1->RefClosePrice(), WhoType, m_dataClient->LoginUser());
    return SuccessResult;
}

} // namespace orbiton
