// The entry-order pane's spreading of the total amount over its checked accounts.

#include "terminal/panes/frm_limit_order.h"

#include "platform/numbers.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_lookups.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/shell/terminal.h"
#include "terminal/shell/whole_numbers.h"

#include <algorithm>

namespace marvane {

namespace {

enum DistributionType : qint16 { NoType = -1, EqualParts = 0, MarginRatio = 1, EquityRatio = 2 };

const QColor Red(255, 0, 0);
const QString NoBalance = QStringLiteral(" no Balance  ");

struct Figures
{
    double equity = 0;
    double effMargin = 0;
};

// The account's figures from the session of its accounts-list row; 0 when there is none.
Figures figuresOf(Terminal &terminal, qint32 account)
{
    double balance = 0, fltPL = 0, credit = 0, marginReq = 0, marginLevel = 0;
    Figures figures;
    if (const auto session = terminal.frmMain().Clients().Item(GetClientItemKey(terminal, account)))
        session->Summary(account, balance, fltPL, credit, figures.equity, marginReq, marginLevel, figures.effMargin);
    return figures;
}

} // namespace

void frmlimitorder::cmdlimiorderdis_Click()
{
    if (txtlimitorderammount.text().isEmpty()) {
        ShowMessage(QStringLiteral("Please fill the required fields"));
        return;
    }
    if (!cblimitordersymbols.currentText().isEmpty() || !CurrentSymbol)
        CurrentSymbol = GetSymbolByName(m_terminal, cblimitordersymbols.currentText());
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
    const CClientAPIManagers &clients = m_terminal.frmMain().Clients();
    const auto note = [this](int row, const QString &text) {
        lvwConClients.setChecked(row, false);
        lvwConClients.setText(row, ResultColumn, text);
        lvwConClients.setTextColor(row, ResultColumn, Red);
    };

    int eligible = 0;
    double equities = 0;
    double margins = 0;
    for (int row = 1; row <= lvwConClients.count(); ++row) {
        if (!lvwConClients.checked(row))
            continue;
        if (!clients.Check_Visibility(name, lvwConClients.text(row))) {
            note(row, name + QStringLiteral(" is not visible to this account"));
            continue;
        }
        const Figures figures = figuresOf(m_terminal, leadingInt32(lvwConClients.text(row)));
        // An account below zero would shrink the sum and push the others' shares above the
        // whole amount: it takes no part.
        if (figures.equity < 0 || (distributionType == MarginRatio && figures.effMargin < 0)) {
            note(row, NoBalance);
            continue;
        }
        ++eligible;
        equities += figures.equity;
        margins += figures.effMargin;
    }
    if (eligible == 0) {
        ShowMessage(QStringLiteral("No account selected"));
        return;
    }
    if (distributionType == NoType) {
        ShowMessage(QStringLiteral("Please select distribution type"));
        return;
    }
    if (distributionType != EqualParts && distributionType != MarginRatio && distributionType != EquityRatio)
        return;
    const double total = distributionType == MarginRatio ? margins : equities;
    if (distributionType != EqualParts && total <= 0) {
        ShowMessage(QStringLiteral("Cannot distribute: the total of the chosen figure is not positive"));
        return;
    }

    const int decimals = std::max(0, leadingInt32(m_terminal.state().LotDecimals));
    for (int row = 1; row <= lvwConClients.count(); ++row) {
        if (!lvwConClients.checked(row) || !clients.Check_Visibility(name, lvwConClients.text(row)))
            continue;
        const qint32 account = leadingInt32(lvwConClients.text(row));
        double share = amount / eligible;
        if (distributionType != EqualParts) {
            const Figures figures = figuresOf(m_terminal, account);
            share = amount * (distributionType == MarginRatio ? figures.effMargin : figures.equity) / total;
        }
        updateAmount(account, platform::roundHalfEven(share, decimals), lvwConClients.key(row));
    }
}

} // namespace marvane
