// Every list and combo box of the terminal's windows: column captions exactly, check boxes,
// row-key forms and the fixed items of the order-type and distribution boxes.

#include "terminal/app/pane_windows.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/shell_ids.h"
#include "tests/support/terminal/test_terminal.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace marvane;

// One list to check: a name for failure messages, how to reach the list, its exact captions and
// whether it has check boxes.
struct ListCase
{
    const char *name;
    // An accessor rather than a reference, so each case is resolved against the terminal built
    // below.
    std::function<ReportModel &(Terminal &)> list;
    QStringList captions;
    bool checkBoxes;
};

TEST(ListsAndBoxes, EveryListHasItsCaptions)
{
    // Captions are compared exactly, so the trailing space in "Connection Status " must stay.
    const std::vector<ListCase> cases = {
        {"frmMain.lvwClients", [](Terminal &t) -> ReportModel & { return t.frmMain().lvwClients; },
         {"Index", "Username", "Connection Status ", "Account", "Notes", "Balance", "Flt P/L", "Credit", "Equity",
          "Used Margin", "Margin Level", "Free Margin"},
         false},
        {"frmJournal.lvwJournal", [](Terminal &t) -> ReportModel & { return t.frmJournal().lvwJournal; },
         {"Time", "Account", "Message"}, false},
        {"frmorder.lvwConClients", [](Terminal &t) -> ReportModel & { return t.frmorder().lvwConClients; },
         {"Account", "Amount", "Result"}, true},
        {"frmlimitorder.lvwConClients", [](Terminal &t) -> ReportModel & { return t.frmlimitorder().lvwConClients; },
         {"Account", "Amount", "Result"}, true},
        {"frmMW.lvmw", [](Terminal &t) -> ReportModel & { return t.frmMW().lvmw; },
         {"Symbol", "Bid", "Ask", "High", "Low", "Time"}, false},
        {"frmTrade.lvwOpenPos", [](Terminal &t) -> ReportModel & { return t.frmTrade().lvwOpenPos; },
         {"Ticket", "Account", "Date/Time", "Type", "Amount", "Symbol", "Open Price", "Current Price", "S/L", "T/P",
          "Comm", "Interest", "P/L"},
         true},
        {"frmNetTrade.lvwNetPos", [](Terminal &t) -> ReportModel & { return t.frmNetTrade().lvwNetPos; },
         {"Symbol", "Account", "Amount", "NH", "Buy/Sell", "Avg Open Price", "Current Price", "Comm", "Interest",
          "Profit/Loss"},
         false},
        {"frmPending.lvwPending", [](Terminal &t) -> ReportModel & { return t.frmPending().lvwPending; },
         {"Order", "Account", "Type", "Amount", "Symbol", "Price", "S/L", "T/P", "Date/Time"}, false},
    };
    testsupport::TestTerminal t;
    // Every list must also start with no rows.
    for (const ListCase &c : cases) {
        ReportModel &list = c.list(t.terminal());
        EXPECT_EQ(list.headers(), c.captions) << c.name;
        EXPECT_EQ(list.checkBoxes(), c.checkBoxes) << c.name;
        EXPECT_EQ(list.count(), 0) << c.name;
    }
    // The close grid's header row.
    ClosePosGrid &grid = t->frmClosePos().MSH;
    QStringList header;
    // The close grid is read through headerData, column by column.
    for (int column = 0; column < grid.columnCount(); ++column)
        header << grid.headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(header, (QStringList{"Account", "Status", "Amount", "Action"}));
    // Rows counts the header row as well, so a fresh grid reports 2.
    EXPECT_EQ(grid.Rows(), 2); // the header and one empty row
    // The cells other code reads by position.
    EXPECT_EQ(t->frmTrade().lvwOpenPos.headers().at(7), "Current Price");
    EXPECT_EQ(t->frmTrade().lvwOpenPos.headers().at(12), "P/L");
    EXPECT_EQ(t->frmNetTrade().lvwNetPos.headers().at(6), "Current Price");
    EXPECT_EQ(t->frmNetTrade().lvwNetPos.headers().at(9), "Profit/Loss");
}

// Collects a combo box's item texts in order.
static QStringList items(const QComboBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

TEST(ListsAndBoxes, FixedComboItems)
{
    testsupport::TestTerminal t;
    // Both order windows share this list of three items, in this order.
    const QStringList distribution = {"Distribute as equal parts", "Distribute by margin Ratio",
                                      "Distribute by equity Ratio"};
    EXPECT_EQ(items(t->frmorder().CBdis), distribution);
    EXPECT_EQ(items(t->frmlimitorder().CBlimitorderdis), distribution);
    EXPECT_EQ(items(t->frmlimitorder().cblimiordertype),
              (QStringList{"Buy Limit", "Sell Limit", "Buy Stop", "Sell Stop"}));
    // Filled by the sessions' symbol loads: empty at first.
    EXPECT_EQ(t->frmorder().cbsymbols.count(), 0);
    // The symbol boxes stay empty until sessions load their symbols.
    EXPECT_EQ(t->frmlimitorder().cblimitordersymbols.count(), 0);
    EXPECT_EQ(t->frmClosePos().CloseSymbols.count(), 0);
}

TEST(ListsAndBoxes, RowKeyForms)
{
    // Each key is a prefix plus a number. Net keys join "To", the symbol id, the side and the
    // account with no separator, so side -1 reads as "-1": symbol 12, side 1, account 1001 gives
    // "To1211001". entryOrderAccount takes the session number, marketOrderAccount the account.
    const std::vector<std::pair<QString, QString>> cases = {
        {rowkeys::session(7), "C7"},
        {rowkeys::marketOrderAccount(1001), "C1001"},   // the account
        {rowkeys::entryOrderAccount(3), "C3"},          // the session number
        {rowkeys::marketWatch(12), "S12"},
        {rowkeys::openPosition(5001), "T5001"},
        {rowkeys::pendingOrder(77), "P77"},
        {rowkeys::netTotal(12, -1), "To12-1"},
        {rowkeys::netAccount(12, -1, 1001), "To12-11001"},
        {rowkeys::netAccount(12, 1, 1001), "To1211001"},
    };
    for (const auto &[key, expected] : cases)
        EXPECT_EQ(key, expected);
}

// paneWindow builds a pane's window on its first call and returns the same pointer afterwards.
TEST(PaneWindows, EachPaneGetsItsWindowOnce)
{
    using namespace shellid;
    testsupport::TestTerminal t;
    const std::vector<std::pair<int, QString>> cases = {
        {MarketWatchPane, "frmMW"},     {EntryOrderPane, "frmlimitorder"}, {NewPositionPane, "frmorder"},
        {AccountsPane, "frmMain"},      {TradePane, "frmTrade"},           {NetTradePane, "frmNetTrade"},
        {JournalPane, "frmJournal"},    {PendingPane, "frmPending"},       {ClosePositionPane, "frmClosePos"},
    };
    for (const auto &[pane, name] : cases) {
        QWidget *window = paneWindow(t.terminal(), pane);
        ASSERT_TRUE(window) << pane;
        EXPECT_EQ(window->objectName(), name);
        EXPECT_EQ(paneWindow(t.terminal(), pane), window) << "one instance per run";
    }
    // Panes without a window, and id 0, get nullptr.
    EXPECT_EQ(paneWindow(t.terminal(), AlertsPane), nullptr);
    EXPECT_EQ(paneWindow(t.terminal(), 0), nullptr);
}

} // namespace
