/*
 * Builds the account-history list as a ListViewWindow whose list is named lvwHistory, with
 * thirteen captions running from Ticket to PL / Description, then names the window and sets its
 * column widths.
 */
#include "terminal/panes/frm_history.h"

namespace marvane {

frmHistory::frmHistory(Terminal &terminal, QWidget *parent)
    : ListViewWindow(terminal, QStringLiteral("lvwHistory"),
                     {QStringLiteral("Ticket"), QStringLiteral("Type"), QStringLiteral("Time"), QStringLiteral("Symbol"),
                      QStringLiteral("Amount"), QStringLiteral("B/S"), QStringLiteral("Open Time"),
                      QStringLiteral("Open / SL"), QStringLiteral("Close / TP"), QStringLiteral("DP/WD/AJ"),
                      QStringLiteral("Com"), QStringLiteral("Int"), QStringLiteral("PL / Description")},
                     parent)
{
    setObjectName(QStringLiteral("frmHistory"));
    // One width per caption, in the same order: thirteen values for the thirteen columns.
    setColumnWidthsPer(QStringLiteral("8,3,12,12,6,5,12,6,6,8,5,4,10"));
}

} // namespace marvane
