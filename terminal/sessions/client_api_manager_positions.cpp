// The session's handlers of its open positions and pending orders: the Trade, Net Trade,
// Pending Order and close-positions panes.

#include "terminal/app/terminal.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/trading_news.h"

namespace marvane {

void CClientAPIManager::NewOpenPosition(const COOpenPosition &pos)
{
    m_terminal.news().positionOpened(pos, m_lAccount);
}

void CClientAPIManager::UpdateOpenPosition(const COOpenPosition &pos)
{
    m_terminal.news().positionUpdated(pos, m_lAccount);
}

void CClientAPIManager::DeleteOpenPosition(const COOpenPosition &pos)
{
    m_terminal.news().positionDeleted(pos, m_lAccount);
}

void CClientAPIManager::OpenPositionsLoaded()
{
    std::vector<COOpenPosition> book;
    book.reserve(size_t(std::max(0, m_api->OpenPositionsCount())));
    for (qint32 i = 1; i <= m_api->OpenPositionsCount(); ++i) {
        if (auto pos = m_api->OpenPositionByIndex(i))
            book.push_back(std::move(*pos));
    }
    m_terminal.news().accountBookLoaded(m_lAccount, book);
}

void CClientAPIManager::NewPendingOrder(const COOrder &Order)
{
    m_terminal.news().pendingOrderAdded(Order, m_lAccount);
}

void CClientAPIManager::DeletePendingOrder(const COOrder &Order)
{
    m_terminal.news().pendingOrderGone(Order.OrderID());
}

void CClientAPIManager::PendingOrdersLoaded()
{
    // The book replaces the account's rows: an order gone while the session was away goes.
    QList<orbiton::COOrder> orders;
    for (qint32 i = 1; i <= m_api->OrdersCount(); ++i) {
        if (auto order = m_api->OrderByIndex(i))
            orders << std::move(*order);
    }
    m_terminal.news().pendingOrdersLoaded(orders, m_lAccount);
    // The last answer of the load: until it is in, a drop for the reason of the last one (a
    // fault in a later answer of the load) is not journalled again.
    if (m_ordersAnswersDue > 0 && --m_ordersAnswersDue == 0)
        m_dropLine.clear();
}

void CClientAPIManager::PosFloatingPLChanged(const COOpenPosition &pos)
{
    m_terminal.news().positionProfitChanged(m_lAccount, pos);
}

} // namespace marvane
