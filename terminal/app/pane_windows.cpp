/*
 * Maps a shell pane id to the window the Terminal holds for that pane, so code that knows only the
 * id can reach its widget.
 */
#include "terminal/app/pane_windows.h"

#include "terminal/app/terminal.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/shell_ids.h"

namespace marvane {

QWidget *paneWindow(Terminal &terminal, int paneId)
{
    using namespace shellid;
    switch (paneId) {
    case MarketWatchPane:
        return &terminal.frmMW();
    case EntryOrderPane:
        return &terminal.frmlimitorder();
    case NewPositionPane:
        return &terminal.frmorder();
    case AccountsPane:
        // The accounts pane is the frmMain window itself.
        return &terminal.frmMain();
    case TradePane:
        return &terminal.frmTrade();
    case NetTradePane:
        return &terminal.frmNetTrade();
    case JournalPane:
        return &terminal.frmJournal();
    case PendingPane:
        return &terminal.frmPending();
    case ClosePositionPane:
        return &terminal.frmClosePos();
    // Any id outside the switch gives nullptr, which callers must check before use.
    default:
        return nullptr;
    }
}

} // namespace marvane
