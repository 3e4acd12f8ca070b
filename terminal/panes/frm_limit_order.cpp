#include "terminal/panes/frm_limit_order.h"

#include "terminal/panes/distribution_types.h"
#include "terminal/shell/label_button.h"
#include "terminal/shell/frm_mdi_new.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/terminal.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace marvane {

const QStringList frmlimitorder::ListCaptions = {"Account", "Amount", "Result"};
const QStringList frmlimitorder::OrderTypes = {"Buy Limit", "Sell Limit", "Buy Stop", "Sell Stop"};
const QString frmlimitorder::SltpMode = QStringLiteral("SLTP ");

frmlimitorder::frmlimitorder(Terminal &terminal, QWidget *parent)
    : QWidget(parent)
    , lblType(QStringLiteral("Type"), this)
    , cblimiordertype(this)
    , lblSymbol(QStringLiteral("Symbol"), this)
    , cblimitordersymbols(this)
    , lblAmount(QStringLiteral("Amount"), this)
    , txtlimitorderammount(this)
    , lblAtPrice(QStringLiteral("At price"), this)
    , txtatprice(this)
    , lblcondition(this)
    , lblpricecondition(this)
    , lblSl(QStringLiteral("S/L"), this)
    , txtsl(this)
    , lblslcondition(this)
    , lblslchanged(this)
    , lblTp(QStringLiteral("T/P"), this)
    , txttp(this)
    , lbltpcondition(this)
    , lbltpchanged(this)
    , lblDistribute(QStringLiteral("Distribute"), this)
    , CBlimitorderdis(this)
    , cmdlimiorderdis(QStringLiteral("Distribute"), this)
    , cmdsubmitlimiorder(QStringLiteral("Submit"), this)
    , cmdcancel(QStringLiteral("Cancel"), this)
    , chkAllClients(this)
    , lvwConClients(terminal.refresh())
    , m_terminal(terminal)
    , m_lblCheck(new LabelButton(QStringLiteral("Check All"), this))
    , lvwConClientsView(this)
{
    setObjectName(QStringLiteral("frmlimitorder"));
    cblimiordertype.addItems(OrderTypes);
    CBlimitorderdis.addItems(distributionTypes());
    lvwConClients.setHeaders(ListCaptions);
    lvwConClients.setCheckBoxes(true);
    lvwConClientsView.setReportModel(&lvwConClients);
    cmdsubmitlimiorder.setEnabled(false);
    cmdcancel.hide();

    auto *grid = new QGridLayout(this);
    const auto row = [grid](int r, QWidget &caption, QWidget &field, QWidget *relation = nullptr,
                            QWidget *hint = nullptr) {
        grid->addWidget(&caption, r, 0);
        grid->addWidget(&field, r, 1);
        if (relation)
            grid->addWidget(relation, r, 2);
        if (hint)
            grid->addWidget(hint, r, 3);
    };
    row(0, lblType, cblimiordertype);
    row(1, lblSymbol, cblimitordersymbols);
    row(2, lblAmount, txtlimitorderammount);
    row(3, lblAtPrice, txtatprice, &lblcondition, &lblpricecondition);
    row(4, lblSl, txtsl, &lblslcondition, &lblslchanged);
    row(5, lblTp, txttp, &lbltpcondition, &lbltpchanged);
    row(6, lblDistribute, CBlimitorderdis);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(&cmdlimiorderdis);
    buttons->addWidget(&cmdsubmitlimiorder);
    buttons->addWidget(&cmdcancel);
    grid->addLayout(buttons, 7, 0, 1, 4);
    auto *check = new QHBoxLayout;
    check->addWidget(&chkAllClients);
    check->addWidget(m_lblCheck, 1);
    grid->addLayout(check, 8, 0, 1, 4);
    grid->addWidget(&lvwConClientsView, 9, 0, 1, 4);
    grid->setRowStretch(9, 1);

    connect(&cmdcancel, &QPushButton::clicked, this, &frmlimitorder::cmdcancel_Click);
    connect(&cmdlimiorderdis, &QPushButton::clicked, this, &frmlimitorder::cmdlimiorderdis_Click);
    connect(&cmdsubmitlimiorder, &QPushButton::clicked, this, &frmlimitorder::cmdsubmitlimiorder_Click);
}

frmlimitorder::~frmlimitorder() = default;

void frmlimitorder::setDisplayed(bool value)
{
    m_displayed = value;
    m_terminal.mainWindow().shell().ApplyDisplayed(shellid::EntryOrderPane, value);
}

// Members whose behaviour later work fills in: they do nothing yet.
void frmlimitorder::Add(qint32, qint32, const QString &, double) {}
void frmlimitorder::Remove(qint32) {}
void frmlimitorder::addNote(const QString &, qint32) {}
void frmlimitorder::updateAmount(qint32, double, const QString &) {}
void frmlimitorder::clearresult() {}
void frmlimitorder::uncheckall() {}
void frmlimitorder::limitorderpricechange() {}
void frmlimitorder::cmdcancel_Click() {}
void frmlimitorder::clearFrmlimit() {}
void frmlimitorder::EdirMode() {}
void frmlimitorder::ManageSuccSLTPResult() {}
void frmlimitorder::Distribute() {}
void frmlimitorder::cmdlimiorderdis_Click() {}
void frmlimitorder::cmdsubmitlimiorder_Click() {}

} // namespace marvane
