#pragma once
// The Pending Order pane: one row per pending order ("P" & order number); a stop-loss/
// take-profit row's tag is the ticket of its position. CPendingOrds is the pane's switch.

#include "client_api/facade/o_order.h"
#include "client_api/facade/o_symbol.h"
#include "terminal/shell/report_model.h"
#include "terminal/panes/pane_switch.h"
#include "terminal/shell/report_view.h"

#include <QWidget>

namespace marvane {

class Terminal;

class frmPending : public QWidget
{
    Q_OBJECT
public:
    static const QStringList ListCaptions;
    enum Column {
        OrderColumn = 0,
        AccountColumn,
        TypeColumn,
        AmountColumn,
        SymbolColumn,
        PriceColumn,
        SlColumn,
        TpColumn,
        TimeColumn
    };

    explicit frmPending(Terminal &terminal, QWidget *parent = nullptr);
    ~frmPending() override;

    ReportModel lvwPending;

    // The type texts of the rows, which other windows compare as they stand.
    static QString orderTypeText(kestro::OrdersTypeEnum orderType, kestro::OperationTypeEnum side);
    static QString requestTypeText(const QString &typeCode, kestro::OperationTypeEnum side, qint32 ticket);
    // Whether the type text is that of a position's stop-loss/take-profit order.
    static bool isManageType(const QString &typeText);

    void AddOrder(const orbiton::COOrder &order, qint32 account);
    // typeCode: "OP" an opening order, "CP" a close request of the position `ticket`, "LO" an
    // entry order. An S/L or T/P of 0 is none.
    void Add(qint32 id, qint32 account, const QString &typeCode, kestro::OperationTypeEnum side, double lots,
             const orbiton::COSymbol &symbol, double price, double sl, double tp, const QString &time, qint32 ticket);
    void Remove(qint32 orderID);
    void Removeorder(qint32 orderID);
    void removeClientinfo(qint32 account);
    void Updateaccount();
    void UpdateSlTp();

    // The store position of the selected row; 0 when none is selected.
    int selectedPosition() const { return m_lvwPendingView.selectedPosition(); }
    ReportView &lvwPendingView() { return m_lvwPendingView; }
    ReportView &view() { return m_lvwPendingView; }

    // --- the list's handlers; points are in the view's viewport
    void lvwPending_DblClick(const QPoint &point);
    void lvwPending_MouseDown(Qt::MouseButton button, const QPoint &point);
    void lvwPending_MouseUp(const QPoint &point);
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The row under the point becomes the selected one, whatever the order shown.
    void selectAt(const QPoint &point);

    Terminal &m_terminal;
    ReportView m_lvwPendingView;
};

class CPendingOrds : public PaneSwitch
{
public:
    using PaneSwitch::PaneSwitch;
    // Shows or closes pane 100044 and sets the checks of its view command and "&Trade Panel".
    void setDisplayed(bool value) override;
};

} // namespace marvane
