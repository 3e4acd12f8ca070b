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

#include <QSet>

#include <optional>

namespace marvane {

namespace {

enum TradeColumn { TradeCurrentPrice = 7, TradePL = 12 };
enum NetColumn { NetCurrentPrice = 6, NetPL = 9 };

const QColor Rose(0, 160, 0);
const QColor Fell(255, 0, 0);

// The current-price cell: red when the price fell, green otherwise. The prices are compared as
// numbers (as texts, 9.5 would count as greater than 10.1).
void writeCurrentPrice(ReportModel &rows, int row, int column, const QString &price)
{
    const bool fell = platform::leadingNumber(rows.text(row, column)) > platform::leadingNumber(price);
    rows.setText(row, column, price);
    rows.setTextColor(row, column, fell ? Fell : Rose);
}

} // namespace

void CClientAPIManager::CLAPICLASS_NewOpenPosition(const COOpenPosition &pos)
{
    m_terminal.frmTrade().AddPosition(pos, m_lAccount);
    m_terminal.frmClosePos().RebuildLater();
}

void CClientAPIManager::CLAPICLASS_UpdateOpenPosition(const COOpenPosition &pos)
{
    frmTrade &trade = m_terminal.frmTrade();
    trade.RemovePosition(pos.Ticket(), m_lAccount);
    trade.AddPosition(pos, m_lAccount);
}

void CClientAPIManager::CLAPICLASS_DeleteOpenPosition(const COOpenPosition &pos)
{
    m_terminal.frmTrade().RemovePosition(pos.Ticket(), m_lAccount);
    frmClosePos &closePane = m_terminal.frmClosePos();
    closePane.Remove();
    closePane.CloseSymbols.setEnabled(true);
}

void CClientAPIManager::CLAPICLASS_OpenPositionsLoaded()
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
        const qint32 ticket = platform::roundToInt32(platform::leadingNumber(rows.text(row)));
        if (platform::leadingNumber(rows.text(row, frmTrade::AccountColumn)) == m_lAccount && !loaded.contains(ticket))
            gone << ticket;
    }
    for (const qint32 ticket : gone) {
        trade.RemovePosition(ticket, m_lAccount);
        // A row whose symbol no session knows any more keeps no figures in the net list.
        trade.lvwOpenPos.remove(rowkeys::openPosition(ticket));
    }
    // Once for the batch: a login of many accounts loads one book per account.
    m_terminal.frmClosePos().RebuildLater();
}

void CClientAPIManager::CLAPICLASS_NewPendingOrder(const COOrder &Order)
{
    m_terminal.frmPending().AddOrder(Order, m_lAccount);
}

void CClientAPIManager::CLAPICLASS_DeletePendingOrder(const COOrder &Order)
{
    m_terminal.frmPending().Removeorder(Order.OrderID());
}

void CClientAPIManager::CLAPICLASS_PendingOrdersLoaded()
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

void CClientAPIManager::CLAPICLASS_PosFloatingPLChanged(const COOpenPosition &pos)
{
    // Each step needs the row before it; a missing row ends the handler with what was written.
    ReportModel &trade = m_terminal.frmTrade().lvwOpenPos;
    const int tradeRow = trade.position(rowkeys::openPosition(pos.Ticket()));
    if (tradeRow == 0)
        return;
    const QString price = pos.FormatPrice(pos.ClosePrice());
    writeCurrentPrice(trade, tradeRow, TradeCurrentPrice, price);
    const double oldPL = m_oStringValues.StringToNumber2(trade.text(tradeRow, TradePL), QStringLiteral("."),
                                                         QStringLiteral(","));
    const double newPL = pos.FloatingProfitLoss();
    trade.setText(tradeRow, TradePL, m_oStringValues.ToCurrencyVal(newPL, true));

    // Net rows are found through the net positions' index only: a joined key text can name
    // two rows.
    CNetPos &netPos = m_terminal.NetPos();
    ReportModel &net = m_terminal.frmNetTrade().lvwNetPos;
    const qint32 side = qint32(pos.BuySell());
    const int accountRow = netPos.NetPositionListItem(pos.SymbolID(), side, m_lAccount);
    if (accountRow == 0)
        return;
    writeCurrentPrice(net, accountRow, NetCurrentPrice, price);
    const double previous =
        m_oStringValues.StringToNumber2(net.text(accountRow, NetPL), QStringLiteral("."), QStringLiteral(","));
    net.setText(accountRow, NetPL, platform::numberText(previous - oldPL + newPL));

    const int totalRow = netPos.NetPositionListItem(pos.SymbolID(), side, CNetPos::TotalRow);
    if (totalRow == 0)
        return;
    if (net.text(totalRow, NetCurrentPrice) != price)
        writeCurrentPrice(net, totalRow, NetCurrentPrice, price);
    netPos.TotalProfitStale(pos.SymbolID(), side, pos.SymbolName());
}

} // namespace marvane
