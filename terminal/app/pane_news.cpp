#include "terminal/app/pane_news.h"

#include "terminal/app/terminal.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"

namespace marvane {

// --- an account's rows as a whole: its book reloaded, its logout

void PaneNews::OpenPositionsLoaded(qint32 account, const std::vector<orbiton::COOpenPosition> &book)
{
    m_terminal.frmTrade().ReloadPositions(account, book);
    // Once for the batch: a login of many accounts loads one book per account.
    m_terminal.frmClosePos().RebuildLater();
}

void PaneNews::PositionsOfAccountGone(qint32 account)
{
    m_terminal.frmTrade().RemoveAccount(account);
}

void PaneNews::OrdersOfAccountGone(qint32 account)
{
    m_terminal.frmPending().removeClientinfo(account);
}

// --- prices and figures

void PaneNews::pricesMoved()
{
    m_terminal.frmlimitorder().limitorderpricechange();
}

void PaneNews::symbolPriceChanged(const orbiton::COSymbol &symbol, const QString &quoteTime)
{
    // A symbol the market watch does not list is not shown anywhere yet.
    if (m_terminal.frmMW().PriceChanged(symbol, quoteTime))
        m_terminal.frmClosePos().SymbolPriceChanged(symbol);
}

void PaneNews::symbolHighLowChanged(const orbiton::COSymbol &symbol)
{
    m_terminal.frmMW().HighLowChanged(symbol);
}

void PaneNews::positionProfitChanged(qint32 account, const orbiton::COOpenPosition &position)
{
    // The net rows move by the difference the Trade row saw.
    const double newPL = position.FloatingProfitLoss();
    if (const auto oldPL = m_terminal.frmTrade().PositionProfitChanged(position, newPL))
        m_terminal.NetPos().PositionProfitChanged(account, position, *oldPL, newPL);
}

} // namespace marvane
