/*
 * Shared edits of the order panes and the market watch, plus small combo, line-edit and number
 * helpers. PruneMarketWatch drives the other edits: it drops market-watch rows whose symbol no
 * account sees, and sends each dropped symbol to RemoveSymbolFromOrderCombos. That function then
 * clears the symbol from both order panes' boxes. Report-model rows are numbered from 1 up to
 * count() inclusive, as every loop over them here counts.
 */
#include "terminal/sessions/pane_edits.h"

#include "platform/numbers.h"
#include "platform/variants.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_order.h"
#include "terminal/sessions/frm_main.h"

#include <QComboBox>
#include <QLineEdit>

namespace marvane {

namespace {

constexpr int AmountColumn = 1;
// The pane number that PruneMarketWatch passes to frmMain::VisibilityFlag.
constexpr qint16 MarketOrderPane = 1;

// True when the box's chosen item was among those removed: the box then shows no item, where the
// box by itself would move on to a neighbour that nobody chose.
bool removeItems(QComboBox &combo, const QString &text)
{
    bool chosen = false;
    // Walks backwards, so removing an item never shifts the indexes still to be checked; every
    // item with the text goes, not only the first.
    for (int i = combo.count() - 1; i >= 0; --i) {
        if (combo.itemText(i) != text)
            continue;
        // Read before removeItem, while i still names the item. For items [A, B, A] with index 2
        // chosen and text A, i=2 sets chosen and i=0 removes the other A, leaving [B] with no
        // selection.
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
    // SymbolWithdrawn runs only for a pane whose chosen item was removed; a box that lost only
    // unchosen items is left as it was.
    if (removeItems(terminal.frmorder().cbsymbols, symbolName))
        terminal.frmorder().SymbolWithdrawn();
    if (removeItems(terminal.frmlimitorder().cblimitordersymbols, symbolName))
        terminal.frmlimitorder().SymbolWithdrawn();
}

void ClearDistributionColumn(Terminal &terminal)
{
    ReportModel &rows = terminal.frmorder().lvwConClients;
    for (int row = 1; row <= rows.count(); ++row)
        rows.setText(row, AmountColumn, QString());
}

void PruneMarketWatch(Terminal &terminal)
{
    // One pass: removing a row changes no other row's visibility.
    ReportModel &rows = terminal.frmMW().lvmw;
    const frmMain &accounts = terminal.frmMain();
    int row = 1;
    // The row counter advances only past kept rows: after a remove, the next row slides into the
    // same position and is read on the next pass.
    while (row <= rows.count()) {
        const QString symbol = rows.text(row);
        if (accounts.VisibilityFlag(MarketOrderPane, symbol)) {
            ++row;
            continue;
        }
        rows.remove(row);
        // The symbol was read before the remove, so it is still at hand for the order boxes.
        RemoveSymbolFromOrderCombos(terminal, symbol);
    }
}

void SelectComboItem(QComboBox &combo, const QString &text)
{
    int index = -1;
    // The loop stops at the first match; later items with the same text are never chosen.
    for (int i = 0; i < combo.count() && index < 0; ++i) {
        if (combo.itemText(i) == text)
            index = i;
    }
    if (index < 0) {
        combo.addItem(text);
        index = combo.count() - 1;
    }
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

void SelectAllText(QLineEdit &box) { box.setSelection(0, int(box.text().size())); }

QString NumericText(const QVariant &value)
{
    // A value that is not numeric gives an empty string rather than a zero.
    if (!platform::isNumericValue(value))
        return {};
    return platform::numberText(platform::variantNumber(value));
}

} // namespace marvane
