// The accounts window's spreading of the market-order pane's amount over its checked rows.

#include "terminal/app/terminal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_order.h"
#include "terminal/shell/amount_distribution.h"
#include "terminal/shell/accounts_list_columns.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/m_general.h"
#include "terminal/shell/label_button.h"
#include "terminal/shell/whole_numbers.h"

#include "platform/numbers.h"

#include <QSignalBlocker>

namespace marvane {

using namespace accountslist;

void frmMain::Distribute(double amount, qint16 type, const std::optional<orbiton::COSymbol> &symbol)
{
    if (amount == 0) {
        ShowMessage(QStringLiteral("Please fill the required fields"), DefaultMessageTitle);
        return;
    }
    frmorder &pane = m_terminal.frmorder();
    ReportModel &rows = pane.lvwConClients;
    const QString symbolName = symbol ? symbol->Name() : QString();

    // First pass: who takes part, with the figures read now.
    std::vector<int> takingRows;
    std::vector<AccountFigures> figures;
    for (int row = 1; row <= rows.count(); ++row) {
        if (!rows.checked(row))
            continue;
        const QString account = rows.text(row);
        if (!Clients().Check_Visibility(symbolName, account)) {
            rows.setChecked(row, false);
            rows.setText(row, OrderResultColumn, symbolName + QStringLiteral(" is not visible to this account"));
            continue;
        }
        const AccountFigures own = distributionFigures(m_terminal, leadingInt32(account));
        if (distributionExclusion(own, type) != Exclusion::None) {
            rows.setChecked(row, false);
            rows.setText(row, OrderResultColumn, QStringLiteral("No Balance"));
            continue;
        }
        takingRows.push_back(row);
        figures.push_back(own);
    }

    if (takingRows.empty()) {
        ShowMessage(QStringLiteral("No account selected"), DefaultMessageTitle);
        pane.setDistributeMode();
        // Only the box is cleared: the rows keep the reasons just written.
        const QSignalBlocker quiet(pane.chkAllClients);
        pane.chkAllClients.setChecked(false);
        pane.LblCheck().setText(QStringLiteral("Check all"));
        return;
    }

    ClearDistributionColumn(m_terminal);
    if (!ratioTotalPositive(type, figures)) {
        ShowMessage(NotPositiveTotalMessage, DefaultMessageTitle);
        pane.setDistributeMode();
        return;
    }
    const auto shares = distributionShares(amount, type, figures, lotDecimalsOf(m_terminal.state().LotDecimals));
    if (type == NoDistributionType)
        ShowMessage(QStringLiteral("Please select distribution type"), DefaultMessageTitle);
    if (shares) {
        for (size_t i = 0; i < takingRows.size(); ++i) {
            const int row = takingRows[i];
            pane.updateAmount(leadingInt32(rows.text(row)), (*shares)[i], rows.key(row));
        }
    }
    pane.cmdsell.setEnabled(true);
    pane.cmdbuy.setEnabled(true);
    pane.setOrderMode();
}

void frmMain::highestpricefunction(double price)
{
    double highest = 0;
    for (int row = 1; row <= lvwClients.count(); ++row) {
        if (lvwClients.text(row, NotesColumn).isEmpty() && lvwClients.text(row, StatusColumn) == QLatin1String("Connected")
            && price != 0 && price > highest)
            highest = price;
    }
    m_terminal.frmlimitorder().lblpricecondition.setText(platform::numberText(highest));
}

// The order panes call this whenever their amount, symbol, type or price changes; there is
// nothing to clear.
void frmMain::clearammountfromlistview() {}

} // namespace marvane
