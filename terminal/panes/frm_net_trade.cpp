#include "terminal/panes/frm_net_trade.h"

#include "terminal/shell/terminal.h"

#include <QStackedLayout>

namespace marvane {

const QStringList frmNetTrade::ListCaptions = {"Symbol",         "Account",       "Amount", "NH",       "Buy/Sell",
                                               "Avg Open Price", "Current Price", "Comm",   "Interest", "Profit/Loss"};

frmNetTrade::frmNetTrade(Terminal &terminal, QWidget *parent)
    : QWidget(parent), lblNetPosBack(this), lvwNetPos(terminal.refresh()), m_terminal(terminal), lvwNetPosView(this)
{
    setObjectName(QStringLiteral("frmNetTrade"));
    lvwNetPos.setHeaders(ListCaptions);
    lvwNetPosView.setReportModel(&lvwNetPos);
    auto *layout = new QStackedLayout(this);
    layout->setStackingMode(QStackedLayout::StackAll);
    layout->addWidget(&lvwNetPosView);
    layout->addWidget(&lblNetPosBack);
}

frmNetTrade::~frmNetTrade() = default;

CNetPos::CNetPos(Terminal &terminal) : PaneSwitch(terminal) {}

// Filled in by later work.
double CNetPos::caluclate_profit(const QString &, const QString &) const { return 0; }

} // namespace marvane
