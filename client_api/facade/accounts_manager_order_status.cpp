// Order-status pushes and requotes: what became of each order of the selected account, and the
// countdown of a requoted market order with the user's answer to it.

#include "client_api/facade/accounts_manager.h"

#include "client_api/facade/m_orders.h"
#include "client_api/protocol/data_client.h"
#include "platform/fault.h"
#include "trading/infrastructure/log_file.h"
#include "trading/model/accounts_transactions.h"

#include <exception>

namespace orbiton {

void CAccountsManager::OrderStatusChanged(qint32, qint32 AccountID, kestro::OrdersTypeEnum OrderType, qint32 OrderID,
                                          qint16 Status, qint32 OrIoID, qint32 OrCpIoID, const QString &,
                                          double NewBuyPrice, double NewSellPrice, double Lots, qint32 SymbolID,
                                          double OldBuyPrice, double OldSellPrice, kestro::OperationTypeEnum BuySell,
                                          const QString &Comment)
{
    // A push the manager cannot handle must not drop the session: the failure is logged.
    try {
        // A symbol the selected client has no parameter for stops the push before anything is
        // raised; the view is refilled before the account test, so a push for another account
        // still leaves its symbol in the shared view.
        if (!m_selectedAccount)
            return;
        const auto param = SelectedParam(SymbolID);
        if (!param)
            return;
        CopySymbol(m_symbolView, param);
        // Only pushes for the selected account go on; others are dropped without an event.
        if (AccountID != m_selectedAccount->AccountID())
            return;
        HandleOrderStatus(AccountID, OrderType, OrderID, Status, OrIoID, OrCpIoID, NewBuyPrice, NewSellPrice, Lots,
                          param, OldBuyPrice, OldSellPrice, BuySell, Comment);
    } catch (const std::exception &e) {
        // The entry is written at level 1 and names the order so the failed push can be traced.
        m_log->AddEntry(QStringLiteral("error in OrderStatusChanged: ") + platform::faultMessage(e) + QStringLiteral(" order ")
                            + QString::number(OrderID),
                        1);
    }
}

void CAccountsManager::HandleOrderStatus(qint32 AccountID, kestro::OrdersTypeEnum OrderType, qint32 OrderID,
                                         qint16 Status, qint32 OrIoID, qint32 OrCpIoID, double NewBuyPrice,
                                         double NewSellPrice, double Lots,
                                         const std::shared_ptr<kestro::CClientParam> &param, double OldBuyPrice,
                                         double OldSellPrice, kestro::OperationTypeEnum BuySell,
                                         const QString &Comment)
{
    // The side picks which pair is reported: a buy reads the buy prices, any other side the sell
    // prices, as the new and the requested price.
    const bool buy = BuySell == kestro::BuyType;
    double price = buy ? NewBuyPrice : NewSellPrice;
    double requested = buy ? OldBuyPrice : OldSellPrice;
    qint32 ticket = OrIoID;
    switch (OrderType) {
    case kestro::MarketDataType:
        switch (Status) {
        case kestro::NewAccepted:
        case kestro::FutureNewAccepted:
        case kestro::LiqAccepted:
        case kestro::FutureLiqAccepted: {
            // Both new statuses report NewType and both liquidation statuses LiquidateType, so one
            // event serves all four.
            kestro::NewOrLiquidateEnum kind =
                Status == kestro::NewAccepted || Status == kestro::FutureNewAccepted ? kestro::NewType
                                                                                      : kestro::LiquidateType;
            MarketOrderAccepted.raise(AccountID, OrderID, ticket, BuySell, Lots, m_symbolView, price, kind, requested);
            break;
        }
        case kestro::NewBuyPriceChanged:
        case kestro::NewSellPriceChanged:
        case kestro::LiqBuyPriceChanged:
        case kestro::LiqSellPriceChanged: {
            // Each requote sees the order's own symbol, whatever the shared view shows later.
            auto symbol = std::make_shared<COSymbol>();
            CopySymbol(*symbol, param);
            // The stored requote is removed before the new one is added, so a second requote of
            // the same order replaces the first rather than sitting beside it.
            m_mOrders->Remove(CMOrders::keyOf(OrderID));
            m_mOrders->Add(m_changePriceSeconds, this, price, requested, AccountID, OrCpIoID, Lots, BuySell,
                           std::move(symbol), OrderID);
            break;
        }
        // Any other market status is reported as a rejection with the server's comment, and with
        // NewType even when the order was a liquidation.
        default: {
            kestro::NewOrLiquidateEnum kind = kestro::NewType;
            QString comment = Comment;
            MarketOrderRejected.raise(OrderID, BuySell, Lots, m_symbolView, price, kind, comment);
            break;
        }
        }
        break;
    case kestro::LimitOrdersType:
        // Only statuses 5, -2 and HedgingIsNotAllowed raise an event; any other limit-order status
        // is passed over without one.
        if (Status == 5)
            LimitOrderAccepted.raise(AccountID, OrderID, ticket, BuySell, Lots, m_symbolView);
        else if (Status == -2)
            LimitOrderCanceledNoMoney.raise(AccountID, OrderID, ticket, BuySell, Lots, m_symbolView);
        else if (Status == kestro::HedgingIsNotAllowed)
            LimitOrderCanceledCannotHdg.raise(AccountID, OrderID, ticket, BuySell, Lots, m_symbolView);
        break;
    case kestro::SlTpType:
        // Any positive status counts as accepted; zero and every negative status are reported as
        // canceled for lack of money.
        if (Status > 0)
            SlTpOrderAccepted.raise(AccountID, OrderID, ticket);
        else
            SlTpOrderCanceledNoMoney.raise(AccountID, OrderID, ticket);
        break;
    default:
        break;
    }
}

void CAccountsManager::RaiseOrderTimer(const std::shared_ptr<CMOrder> &vOrder)
{
    // The weak pointer is taken before the raise so that, if a handler destroys the manager, the
    // test below sees it expired and no member is touched afterwards.
    const std::weak_ptr<int> alive = m_lifetime;
    auto order = vOrder;
    OrderTimer.raise(order);
    // While the count is 1 or more the requote still runs; it may expire only once the count has
    // fallen below 1.
    if (alive.expired() || vOrder->CurrentTimer() >= 1)
        return;
    // Only a requote nobody answered expires; one its user answered during the report is gone,
    // and a newer requote stored under the same id is not this one.
    if (m_mOrders->Item(CMOrders::keyOf(vOrder->ID())) == vOrder)
        ExpireRequote(vOrder->ID());
}

// The account is looked up from the requote's own AccountID, not the selected account; it is null
// when no requote is stored under the id or no account is selected.
std::shared_ptr<kestro::CAccount> CAccountsManager::RequoteAccount(qint32 OrderID)
{
    const auto order = m_mOrders->Item(CMOrders::keyOf(OrderID));
    if (!order || !m_selectedAccount)
        return nullptr;
    return m_oAccountsTransactions->AccountByAccountID(order->AccountID());
}

// With no stored requote the answer is TimerExpiredResult; otherwise the server is told only when
// the account is found, and the entry is removed either way, so a second call gets
// TimerExpiredResult.
CallingResultsEnum CAccountsManager::ExpireRequote(qint32 OrderID)
{
    const QString key = CMOrders::keyOf(OrderID);
    if (!m_mOrders->Item(key))
        return TimerExpiredResult;
    const auto account = RequoteAccount(OrderID);
    if (account)
        m_dataClient->ClientServer->TimerExpired(account->ClientID(), account->AccountID(), OrderID);
    m_mOrders->Remove(key);
    return account ? SuccessResult : InvalidAccountResult;
}

// Accepting sends the stored requote's NewPrice with the login user; like ExpireRequote it removes
// the entry whether or not the account was found and returns InvalidAccountResult when it was not.
CallingResultsEnum CAccountsManager::AcceptOrder(qint32 OrderID)
{
    const QString key = CMOrders::keyOf(OrderID);
    const auto order = m_mOrders->Item(key);
    if (!order)
        return TimerExpiredResult;
    const auto account = RequoteAccount(OrderID);
    if (account)
        m_dataClient->ClientServer->ClientAcceptOrder(account->ClientID(), account->AccountID(), OrderID,
                                                      order->NewPrice(), m_dataClient->LoginUser());
    m_mOrders->Remove(key);
    return account ? SuccessResult : InvalidAccountResult;
}

// Rejecting follows the same steps as accepting, without a price.
CallingResultsEnum CAccountsManager::RejectOrder(qint32 OrderID)
{
    const QString key = CMOrders::keyOf(OrderID);
    if (!m_mOrders->Item(key))
        return TimerExpiredResult;
    const auto account = RequoteAccount(OrderID);
    if (account)
        m_dataClient->ClientServer->ClientRejectOrder(account->ClientID(), account->AccountID(), OrderID);
    m_mOrders->Remove(key);
    return account ? SuccessResult : InvalidAccountResult;
}

// The server's answers to accept, reject and expiry are received and dropped; the requote was
// already removed when the request was sent.
void CAccountsManager::AcceptOrderResultRecieved(qint32, qint32, double, const QString &, kestro::OperationTypeEnum,
                                                 double, qint32, const QString &, qint32, qint32, qint32)
{
}

void CAccountsManager::RejectOrderResultRecieved(qint32) {}

void CAccountsManager::TimerExpiredResultRecieved(qint32) {}

} // namespace orbiton
