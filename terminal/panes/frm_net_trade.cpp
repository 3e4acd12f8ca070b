#include "terminal/panes/frm_net_trade.h"

#include "terminal/shell/column_widths.h"
#include "terminal/panes/row_keys.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/terminal.h"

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
    layout->setStackingMode(QStackedLayout::StackAll);
    layout->addWidget(&lvwNetPosView);
    layout->addWidget(&lblNetPosBack);
}

frmNetTrade::~frmNetTrade() = default;

void frmNetTrade::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ApplyColumnWidths(lvwNetPosView, m_columnWidths);
}

// The net positions' index first; a row it does not hold is looked up by its key, and the account
// row is taken only when its Account cell names the account (two rows can share a joined key).
int frmNetTrade::accountRow(qint32 symbolId, qint32 side, qint32 account) const
{
    if (const int row = m_terminal.NetPos().NetPositionListItem(symbolId, side, account))
        return row;
    const int row = lvwNetPos.position(rowkeys::netAccount(symbolId, side, account));
    return row != 0 && lvwNetPos.text(row, AccountColumn) == QString::number(account) ? row : 0;
}

int frmNetTrade::totalRow(qint32 symbolId, qint32 side) const
{
    if (const int row = m_terminal.NetPos().NetPositionListItem(symbolId, side, CNetPos::TotalRow))
        return row;
    return lvwNetPos.position(rowkeys::netTotal(symbolId, side));
}

} // namespace marvane
