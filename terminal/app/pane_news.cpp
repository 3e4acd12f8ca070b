#include "terminal/app/pane_news.h"

#include "terminal/app/terminal.h"

#include "terminal/panes/frm_close_pos.h"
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

} // namespace marvane
