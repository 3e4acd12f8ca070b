// The accounts window's spreading of the market-order pane's amount over its checked rows, and
// the entry-order pane's price condition. The panes write their own rows and labels.

#include "terminal/app/terminal.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/accounts_list_columns.h"

namespace marvane {

using namespace accountslist;

void frmMain::Distribute(double amount, qint16 type, const std::optional<orbiton::COSymbol> &symbol)
{
    m_terminal.news().distributeMarketAmount(amount, type, symbol);
}

void frmMain::highestpricefunction(double price)
{
    double highest = 0;
    for (int row = 1; row <= lvwClients.count(); ++row) {
        if (lvwClients.text(row, NotesColumn).isEmpty() && lvwClients.text(row, StatusColumn) == QLatin1String("Connected")
            && price != 0 && price > highest)
            highest = price;
    }
    m_terminal.news().setEntryPriceCondition(highest);
}

// The order panes call this whenever their amount, symbol, type or price changes; there is
// nothing to clear.
void frmMain::clearammountfromlistview() {}

} // namespace marvane
