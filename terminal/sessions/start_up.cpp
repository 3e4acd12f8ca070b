#include "terminal/sessions/start_up.h"

#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/status_text.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/terminal.h"

namespace marvane {

void ResetTradingViews(Terminal &terminal)
{
    TerminalState &state = terminal.state();
    state.TotalBalance = state.TotalFltPL = state.TotalCredit = state.TotalEquity = 0;
    state.TotalMarginReq = state.TotalMarginLevel = state.TotalFreeMargin = 0;
    terminal.frmTrade().lbmSummaries.setText(QString());
    terminal.frmPending().lvwPending.clear();
    terminal.frmTrade().lvwOpenPos.clear();
    terminal.frmNetTrade().lvwNetPos.clear();
    QStandardItemModel &grid = terminal.frmClosePos().MSH;
    grid.clear();
    grid.setColumnCount(4);
    grid.setHorizontalHeaderLabels(frmClosePos::GridCaptions);
    frmlimitorder &entry = terminal.frmlimitorder();
    entry.lvwConClients.clear();
    entry.cmdcancel_Click();
    SetStatusText(terminal, shellid::ConnectionStatus, QStringLiteral("Disconnected"));
}

void ClearOrderEntryForms(Terminal &terminal)
{
    terminal.frmMW().lvmw.clear();
    frmorder &market = terminal.frmorder();
    market.cbsymbols.clear();
    market.txtammount.clear();
    frmlimitorder &entry = terminal.frmlimitorder();
    entry.cblimitordersymbols.clear();
    for (QLineEdit *box : {&entry.txtlimitorderammount, &entry.txtatprice, &entry.txtsl, &entry.txttp})
        box->clear();
    for (QLabel *label : {&entry.lblcondition, &entry.lblpricecondition, &entry.lblslchanged, &entry.lblslcondition,
                          &entry.lbltpchanged, &entry.lbltpcondition})
        label->clear();
    terminal.frmClosePos().CloseSymbols.clear();
}

} // namespace marvane
