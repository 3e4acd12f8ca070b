// The entry-order pane's spreading of the total amount over its checked accounts.

#include "terminal/panes/frm_limit_order.h"

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/shell/amount_distribution.h"
#include "terminal/shell/show_message.h"
#include "terminal/shell/whole_numbers.h"

namespace marvane {

namespace {

const QColor Red(255, 0, 0);
const QString NoBalance = QStringLiteral(" no Balance  ");

} // namespace

// An empty amount field is refused before anything is cleared. Otherwise old amounts and results
// are wiped and Distribute runs. The Submit button is enabled even when Distribute refuses.
void frmlimitorder::cmdlimiorderdis_Click()
{
    if (txtlimitorderammount.text().isEmpty()) {
        ShowMessage(QStringLiteral("Please fill the required fields"));
        return;
    }
    // An empty symbol box keeps the current symbol unless there is none yet.
    if (!cblimitordersymbols.currentText().isEmpty() || !CurrentSymbol)
        CurrentSymbol = m_terminal.desk().terminalSymbol(cblimitordersymbols.currentText());
    ClearAmounts();
    clearresult();
    Distribute(platform::leadingNumber(txtlimitorderammount.text()), qint16(CBlimitorderdis.currentIndex()),
               CurrentSymbol);
    // Submit refuses rows without an amount itself.
    cmdsubmitlimiorder.setEnabled(true);
}

void frmlimitorder::Distribute(double amount, qint16 distributionType,
                               const std::optional<orbiton::COSymbol> &symbol)
{
    // A zero amount gets the same message as an empty field, and nothing in the list changes.
    if (amount == 0) {
        ShowMessage(QStringLiteral("Please fill the required fields"));
        return;
    }
    const auto anyChecked = [this] {
        for (int row = 1; row <= lvwConClients.count(); ++row)
            if (lvwConClients.checked(row))
                return true;
        return false;
    };
    // Without a symbol no row can be judged: nothing is written.
    if (!symbol && anyChecked()) {
        ShowMessage(QStringLiteral("Please fill the required fields"));
        return;
    }
    const QString name = symbol ? symbol->Name() : QString();
    const AccountsDesk &desk = m_terminal.desk();
    // A refused row is unchecked and given a red reason, so it takes no share.
    const auto note = [this](int row, const QString &text) {
        lvwConClients.setChecked(row, false);
        lvwConClients.setText(row, ResultColumn, text);
        lvwConClients.setTextColor(row, ResultColumn, Red);
    };

    // Who takes part, with the figures read now.
    std::vector<int> takingRows;
    std::vector<AccountFigures> figures;
    for (int row = 1; row <= lvwConClients.count(); ++row) {
        if (!lvwConClients.checked(row))
            continue;
        // Visibility is checked before balance, so a row that fails both shows the visibility
        // note.
        if (!desk.symbolVisible(name, lvwConClients.text(row))) {
            note(row, name + QStringLiteral(" is not visible to this account"));
            continue;
        }
        const AccountFigures own = desk.accountFigures(leadingInt32(lvwConClients.text(row)));
        if (distributionExclusion(own, distributionType) != Exclusion::None) {
            note(row, NoBalance);
            continue;
        }
        takingRows.push_back(row);
        figures.push_back(own);
    }
    if (takingRows.empty()) {
        ShowMessage(QStringLiteral("No account selected"));
        return;
    }
    // The type is checked only after every checked row has been judged, so a missing type still
    // leaves those rows' notes.
    if (distributionType == NoDistributionType) {
        ShowMessage(QStringLiteral("Please select distribution type"));
        return;
    }
    if (distributionType != EqualParts && distributionType != MarginRatio && distributionType != EquityRatio)
        return;
    if (!ratioTotalPositive(distributionType, figures)) {
        ShowMessage(NotPositiveTotalMessage);
        return;
    }

    // shares is indexed in step with takingRows and figures, one entry for each account taking
    // part.
    const auto shares =
        distributionShares(amount, distributionType, figures, lotDecimalsOf(m_terminal.state().LotDecimals));
    for (size_t i = 0; i < takingRows.size(); ++i) {
        const int row = takingRows[i];
        // Each share goes to its row by the account number and the row's key.
        updateAmount(leadingInt32(lvwConClients.text(row)), (*shares)[i], lvwConClients.key(row));
    }
}

} // namespace marvane
