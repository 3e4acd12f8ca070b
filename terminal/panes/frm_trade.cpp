#include "terminal/panes/frm_trade.h"

#include "terminal/shell/label_button.h"
#include "terminal/shell/terminal.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace marvane {

const QStringList frmTrade::ListCaptions = {"Ticket", "Account",    "Date/Time",     "Type", "Amount",
                                            "Symbol", "Open Price", "Current Price", "S/L",  "T/P",
                                            "Comm",   "Interest",   "P/L"};

frmTrade::frmTrade(Terminal &terminal, QWidget *parent)
    : QWidget(parent)
    , bacSummariesBack(this)
    , lbmSummaries(&bacSummariesBack)
    , chkAll(this)
    , lvwOpenPos(terminal.refresh())
    , m_terminal(terminal)
    , m_lbbClose(new LabelButton(QStringLiteral("Close Selected Positions"), this))
    , lvwOpenPosView(this)
{
    setObjectName(QStringLiteral("frmTrade"));
    bacSummariesBack.setFont(QFont(QStringLiteral("Courier New")));
    (new QHBoxLayout(&bacSummariesBack))->addWidget(&lbmSummaries);
    lvwOpenPos.setHeaders(ListCaptions);
    lvwOpenPos.setCheckBoxes(true);
    lvwOpenPosView.setReportModel(&lvwOpenPos);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&bacSummariesBack);
    auto *close = new QHBoxLayout;
    close->addWidget(&chkAll);
    close->addWidget(m_lbbClose, 1);
    layout->addLayout(close);
    layout->addWidget(&lvwOpenPosView, 1);
}

frmTrade::~frmTrade() = default;

// Members whose behaviour later work fills in: they do nothing yet.
void frmTrade::AddPosition(const orbiton::COOpenPosition &, qint32) {}
void frmTrade::RemovePosition(qint32, qint32) {}
void frmTrade::RemovePending(qint32) {}
void frmTrade::closeAllse() {}
void frmTrade::Form_Resize() {}


} // namespace marvane
