// The session's handlers of its open positions and pending orders: the Trade, Net Trade,
// Pending Order and close-positions panes.

#include "terminal/app/terminal.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/trading_news.h"

namespace marvane {

void CClientAPIManager::NewOpenPosition(const COOpenPosition &pos)
{
    m_terminal.frmTrade().AddPosition(pos, m_lAccount);
    m_terminal.frmClosePos().RebuildLater();
}

void CClientAPIManager::UpdateOpenPosition(const COOpenPosition &pos)
{
    frmTrade &trade = m_terminal.frmTrade();
    trade.RemovePosition(pos.Ticket(), m_lAccount);
    trade.AddPosition(pos, m_lAccount);
}

void CClientAPIManager::DeleteOpenPosition(const COOpenPosition &pos)
{
    m_terminal.frmTrade().RemovePosition(pos.Ticket(), m_lAccount);
    frmClosePos &closePane = m_terminal.frmClosePos();
    closePane.Remove();
    closePane.CloseSymbols.setEnabled(true);
}

void CClientAPIManager::OpenPositionsLoaded()
{
    std::vector<COOpenPosition> book;
    book.reserve(size_t(std::max(0, m_api->OpenPositionsCount())));
    for (qint32 i = 1; i <= m_api->OpenPositionsCount(); ++i) {
        if (auto pos = m_api->OpenPositionByIndex(i))
            book.push_back(std::move(*pos));
    }
    m_terminal.news().OpenPositionsLoaded(m_lAccount, book);
}

void CClientAPIManager::NewPendingOrder(const COOrder &Order)
{
    m_terminal.frmPending().AddOrder(Order, m_lAccount);
}

void CClientAPIManager::DeletePendingOrder(const COOrder &Order)
{
    m_terminal.frmPending().Removeorder(Order.OrderID());
}

void CClientAPIManager::PendingOrdersLoaded()
{
    frmPending &pending = m_terminal.frmPending();
    {
        const ReportModel::BulkLoad load(pending.lvwPending);
        // The book replaces the account's rows: an order gone while the session was away goes.
        pending.removeClientinfo(m_lAccount);
        for (qint32 i = 1; i <= m_api->OrdersCount(); ++i) {
            if (const auto order = m_api->OrderByIndex(i))
                pending.AddOrder(*order, m_lAccount);
        }
    }
    pending.Updateaccount();
}

void CClientAPIManager::PosFloatingPLChanged(const COOpenPosition &pos)
{
    m_terminal.news().positionProfitChanged(m_lAccount, pos);
}

} // namespace marvane
