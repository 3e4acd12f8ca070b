#include "terminal/app/pane_edits.h"

#include "terminal/app/terminal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_order.h"
#include "terminal/sessions/frm_main.h"

#include <QComboBox>

namespace marvane {

namespace {

constexpr qint16 MarketOrderPane = 1;

// True when the box's chosen item was among those removed: the box then shows no item, where the
// box by itself would move on to a neighbour that nobody chose.
bool removeItems(QComboBox &combo, const QString &text)
{
    bool chosen = false;
    for (int i = combo.count() - 1; i >= 0; --i) {
        if (combo.itemText(i) != text)
            continue;
        chosen = chosen || i == combo.currentIndex();
        combo.removeItem(i);
    }
    if (chosen)
        combo.setCurrentIndex(-1);
    return chosen;
}

} // namespace

void RemoveSymbolFromOrderCombos(Terminal &terminal, const QString &symbolName)
{
    if (removeItems(terminal.frmorder().cbsymbols, symbolName))
        terminal.frmorder().SymbolWithdrawn();
    if (removeItems(terminal.frmlimitorder().cblimitordersymbols, symbolName))
        terminal.frmlimitorder().SymbolWithdrawn();
}

void PruneMarketWatch(Terminal &terminal)
{
    // One pass: removing a row changes no other row's visibility.
    ReportModel &rows = terminal.frmMW().lvmw;
    const frmMain &accounts = terminal.frmMain();
    int row = 1;
    while (row <= rows.count()) {
        const QString symbol = rows.text(row);
        if (accounts.VisibilityFlag(MarketOrderPane, symbol)) {
            ++row;
            continue;
        }
        rows.remove(row);
        RemoveSymbolFromOrderCombos(terminal, symbol);
    }
}

} // namespace marvane
