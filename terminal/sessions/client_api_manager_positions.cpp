// The session's handlers of its open positions and pending orders: the Trade, Net Trade,
// Pending Order and close-positions panes.

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/shell/row_keys.h"

#include <QSet>

#include <optional>

namespace marvane {

namespace {

enum TradeColumn { TradeCurrentPrice = 7, TradePL = 12 };
enum NetColumn { NetCurrentPrice = 6, NetPL = 9 };

const QColor Rose(0, 160, 0);
const QColor Fell(255, 0, 0);

// The current-price cell: red when the price fell, green otherwise, comparing the prices as
// their texts show them.
void writeCurrentPrice(ReportModel &rows, int row, int column, double price, NumberShape shape)
{
    const bool fell = rows.number(row, column).value_or(0) > shape.shown(price);
    rows.setNumber(row, column, price, shape);
    rows.setTextColor(row, column, fell ? Fell : Rose);
}

} // namespace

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
}

void CClientAPIManager::PosFloatingPLChanged(const COOpenPosition &pos)
{
    // Each step needs the row before it; a missing row ends the handler with what was written.
    ReportModel &trade = m_terminal.frmTrade().lvwOpenPos;
    const int tradeRow = trade.handlePosition(pos.Ticket());
    if (tradeRow == 0)
        return;
    const double price = pos.ClosePrice();
    const NumberShape priceShape = NumberShape::price(pos.PipLoc());
    writeCurrentPrice(trade, tradeRow, TradeCurrentPrice, price, priceShape);
    const double oldPL = trade.number(tradeRow, TradePL).value_or(0);
    const double newPL = pos.FloatingProfitLoss();
    trade.setNumber(tradeRow, TradePL, newPL, NumberShape::money());

    // Net rows are found through the net positions' index only: a joined key text can name
    // two rows.
    CNetPos &netPos = m_terminal.NetPos();
    ReportModel &net = m_terminal.frmNetTrade().lvwNetPos;
    const qint32 side = qint32(pos.BuySell());
    const int accountRow = netPos.NetPositionListItem(pos.SymbolID(), side, m_lAccount);
    if (accountRow == 0)
        return;
    writeCurrentPrice(net, accountRow, NetCurrentPrice, price, priceShape);
    netPos.AddAccountProfit(accountRow, oldPL, newPL);

    const int totalRow = netPos.NetPositionListItem(pos.SymbolID(), side, CNetPos::TotalRow);
    if (totalRow == 0)
        return;
    if (net.number(totalRow, NetCurrentPrice) != priceShape.shown(price))
        writeCurrentPrice(net, totalRow, NetCurrentPrice, price, priceShape);
    netPos.TotalProfitStale(pos.SymbolID(), side, pos.SymbolName());
}

} // namespace marvane
