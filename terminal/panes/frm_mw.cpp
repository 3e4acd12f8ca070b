#include "terminal/panes/frm_mw.h"

#include "terminal/shell/terminal.h"

#include <QVBoxLayout>

namespace marvane {

const QStringList frmMW::ListCaptions = {"Symbol", "Bid", "Ask", "High", "Low", "Time"};

frmMW::frmMW(Terminal &terminal, QWidget *parent)
    : QWidget(parent), lvmw(terminal.refresh()), m_terminal(terminal), lvmwView(this)
{
    setObjectName(QStringLiteral("frmMW"));
    lvmw.setHeaders(ListCaptions);
    lvmwView.setReportModel(&lvmw);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&lvmwView);
}

frmMW::~frmMW() = default;

void frmMW::setDisplayed(bool value) { m_displayed = value; }

// Filled in by later work.
void frmMW::lvmw_DblClick() {}

} // namespace marvane
