#pragma once
// The Pending Order pane: one row per pending order ("P" & order number); a stop-loss/
// take-profit row's tag is the ticket of its position. CPendingOrds is the pane's switch.

#include "client_api/facade/o_order.h"
#include "client_api/facade/o_symbol.h"
#include "terminal/shell/report_model.h"
#include "terminal/shell/pane_switch.h"
#include "terminal/shell/report_view.h"

#include <QWidget>

namespace marvane {

class Terminal;

class frmPending : public QWidget
{
    Q_OBJECT
public:
    static const QStringList ListCaptions;

    explicit frmPending(Terminal &terminal, QWidget *parent = nullptr);
    ~frmPending() override;

    ReportModel lvwPending;

    void AddOrder(const orbiton::COOrder &order, qint32 account);
    // typeCode: "OP" an opening order, "CP" a close request of the position `ticket`, "LO" an
    // entry order.
    void Add(qint32 id, qint32 account, const QString &typeCode, kestro::OperationTypeEnum side, double lots,
             const orbiton::COSymbol &symbol, double price, double sl, double tp, const QString &time, qint32 ticket);
    void Remove(qint32 orderID);
    void Removeorder(qint32 orderID);
    void removeClientinfo(qint32 account);
    void Updateaccount();
    void UpdateSlTp();

    ReportView &view() { return lvwPendingView; }

private:
    Terminal &m_terminal;
    ReportView lvwPendingView;
};

class CPendingOrds : public PaneSwitch
{
public:
    using PaneSwitch::PaneSwitch;
};

} // namespace marvane
