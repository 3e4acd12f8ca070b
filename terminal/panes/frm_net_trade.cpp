/*
 * Hosts the Net Trade list. Comm, Interest and Profit/Loss are right-aligned, and the view and the
 * background label fill the same area through a stacked layout that shows both. Column shares are
 * applied on each resize.
 */
#include "terminal/panes/frm_net_trade.h"

#include "terminal/app/terminal.h"
#include "terminal/shell/column_widths.h"
#include "terminal/shell/shell_ids.h"

#include <QResizeEvent>
#include <QStackedLayout>

namespace marvane {

const QStringList frmNetTrade::ListCaptions = {"Symbol",         "Account",       "Amount", "NH",       "Buy/Sell",
                                               "Avg Open Price", "Current Price", "Comm",   "Interest", "Profit/Loss"};

frmNetTrade::frmNetTrade(Terminal &terminal, QWidget *parent)
    : QWidget(parent), lblNetPosBack(this), lvwNetPos(terminal.refresh()), m_terminal(terminal), lvwNetPosView(this)
{
    setObjectName(QStringLiteral("frmNetTrade"));
    lvwNetPos.setHeaders(ListCaptions);
    for (int column : {CommColumn, InterestColumn, ProfitColumn})
        lvwNetPos.setColumnAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    lvwNetPosView.setReportModel(&lvwNetPos);
    auto *layout = new QStackedLayout(this);
    // StackAll keeps every widget visible; the view, added first, is the current widget and is
    // raised above the label.
    layout->setStackingMode(QStackedLayout::StackAll);
    layout->addWidget(&lvwNetPosView);
    layout->addWidget(&lblNetPosBack);
}

frmNetTrade::~frmNetTrade() = default;

void frmNetTrade::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The wide Profit/Loss share gives way when the captions widen the narrow columns past
    // theirs, so that its right-aligned figures end inside the pane.
    ApplyColumnWidths(lvwNetPosView, m_columnWidths, ProfitColumn);
}

} // namespace marvane
