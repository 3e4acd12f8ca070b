#include "terminal/sessions/frm_price_changed.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace marvane {

frmPriceChanged::frmPriceChanged(Terminal &terminal, QWidget *parent)
    : QWidget(parent)
    , framOriginal(QStringLiteral("Original Order"), this)
    , lblOrder(QStringLiteral("Order"), &framOriginal)
    , framNew(QStringLiteral("New Price"), this)
    , lblNewPrice(&framNew)
    , cmdAccept(QStringLiteral("Accept"), this)
    , cmdReject(QStringLiteral("Reject"), this)
    , m_terminal(terminal)
{
    setObjectName(QStringLiteral("frmPriceChanged"));
    setWindowTitle(QStringLiteral("Re-quoting screen"));
    setWindowFlag(Qt::Window);
    (new QVBoxLayout(&framOriginal))->addWidget(&lblOrder);
    (new QVBoxLayout(&framNew))->addWidget(&lblNewPrice);
    auto *grid = new QGridLayout(this);
    grid->addWidget(&framOriginal, 0, 0, 1, 2);
    grid->addWidget(&framNew, 1, 0, 1, 2);
    grid->addWidget(&cmdAccept, 2, 0);
    grid->addWidget(&cmdReject, 2, 1);
    connect(&cmdAccept, &QPushButton::clicked, this, &frmPriceChanged::cmdAccept_Click);
    connect(&cmdReject, &QPushButton::clicked, this, &frmPriceChanged::cmdReject_Click);
}

frmPriceChanged::~frmPriceChanged() = default;

// Members whose behaviour later work fills in: they do nothing yet.
void frmPriceChanged::SetData(CClientAPIManager &, qint32, qint32, kestro::OperationTypeEnum, double,
                              const orbiton::COSymbol &, double, double, qint32, qint16, qint16)
{
}
void frmPriceChanged::cmdAccept_Click() {}
void frmPriceChanged::cmdReject_Click() {}

} // namespace marvane
