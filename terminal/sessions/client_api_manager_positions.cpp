// The session's handlers of its open positions and pending orders: the Trade, Net Trade,
// Pending Order and close-positions panes.

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/trading_news.h"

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
