// The session's handlers of its open positions and pending orders: the Trade, Net Trade,
// Pending Order and close-positions panes.

#include "terminal/app/terminal.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/shell/row_keys.h"

#include <QSet>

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
    // The books of all the accounts that load in this batch arrive as one load of each list.
    frmTrade &trade = m_terminal.frmTrade();
    trade.LoadUntilBatchEnd();
    QSet<qint32> loaded;
    for (qint32 i = 1; i <= m_api->OpenPositionsCount(); ++i) {
        if (const auto pos = m_api->OpenPositionByIndex(i)) {
            trade.AddPosition(*pos, m_lAccount);
            loaded.insert(pos->Ticket());
        }
    }
    // The book replaces the account's rows: a position gone while the session was away goes.
    const ReportModel &rows = trade.lvwOpenPos;
    QList<qint32> gone;
    for (int row = 1; row <= rows.count(); ++row) {
        const auto ticket = rows.handle(row);
        if (ticket && rows.number(row, frmTrade::AccountColumn) == m_lAccount && !loaded.contains(qint32(*ticket)))
            gone << qint32(*ticket);
    }
    for (const qint32 ticket : gone) {
        trade.RemovePosition(ticket, m_lAccount);
        // A row whose symbol no session knows any more keeps no figures in the net list.
        if (const int row = trade.lvwOpenPos.handlePosition(ticket))
            trade.lvwOpenPos.remove(row);
    }
    // Once for the batch: a login of many accounts loads one book per account.
    m_terminal.frmClosePos().RebuildLater();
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
