// The market-order pane's spreading of its amount over its checked accounts.

#include "terminal/panes/frm_order.h"

#include "terminal/app/terminal.h"
#include "terminal/shell/amount_distribution.h"
#include "terminal/shell/label_button.h"
#include "terminal/shell/show_message.h"
#include "terminal/shell/whole_numbers.h"

#include <QSignalBlocker>

namespace marvane {

// Spreads an order amount over the checked rows of lvwConClients. A first pass unchecks each row
// whose account cannot see the symbol or is excluded for this distribution type, writes the reason
// in its Result column, and collects the figures of the rows that remain. If none remain, it shows
// a message, goes back to distribute mode and clears only the check-all box. Otherwise it empties
// the Amount column, checks that the ratio total is positive, computes the shares, and writes each
// share through updateAmount. It then enables Buy and Sell and switches to order mode.
void frmorder::Distribute(double amount, qint16 type, const std::optional<orbiton::COSymbol> &symbol)
{
    // A zero amount stops here, before any row is touched.
    if (amount == 0) {
        ShowMessage(QStringLiteral("Please fill the required fields"), DefaultMessageTitle);
        return;
    }
    const AccountsDesk &desk = m_terminal.desk();
    const QString symbolName = symbol ? symbol->Name() : QString();

    // First pass: who takes part, with the figures read now.
    std::vector<int> takingRows;
    std::vector<AccountFigures> figures;
    // The rows are counted from 1 up to count().
    for (int row = 1; row <= lvwConClients.count(); ++row) {
        if (!lvwConClients.checked(row))
            continue;
        const QString account = lvwConClients.text(row);
        if (!desk.symbolVisible(symbolName, account)) {
            lvwConClients.setChecked(row, false);
            lvwConClients.setText(row, ResultColumn, symbolName + QStringLiteral(" is not visible to this account"));
            continue;
        }
        // The account number is the integer at the start of the row's text.
        const AccountFigures own = desk.accountFigures(leadingInt32(account));
        if (distributionExclusion(own, type) != Exclusion::None) {
            lvwConClients.setChecked(row, false);
            lvwConClients.setText(row, ResultColumn, QStringLiteral("No Balance"));
            continue;
        }
        // takingRows and figures grow together, so index i later pairs each row with its share.
        takingRows.push_back(row);
        figures.push_back(own);
    }

    if (takingRows.empty()) {
        ShowMessage(QStringLiteral("No account selected"), DefaultMessageTitle);
        setDistributeMode();
        // Only the box is cleared: the rows keep the reasons just written.
        const QSignalBlocker quiet(chkAllClients);
        // The blocker keeps the box's change signal from reaching its handlers while it is
        // cleared.
        chkAllClients.setChecked(false);
        LblCheck().setText(QStringLiteral("Check all"));
        return;
    }

    // The amounts are emptied before the ratio check, so a failed check leaves no old amounts in
    // view.
    lvwConClients.setColumnText(AmountColumn, QString());
    if (!ratioTotalPositive(type, figures)) {
        ShowMessage(NotPositiveTotalMessage, DefaultMessageTitle);
        setDistributeMode();
        return;
    }
    const auto shares = distributionShares(amount, type, figures, lotDecimalsOf(m_terminal.state().LotDecimals));
    // A missing type only shows a message here; the code goes on and writes any shares that were
    // computed.
    if (type == NoDistributionType)
        ShowMessage(QStringLiteral("Please select distribution type"), DefaultMessageTitle);
    // With no shares, no amount is written, but the buttons are still enabled and order mode is
    // still set.
    if (shares) {
        for (size_t i = 0; i < takingRows.size(); ++i) {
            const int row = takingRows[i];
            updateAmount(leadingInt32(lvwConClients.text(row)), (*shares)[i], lvwConClients.key(row));
        }
    }
    cmdsell.setEnabled(true);
    cmdbuy.setEnabled(true);
    setOrderMode();
}

} // namespace marvane
