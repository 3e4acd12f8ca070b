#include "terminal/panes/frm_pending.h"

#include "terminal/shell/frm_mdi_new.h"
#include "terminal/shell/terminal.h"

#include <QVBoxLayout>

namespace marvane {

const QStringList frmPending::ListCaptions = {"Order",  "Account", "Type", "Amount",   "Symbol",
                                              "Price",  "S/L",     "T/P",  "Date/Time"};

frmPending::frmPending(Terminal &terminal, QWidget *parent)
    : QWidget(parent), lvwPending(terminal.refresh()), m_terminal(terminal), lvwPendingView(this)
{
    setObjectName(QStringLiteral("frmPending"));
    lvwPending.setHeaders(ListCaptions);
    lvwPendingView.setReportModel(&lvwPending);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&lvwPendingView);
    // A double click on an order edits it, as the Edit Order command does.
    connect(&lvwPendingView, &ReportView::mouseDoubleClicked, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &point) {
                if (lvwPendingView.positionAt(point) != 0)
                    m_terminal.mainWindow().mnueditor_click();
            });
}

frmPending::~frmPending() = default;

// Members whose behaviour later work fills in: they do nothing yet.
void frmPending::AddOrder(const orbiton::COOrder &, qint32) {}
void frmPending::Add(qint32, qint32, const QString &, kestro::OperationTypeEnum, double, const orbiton::COSymbol &,
                     double, double, double, const QString &, qint32)
{
}
void frmPending::Remove(qint32) {}
void frmPending::Removeorder(qint32) {}
void frmPending::removeClientinfo(qint32) {}
void frmPending::Updateaccount() {}
void frmPending::UpdateSlTp() {}


} // namespace marvane
