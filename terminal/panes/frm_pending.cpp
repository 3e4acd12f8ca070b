/*
 * Keeps the pending-orders list, one row per order, keyed by its order id and filled either from
 * full order objects (AddOrder) or from request details (Add). Rows for stop-loss/take-profit
 * orders on Buy or Sell carry the position's ticket as their tag. Through that tag the pane writes
 * S/L and T/P into the trade pane's open-positions list, and clears them again when such an order
 * goes. Mouse handling is split across press and release: the press records in the terminal state
 * whether it was the right button and selects the row, and the release opens the pending popup
 * menu from that flag. A double click hands the order's symbol to the limit-order pane and runs
 * the Edit Order command.
 */
#include "terminal/panes/frm_pending.h"

#include "platform/numbers.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/shell_menus.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/shell/box_helpers.h"
#include "terminal/shell/column_widths.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/server_time_text.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/show_message.h"
#include "terminal/shell/whole_numbers.h"
#include "trading/infrastructure/generals.h"

#include <QMenu>
#include <QVBoxLayout>

namespace marvane {

namespace {

// The Edit Order item of the pending-orders context menu.
constexpr int EditOrderCommand = 100060;

// Columns of the open-positions list that the pane keeps in step.
constexpr int PositionAccountColumn = 1;
constexpr int PositionSlColumn = 8;
constexpr int PositionTpColumn = 9;

} // namespace

const QStringList frmPending::ListCaptions = {"Order",  "Account", "Type", "Amount",   "Symbol",
                                              "Price",  "S/L",     "T/P",  "Date/Time"};

frmPending::frmPending(Terminal &terminal, QWidget *parent)
    : QWidget(parent), lvwPending(terminal.refresh()), m_terminal(terminal), m_lvwPendingView(this)
{
    setObjectName(QStringLiteral("frmPending"));
    lvwPending.setHeaders(ListCaptions);
    lvwPending.setKeyHandles(QLatin1Char('P')); // rowkeys::pendingOrder: found by order id
    lvwPending.setAccountColumn(AccountColumn);
    m_lvwPendingView.setReportModel(&lvwPending);
    // The view fills the whole pane with no margins, so resizing the pane resizes the list.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&m_lvwPendingView);

    connect(&m_lvwPendingView, &ReportView::mouseDoubleClicked, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &point) { lvwPending_DblClick(point); });
    connect(&m_lvwPendingView, &ReportView::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &point) {
                lvwPending_MouseDown(button, point);
            });
    connect(&m_lvwPendingView, &ReportView::mouseReleased, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &point) { lvwPending_MouseUp(point); });
}

frmPending::~frmPending() = default;

// --- type texts

QString frmPending::orderTypeText(kestro::OrdersTypeEnum orderType, kestro::OperationTypeEnum side)
{
    // Limit orders name their side with the stop variants; any other side shows the limit-order
    // mode text.
    if (orderType == kestro::LimitOrdersType) {
        switch (side) {
        case kestro::BuyType: return QStringLiteral("Buy limit");
        case kestro::SellType: return QStringLiteral("Sell limit");
        case kestro::BuyStopType: return QStringLiteral("Buy stop");
        case kestro::SellStopType: return QStringLiteral("Sell stop");
        default: return frmlimitorder::LimitOrdersMode;
        }
    }
    // Only Buy and Sell get the "(Manage)" texts that isManageType recognises; other sides show
    // the SL/TP mode text.
    if (orderType == kestro::SlTpType) {
        switch (side) {
        case kestro::BuyType: return QStringLiteral("Buy(Manage)");
        case kestro::SellType: return QStringLiteral("Sell(Manage)");
        default: return frmlimitorder::SltpMode;
        }
    }
    // Any other order type gives a single space rather than an empty cell.
    return QStringLiteral(" ");
}

QString frmPending::requestTypeText(const QString &typeCode, kestro::OperationTypeEnum side, qint32 ticket)
{
    // "LO" asks BuySellDesc for the limit form, and any code other than "LO" or "CP" gets the
    // plain form.
    if (typeCode == QLatin1String("LO"))
        return kestro::CGenerals::BuySellDesc(side, true);
    // For "CP" the closed position's ticket is appended, so Buy with ticket 1234 gives "Buy(Close
    // 1234)". Every side other than Buy reads as Sell.
    if (typeCode == QLatin1String("CP"))
        return (side == kestro::BuyType ? QStringLiteral("Buy(Close ") : QStringLiteral("Sell(Close ")) +
               QString::number(ticket) + QLatin1Char(')');
    return kestro::CGenerals::BuySellDesc(side, false);
}

bool frmPending::isManageType(const QString &typeText)
{
    // The texts are compared exactly as orderTypeText makes them, so a Manage row is recognised by
    // its Type cell.
    return typeText == QLatin1String("Buy(Manage)") || typeText == QLatin1String("Sell(Manage)");
}

// --- rows

void frmPending::AddOrder(const orbiton::COOrder &order, qint32 account)
{
    const qint32 id = order.OrderID();
    // Removeorder clears any S/L and T/P mirrored from the old row before the new one is written.
    // UpdateSlTp at the end writes them back from the new row.
    Removeorder(id);
    int row = lvwPending.handlePosition(id);
    if (row == 0)
        row = lvwPending.add(rowkeys::pendingOrder(id), QString::number(id));
    lvwPending.setNumber(row, AccountColumn, account, NumberShape::plain());
    lvwPending.setText(row, TypeColumn, orderTypeText(order.OrderType(), order.BuySell()));
    // Only stop-loss/take-profit orders on Buy or Sell get the ticket tag, the same orders that
    // orderTypeText names "(Manage)".
    if (order.OrderType() == kestro::SlTpType &&
        (order.BuySell() == kestro::BuyType || order.BuySell() == kestro::SellType))
        lvwPending.setTag(row, QString::number(order.OrderTicket()));
    lvwPending.setNumber(row, AmountColumn, order.Lots(), NumberShape::plain());
    lvwPending.setText(row, SymbolColumn, order.SymbolName());
    // A price of 0 or below is none (the trading model marks a missing S/L or T/P with -1): its
    // cell stays empty, so that an edit of the order does not send the marker back as a price.
    const NumberShape shape = NumberShape::price(order.PipLoc());
    const auto price = [&](int column, double value) {
        if (value <= 0)
            lvwPending.setText(row, column, QString());
        else
            lvwPending.setNumber(row, column, value, shape);
    };
    price(PriceColumn, order.LimitPrice());
    price(SlColumn, order.SL());
    price(TpColumn, order.TP());
    lvwPending.setText(row, TimeColumn, FormatServerDateTime(m_terminal.desk().serverClock(), order.OrderTime()));
    // UpdateSlTp walks every Manage row, so each AddOrder rewrites all mirrored S/L and T/P
    // values, not only this order's.
    UpdateSlTp();
}

void frmPending::Add(qint32 id, qint32 account, const QString &typeCode, kestro::OperationTypeEnum side, double lots,
                     const orbiton::COSymbol &symbol, double price, double sl, double tp, const QString &time,
                     qint32 ticket)
{
    // Remove finds the old row by the first column's text rather than by its key. Unlike
    // Removeorder, it leaves the positions list untouched.
    Remove(id);
    const int row = lvwPending.add(rowkeys::pendingOrder(id), QString::number(id));
    if (row == 0)
        return;
    lvwPending.setNumber(row, AccountColumn, account, NumberShape::plain());
    lvwPending.setText(row, TypeColumn, requestTypeText(typeCode, side, ticket));
    lvwPending.setNumber(row, AmountColumn, lots, NumberShape::plain());
    lvwPending.setText(row, SymbolColumn, symbol.Name());
    const NumberShape shape = NumberShape::price(symbol.PipLoc());
    // The price cell is always written, even when the price is 0.
    lvwPending.setNumber(row, PriceColumn, price, shape);
    // Here only exactly 0 means no S/L or T/P; a negative value is shown as a price.
    for (const auto &[column, value] : {std::pair{int(SlColumn), sl}, std::pair{int(TpColumn), tp}}) {
        if (value == 0)
            lvwPending.setText(row, column, QString());
        else
            lvwPending.setNumber(row, column, value, shape);
    }
    lvwPending.setText(row, TimeColumn, FormatServerDateTime(m_terminal.desk().serverClock(), time));
}

void frmPending::Remove(qint32 orderID)
{
    const QString text = QString::number(orderID);
    // Only the first row with that id is removed.
    for (int row = 1; row <= lvwPending.count(); ++row) {
        if (lvwPending.text(row) == text) {
            lvwPending.remove(row);
            return;
        }
    }
}

void frmPending::Removeorder(qint32 orderID)
{
    const int row = lvwPending.handlePosition(orderID);
    if (row == 0)
        return;
    // The position's S/L and T/P go with its stop-loss/take-profit order, also when another
    // such order of the position stays listed.
    const QString ticket = lvwPending.tag(row);
    if (!ticket.isEmpty()) {
        ReportModel &positions = m_terminal.frmTrade().lvwOpenPos;
        // handlePosition returns 0 when the position is not listed, and then nothing is cleared.
        if (const int position = positions.handlePosition(leadingInt32(ticket))) {
            positions.setText(position, PositionSlColumn, QString());
            positions.setText(position, PositionTpColumn, QString());
        }
    }
    lvwPending.remove(row);
}

void frmPending::removeClientinfo(qint32 account)
{
    // From the bottom, so that each position found still holds.
    const QList<int> rows = lvwPending.accountRows(account);
    // For example, if rows 2 and 5 belong to the account, removing 5 first keeps the other row at
    // position 2. Removing 2 first would move the other row up to 4.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        lvwPending.remove(*row);
}

void frmPending::Updateaccount()
{
    const ReportModel &positions = m_terminal.frmTrade().lvwOpenPos;
    for (int row = 1; row <= lvwPending.count(); ++row) {
        const QString ticket = lvwPending.tag(row);
        // Rows without a ticket tag are plain pending orders and keep their own account.
        if (ticket.isEmpty())
            continue;
        const int position = positions.handlePosition(leadingInt32(ticket));
        if (position == 0)
            continue;
        // The position's account, as its figure.
        if (const auto account = positions.number(position, PositionAccountColumn))
            lvwPending.setNumber(row, AccountColumn, *account, NumberShape::plain());
        else
            lvwPending.setText(row, AccountColumn, positions.text(position, PositionAccountColumn));
    }
}

void frmPending::UpdateSlTp()
{
    ReportModel &positions = m_terminal.frmTrade().lvwOpenPos;
    for (int row = 1; row <= lvwPending.count(); ++row) {
        // Only Manage rows are mirrored. If two of them tag the same position, the lower row's
        // values win because they are written last.
        if (!isManageType(lvwPending.text(row, TypeColumn)))
            continue;
        const int position = positions.handlePosition(leadingInt32(lvwPending.tag(row)));
        if (position == 0)
            continue;
        positions.setText(position, PositionSlColumn, lvwPending.text(row, SlColumn));
        positions.setText(position, PositionTpColumn, lvwPending.text(row, TpColumn));
    }
}

// --- the list's handlers

void frmPending::selectAt(const QPoint &point)
{
    // A point on no row gives 0 and leaves the selection as it was.
    if (const int row = m_lvwPendingView.positionAt(point))
        m_lvwPendingView.selectPosition(row);
}

void frmPending::lvwPending_DblClick(const QPoint &point)
{
    if (lvwPending.count() == 0)
        return;
    selectAt(point);
    // When the double click hits no row, this can still be a row selected earlier.
    const int row = selectedPosition();
    if (row == 0)
        return;
    const QString symbol = lvwPending.text(row, SymbolColumn);
    QComboBox &symbols = m_terminal.frmlimitorder().cblimitordersymbols;
    // The symbol must be in the limit-order pane's symbol box with the same case; otherwise only a
    // message is shown.
    if (symbols.findText(symbol, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        ShowMessage(symbol + QStringLiteral(" is not visible for any of the connected accounts"));
        return;
    }
    SelectComboItem(symbols, symbol);
    // The Edit Order command, as the context menu runs it.
    emit m_terminal.mainWindow().shell().execute(EditOrderCommand);
}

void frmPending::lvwPending_MouseDown(Qt::MouseButton button, const QPoint &point)
{
    // The flag lives in the terminal's shared state and is set on every press, so a later left
    // press clears it again.
    m_terminal.state().PendingRightButton = button == Qt::RightButton;
    selectAt(point);
}

void frmPending::lvwPending_MouseUp(const QPoint &point)
{
    // The popup opens on release only after a right press and only over a non-empty list.
    if (!m_terminal.state().PendingRightButton || lvwPending.count() == 0)
        return;
    // Nothing opens when the shell has no popup set or no pending menu.
    if (CPopup *popups = m_terminal.mainWindow().shell().popup()) {
        if (QMenu *menu = popups->menu(shellid::PendingPopup))
            menu->popup(m_lvwPendingView.viewport()->mapToGlobal(point));
    }
}

void frmPending::Form_Resize() { ApplyColumnWidths(m_lvwPendingView, QString()); }

void frmPending::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void CPendingOrds::setDisplayed(bool value)
{
    // The base switch is set before the shell applies the pane's display and updates its show-all
    // check.
    PaneSwitch::setDisplayed(value);
    MDockableGeneral &shell = terminal().mainWindow().shell();
    shell.ApplyDisplayed(shellid::PendingPane, value);
    shell.UpdateShowAllCheck();
}

} // namespace marvane
