// The entry-order pane's two locked modes: the edit of a pending limit or stop order, and the
// stop-loss/take-profit order of an open position.

#include "terminal/panes/frm_limit_order.h"

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/shell/box_helpers.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/whole_numbers.h"

namespace marvane {

namespace {

// Columns of the open-positions list.
enum PositionColumn {
    PositionAccount = 1,
    PositionType = 3,
    PositionAmount = 4,
    PositionOpenPrice = 6,
    PositionSl = 8,
    PositionTp = 9
};

// Shows and activates the entry-order pane when the main window has it.
void selectEntryPane(Terminal &terminal)
{
    if (DockingPane *pane = terminal.mainWindow().shell().GetPane(shellid::EntryOrderPane))
        pane->Select();
}

} // namespace

void frmlimitorder::showLockedMode()
{
    selectEntryPane(m_terminal);
    cblimiordertype.setEnabled(false);
    cblimitordersymbols.setEnabled(false);
    CBlimitorderdis.setEnabled(false);
    cmdcancel.show();
    cmdlimiorderdis.hide();
    cmdsubmitlimiorder.setEnabled(true);
}

void frmlimitorder::lockOntoAccount(const QString &account)
{
    uncheckall();
    chkAllClients.setEnabled(false);
    m_lockedAccount = leadingInt32(account);
    // The account's one row, so that one request goes out.
    const int own = lvwConClients.position(rowkeys::entryOrderAccount(m_lockedAccount));
    for (int row = 1; row <= lvwConClients.count(); ++row) {
        lvwConClients.setText(row, AmountColumn, row == own ? txtlimitorderammount.text() : QString());
        lvwConClients.setText(row, ResultColumn, QString());
    }
    if (own != 0)
        lvwConClients.setChecked(own, true);
    m_lvwConClientsView.setEnabled(false);
}

void frmlimitorder::EdirMode()
{
    const frmPending &pending = m_terminal.frmPending();
    const int selected = pending.selectedPosition();
    if (selected == 0)
        return; // nothing to load
    const ReportModel &orders = pending.lvwPending;
    const QString type = orders.text(selected, frmPending::TypeColumn);
    static const QStringList entryTypes = {"Buy limit", "Sell limit", "Buy stop", "Sell stop"};
    const bool entryType = entryTypes.contains(type);
    if (!entryType && !frmPending::isManageType(type)) {
        cmdcancel_Click();
        return;
    }
    EditFlag = true;
    const QString symbol = orders.text(selected, frmPending::SymbolColumn);
    EditedAmount = orders.text(selected, frmPending::AmountColumn);
    if (cblimitordersymbols.findText(symbol, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        SelectComboItem(cblimitordersymbols, symbol);

    txtatprice.setEnabled(true);
    showLockedMode();

    if (entryType) {
        EntryMode = LimitOrdersMode;
        m_sltpOrigin = SltpOrigin::None;
        cblimiordertype.setCurrentIndex(cblimiordertype.findText(type, Qt::MatchFixedString)); // without case
        cblimiordertype_Click();
    } else {
        // A "Sell(Manage)" order guards a buy position, a "Buy(Manage)" order a sell position.
        const bool buyPosition = type == QLatin1String("Sell(Manage)");
        PositionSide = buyPosition ? QStringLiteral("Buy") : QStringLiteral("Sell");
        cblimiordertype.setCurrentIndex(buyPosition ? 0 : 1);
        cblimiordertype_Click();
        EntryMode = SltpMode;
        txtatprice.setEnabled(false);
        m_sltpOrigin = SltpOrigin::PendingOrder;
        ManagedPositionRow.clear();
    }

    txtlimitorderammount.setText(orders.text(selected, frmPending::AmountColumn));
    txtatprice.setText(orders.text(selected, frmPending::PriceColumn));
    txttp.setText(orders.text(selected, frmPending::TpColumn));
    txtsl.setText(orders.text(selected, frmPending::SlColumn));

    lockOntoAccount(orders.text(selected, frmPending::AccountColumn));
    EditOrderID = leadingInt32(orders.text(selected));
}

void frmlimitorder::EditLimitInterface(int positionRow)
{
    const ReportModel &positions = m_terminal.frmTrade().lvwOpenPos;
    if (positionRow < 1 || positionRow > positions.count())
        return; // no position to manage
    EditFlag = true;
    showLockedMode();
    lblcondition.hide();
    lblpricecondition.hide();
    PositionSide = positions.text(positionRow, PositionType) == QLatin1String("Buy") ? QStringLiteral("Buy")
                                                                                      : QStringLiteral("Sell");
    txtlimitorderammount.setText(positions.text(positionRow, PositionAmount));
    txtatprice.setText(positions.text(positionRow, PositionOpenPrice));
    txtatprice.setEnabled(false);
    txttp.setText(positions.text(positionRow, PositionTp));
    txtsl.setText(positions.text(positionRow, PositionSl));
    EntryMode = SltpMode;
    EditedAmount = positions.text(positionRow, PositionAmount);
    // The row itself is replaced by every update of the position: its key finds it again.
    ManagedPositionRow = positions.key(positionRow);
    m_sltpOrigin = SltpOrigin::Position;
    lockOntoAccount(positions.text(positionRow, PositionAccount));
    refreshConditions();
    EditOrderID = leadingInt32(positions.text(positionRow));
}

void frmlimitorder::ManageSuccSLTPResult()
{
    // An order edited from the pending list has no position row of its own here: its
    // refreshed pending row brings the new S/L and T/P to the position.
    if (m_sltpOrigin != SltpOrigin::Position || ManagedPositionRow.isEmpty())
        return;
    ReportModel &positions = m_terminal.frmTrade().lvwOpenPos;
    const int row = positions.position(ManagedPositionRow);
    if (row == 0)
        return;
    positions.setText(row, PositionSl, txtsl.text());
    positions.setText(row, PositionTp, txttp.text());
}

} // namespace marvane
