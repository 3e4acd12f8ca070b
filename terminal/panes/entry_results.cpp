// The entry-order pane's answers: the immediate result of a request in the account's row, and
// the cancel of one pending order from the operator's question.

#include "terminal/panes/frm_limit_order.h"

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/shell.h"
#include "terminal/app/terminal.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/entry_order_rules.h"
#include "terminal/shell/journal_lines.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/whole_numbers.h"

#include <QColor>

namespace marvane {

void frmlimitorder::Result(orbiton::CallingResultsEnum result, const QString &rowKey, qint32 account)
{
    const int row = lvwConClients.position(rowKey);
    if (row == 0)
        return;
    const qint32 rowAccount = leadingInt32(lvwConClients.text(row));
    AccountsDesk &desk = m_terminal.desk();
    if (!desk.accountConnected(rowAccount))
        return;
    // Red reads on the list's dark ground; a placed order's report is green.
    lvwConClients.setTextColor(row, ResultColumn,
                               result == orbiton::SuccessResult ? QColor(0, 200, 0) : QColor(255, 0, 0));
    if (!lvwConClients.checked(row) || rowAccount != account)
        return;
    const auto texts = entryOrderResultText(result);
    if (!texts)
        return;
    lvwConClients.setText(row, ResultColumn, texts->cell);
    // A refusal's journal line and message are the desk's, which tells every refusal.
    if (result != orbiton::SuccessResult)
        return;
    if (EntryMode == SltpMode) {
        ManageSuccSLTPResult();
    } else {
        const QString request = QStringLiteral("Request ") + SubmittedType + u' ' + SubmittedSymbol +
                                QStringLiteral(" at ") + SubmittedPrice + QStringLiteral(" ( SL= ") + SubmittedSL +
                                QStringLiteral(" TP= ") + SubmittedTP + QStringLiteral(" )");
        m_terminal.journalLines().Add(request, rowAccount, true);
    }
    desk.playSound(QStringLiteral("\\sounds\\OrderOk.wav"));
}

void frmlimitorder::DeletePendingForAccount(qint32 account, qint32 orderNumber)
{
    AccountsDesk &desk = m_terminal.desk();
    // The cancel goes through a session that trades the account, whose row shows the result;
    // with none, the desk says so and sends nothing.
    const QString rowKey = desk.accountEntryRow(account).value_or(QString());
    const int row = rowKey.isEmpty() ? 0 : lvwConClients.position(rowKey);
    const bool shown = row != 0;
    if (shown) {
        if (DockingPane *pane = m_terminal.mainWindow().shell().GetPane(shellid::EntryOrderPane))
            pane->Select();
        lvwConClients.setChecked(row, true); // so that the result is written into the row
    }
    const QString type = m_terminal.state().CancelOrderType;
    const bool slTp = type == QLatin1String("Sell(Manage)") || type == QLatin1String("Buy(Manage)");
    desk.deletePendingOrder(rowKey, account, orderNumber, slTp);
    // Found again: what the request raised may have moved the row.
    if (const int now = shown ? lvwConClients.position(rowKey) : 0)
        lvwConClients.setChecked(now, false);
}

} // namespace marvane
