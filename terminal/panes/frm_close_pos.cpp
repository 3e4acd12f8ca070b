#include "terminal/panes/frm_close_pos.h"

#include "terminal/shell/label_button.h"
#include "terminal/shell/frm_mdi_new.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/terminal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace marvane {

const QStringList frmClosePos::GridCaptions = {"Account", "Status", "Amount", "Action"};

frmClosePos::frmClosePos(Terminal &terminal, QWidget *parent)
    : QWidget(parent)
    , Label2(QStringLiteral("Symbol"), this)
    , CloseSymbols(this)
    , chkAllClients(this)
    , MSH(0, 4)
    , m_terminal(terminal)
    , m_lblCheck(new LabelButton(QStringLiteral("Close All Selected"), this))
    , MSHView(this)
{
    setObjectName(QStringLiteral("frmClosePos"));
    MSH.setHorizontalHeaderLabels(GridCaptions);
    MSHView.setModel(&MSH);
    MSHView.verticalHeader()->hide();
    MSHView.setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *symbol = new QHBoxLayout;
    symbol->addWidget(&Label2);
    symbol->addWidget(&CloseSymbols, 1);
    layout->addLayout(symbol);
    auto *check = new QHBoxLayout;
    check->addWidget(&chkAllClients);
    check->addWidget(m_lblCheck, 1);
    layout->addLayout(check);
    layout->addWidget(&MSHView, 1);
}

frmClosePos::~frmClosePos() = default;

void frmClosePos::setDisplayed(bool value)
{
    m_displayed = value;
    m_terminal.mainWindow().shell().ApplyDisplayed(shellid::ClosePositionPane, value);
}

// Members whose behaviour later work fills in: they do nothing yet.
void frmClosePos::CloseSymbols_Click() {}
void frmClosePos::Remove() {}
void frmClosePos::Add(qint32) {}
void frmClosePos::searchpos(qint32, const QString &) {}
void frmClosePos::RefreshPrice(double, double) {}
void frmClosePos::closepos() {}
void frmClosePos::close_single() {}

} // namespace marvane
