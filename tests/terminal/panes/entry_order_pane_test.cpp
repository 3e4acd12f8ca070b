// The entry-order pane in new-entry mode: price conditions and their batching, the account
// rows, the reset, the handlers, check-all and activation.

#include "terminal/panes/entry_conditions.h"
#include "terminal/shell/label_button.h"
#include "tests/terminal/panes/entry_order_fixture.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using namespace entrytest;

// The colour the pane gives a note in the Result column; a Result with no colour set reads back as
// an invalid QColor.
const QColor Red(255, 0, 0);

// Types 0 to 3 are Buy Limit, Sell Limit, Buy Stop and Sell Stop. Limits use the 10-pip distance
// and stops the 20-pip one. Buy Limit at ask 1.25: price < 1.249, S/L < 1.248, T/P > 1.25. Buy
// Stop at ask 1.25: price > 1.252, S/L < 1.25, T/P > 1.254. Sells start from the bid.
TEST(EntryConditions, EveryTypeWithAndWithoutAnAtPrice)
{
    const struct
    {
        int type;
        double bid, ask;
        const char *atPrice;
        // The price condition never follows the at-price. With an at-price of 1.3 a Buy Stop's S/L
        // hint is 1.3 − 0.002 = 1.298.
        QStringList labels; // condition, price, S/L op, S/L hint, T/P op, T/P hint
    } cases[] = {
        {0, 1.2498, 1.25, "", {"<", "1.249", "<", "1.248", ">", "1.25"}},
        {1, 1.25, 1.2502, "", {">", "1.251", ">", "1.252", "<", "1.25"}},
        {2, 1.2498, 1.25, "", {">", "1.252", "<", "1.25", ">", "1.254"}},
        {3, 1.25, 1.2502, "", {"<", "1.248", ">", "1.25", "<", "1.246"}},
        // With an at-price the hints lie around it.
        {0, 1.2498, 1.25, "1.2", {"<", "1.249", "<", "1.199", ">", "1.201"}},
        {1, 1.25, 1.2502, "1.3", {">", "1.251", ">", "1.301", "<", "1.299"}},
        {2, 1.2498, 1.25, "1.3", {">", "1.252", "<", "1.298", ">", "1.302"}},
        {3, 1.25, 1.2502, "1.2", {"<", "1.248", ">", "1.202", "<", "1.198"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.atPrice);
        // A fresh fixture per case, so no label or edit carries over between cases.
        EntryFixture f;
        f.addAccounts({{11}});
        // Prices are set after the sessions are made: the labels follow the shared model. A Sell
        // Limit shows 1.251 from bid 1.25, not the session's 1.2498.
        f.setPrices(c.bid, c.ask);
        f.chooseSymbol("EURUSD");
        f.chooseType(c.type);
        // The pane reacts to the edit itself and recomputes the labels at once.
        f.pane().txtatprice.setText(c.atPrice);
        EXPECT_EQ(f.labels(), c.labels);
    }
    // The condition price is the number its text shows.
    EXPECT_EQ(conditionPriceText(1.25 - 0.001), "1.249");
}

TEST(EntryConditions, PositionHintsChangeOnlyTheFourSlTpLabels)
{
    EntryFixture f;
    f.addAccounts({{11}});
    f.setPrices(1.2498, 1.25);
    f.chooseSymbol("EURUSD");
    // Arbitrary texts that would be replaced if the first two labels were rewritten.
    f.pane().lblcondition.setText("=");
    f.pane().lblpricecondition.setText("9");
    // In S/L-T/P mode the hints start from the market. A Buy's S/L is < bid 1.2498 − 0.002 =
    // 1.2478 and its T/P > 1.2498 + 0.001. A Sell's S/L is > ask 1.25 + 0.002 = 1.252 and its T/P
    // < 1.249.
    f.pane().EntryMode = frmlimitorder::SltpMode;

    f.pane().PositionSide = "Buy";
    f.pane().refreshConditions();
    EXPECT_EQ(f.labels(), (QStringList{"=", "9", "<", "1.2478", ">", "1.2508"}));
    f.pane().PositionSide = "Sell";
    f.pane().refreshConditions();
    EXPECT_EQ(f.labels(), (QStringList{"=", "9", ">", "1.252", "<", "1.249"}));
    // Any other side changes nothing.
    f.pane().PositionSide = "";
    // The prices move so any recomputation would show in the labels.
    f.setPrices(2, 2.1);
    f.pane().refreshConditions();
    EXPECT_EQ(f.labels(), (QStringList{"=", "9", ">", "1.252", "<", "1.249"}));
}

TEST(EntryConditions, ASymbolNoListedAccountSeesLeavesTheLabels)
{
    EntryFixture f;
    // The only listed session does not know EURUSD.
    f.addAccounts({{11, 1000, 1000, false}});
    const QStringList before{"a", "b", "c", "d", "e", "f"};
    frmlimitorder &p = f.pane();
    QLabel *all[] = {&p.lblcondition, &p.lblpricecondition, &p.lblslcondition,
                     &p.lblslchanged, &p.lbltpcondition,    &p.lbltpchanged};
    for (int i = 0; i < 6; ++i)
        all[i]->setText(before[i]);
    f.chooseSymbol("EURUSD"); // no listed account sees it
    f.pane().refreshConditions();
    EXPECT_EQ(f.labels(), before);
    // EURUSD is still taken as the current symbol, as it is in the terminal's list, even though
    // the labels stay.
    EXPECT_TRUE(f.pane().CurrentSymbol.has_value());
    f.chooseSymbol("GBPUSD"); // not in the terminal's list
    f.pane().refreshConditions();
    EXPECT_EQ(f.labels(), before);
    EXPECT_FALSE(f.pane().CurrentSymbol.has_value());
}

// Every price event of every session asks for the labels; they are worked out once per batch.
TEST(EntryConditions, PriceEventsOfAllSessionsRecomputeOncePerBatch)
{
    // 500 sessions, so one recomputation per price event would show as 500 runs.
    EntryFixture f;
    for (qint32 i = 0; i < 500; ++i)
        f.addAccounts({{1000 + i}});
    f.chooseSymbol("EURUSD");
    f.chooseType(0);
    // Drains whatever the set-up owed, so the run count read next is a settled baseline.
    f.t->refresh().runBatch();
    const int before = EntryOrderProbe::conditionRuns(f.pane());

    f.setPrices(1.3, 1.3002);
    // Each event only marks the labels stale; none recomputes on its own.
    for (const auto &session : f.clients().Children())
        fakeOf(*session).raise().SymbolPricesChanged(f.symbol);
    EXPECT_EQ(EntryOrderProbe::conditionRuns(f.pane()), before);
    EXPECT_EQ(f.pane().lblpricecondition.text(), "1.249"); // stale until the batch ends
    f.t->refresh().runBatch();
    EXPECT_EQ(EntryOrderProbe::conditionRuns(f.pane()), before + 1);
    // Buy Limit at ask 1.3002: price < 1.2992, S/L < 1.2982, T/P > 1.3002.
    EXPECT_EQ(f.labels(), (QStringList{"<", "1.2992", "<", "1.2982", ">", "1.3002"}));
    f.t->refresh().runBatch(); // nothing owed
    EXPECT_EQ(EntryOrderProbe::conditionRuns(f.pane()), before + 1);

    // The pane's own edits recompute at once, so the Submit check never reads stale labels.
    fakeOf(*f.clients().Children().front()).raise().SymbolPricesChanged(f.symbol);
    f.setPrices(1.4, 1.4);
    f.pane().txtatprice.setText("1.3");
    // 1.4 − 0.001; the at-price changes the hints, not the price condition.
    EXPECT_EQ(f.pane().lblpricecondition.text(), "1.399");
    EXPECT_FALSE(EntryOrderProbe::conditionsStale(f.pane()));
}

// Work that waited for the end of a batch itself and asks then gets the labels at once.
TEST(EntryConditions, AskedWhileABatchIsAnnouncedRecomputesAtOnce)
{
    EntryFixture f;
    f.addAccounts({{11}});
    f.chooseSymbol("EURUSD");
    // A refresh client whose flush asks the pane for its labels while the batch is being
    // delivered.
    struct Late final : RefreshClient
    {
        frmlimitorder *pane = nullptr;
        void flushChanges() override { pane->limitorderpricechange(); }
    } late;
    late.pane = &f.pane();
    f.setPrices(1.3, 1.3);
    f.t->refresh().request(&late);
    f.t->refresh().runBatch();
    EXPECT_EQ(f.pane().lblpricecondition.text(), "1.299");
    // The pane answered at once rather than queuing more work, so no batch is left owed.
    EXPECT_FALSE(f.t->refresh().pending());
}

// The labels' recomputation runs before the lists announce the batch's writes.
TEST(EntryConditions, RecomputationRunsFirstInItsBatch)
{
    EntryFixture f;
    f.addAccounts({{11}});
    f.chooseSymbol("EURUSD");
    QStringList seen;
    // Records the label each time the accounts list announces a change.
    QObject::connect(&f.t->frmMain().lvwClients, &QAbstractItemModel::dataChanged,
                     [&] { seen << f.pane().lblpricecondition.text(); });
    f.setPrices(1.3, 1.3);
    f.t->frmMain().lvwClients.setText(1, 5, "written first");
    f.pane().limitorderpricechange();
    f.t->refresh().runBatch();
    // One entry, already showing 1.299. The list's write was announced only in the batch, after
    // the labels were worked out.
    EXPECT_EQ(seen, (QStringList{"1.299"}));
}

TEST(EntryOrderRows, OneRowAnAccountKeyedByItsNumber)
{
    EntryFixture f;
    ReportModel &rows = f.rows();
    // The third argument is the Result column: 2.5 shows as "2.5" and 0 as empty.
    f.pane().Add(70, "0.5", 0);
    f.pane().Add(71, "", 2.5);
    f.pane().Add(70, "9", 0); // a second session of 70: its row stays as it is
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.key(1), "C70");
    EXPECT_EQ(rows.text(1), "70");
    EXPECT_EQ(rows.text(1, 1), "0.5");
    EXPECT_EQ(rows.text(1, 2), "");
    EXPECT_EQ(rows.text(2, 2), "2.5");

    // A note replaces the Result text and colours it red.
    f.pane().addNote("Not Enough Money", 71);
    EXPECT_EQ(rows.text(2, 2), "Not Enough Money");
    EXPECT_EQ(rows.textColor(2, 2), Red);
    f.pane().addNote("x", 99); // not listed: nothing
    // Amounts are found by row key, not by account number.
    f.pane().updateAmount(0, 1.25, "C71");
    EXPECT_EQ(rows.text(2, 1), "1.25");
    f.pane().updateAmount(0, 1, "C9"); // no such row
    rows.setChecked(1, true);
    f.pane().uncheckall();
    EXPECT_FALSE(rows.checked(1));
    // Clears column 2 of every row.
    f.pane().clearresult();
    EXPECT_EQ(rows.text(2, 2), "");

    f.pane().Remove(70);
    EXPECT_FALSE(rows.contains("C70"));
    f.pane().Remove(99);
    EXPECT_EQ(rows.count(), 1);
}

// The rows are the accounts': removing a session and renumbering the others leaves them as
// they are.
TEST(EntryOrderRows, RowsStayWithTheirAccountsWhenSessionsAreRenumbered)
{
    EntryFixture f;
    f.addAccounts({{11}, {12}, {13}});
    f.pane().updateAmount(0, 0.3, "C13");
    // Removing account 11's row and then its session must not disturb the other rows, which are
    // keyed by account.
    f.pane().Remove(11); // logout of the first account
    f.clients().Remove("C1");
    ASSERT_EQ(f.rows().count(), 2);
    EXPECT_EQ(f.rows().text(f.rows().position("C12")), "12");
    EXPECT_EQ(f.rows().text(f.rows().position("C13")), "13");
    // The amount typed for 13 survives the renumbering.
    EXPECT_EQ(f.rows().text(f.rows().position("C13"), 1), "0.3");
}

TEST(EntryOrderReset, CancelAndClearResetTheSameButClearKeepsResults)
{
    // Both reset paths run the same steps; only whether the Result column is kept differs.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cmdcancel_Click" : "clearFrmlimit");
        EntryFixture f;
        f.addAccounts({{11}, {12}});
        f.chooseSymbol("EURUSD");
        f.chooseType(2);
        frmlimitorder &p = f.pane();
        // Puts the pane into the state an edit leaves, so every field the reset restores has
        // something to undo.
        p.EntryMode = frmlimitorder::LimitOrdersMode;
        p.EditFlag = true;
        p.ManagedPositionRow = "T5";
        p.txtlimitorderammount.setText("2");
        {
            // The labels keep the hints of an empty at-price, which the reset brings back.
            const QSignalBlocker quiet(p.txtatprice);
            p.txtatprice.setText("1.3");
        }
        p.txtsl.setText("1.2");
        p.txttp.setText("1.4");
        for (QWidget *w : std::initializer_list<QWidget *>{&p.cblimiordertype, &p.cblimitordersymbols,
                                                           &p.CBlimitorderdis, &p.chkAllClients,
                                                           &p.lvwConClientsView(), &p.txtatprice})
            w->setEnabled(false);
        p.cmdlimiorderdis.hide();
        p.cmdcancel.show();
        p.lblcondition.hide();
        p.lblpricecondition.hide();
        p.chkAllClients.setChecked(true); // checks both rows
        f.rows().setText(1, 1, "1");
        f.rows().setText(1, 2, "Success Result");
        // Captured so the reset can be shown to leave the labels alone.
        const QStringList labels = f.labels();

        // clearFrmlimit keeps the Result column; cmdcancel_Click empties it.
        cancel ? p.cmdcancel_Click() : p.clearFrmlimit();

        // An empty EntryMode is the new-entry mode.
        EXPECT_EQ(p.EntryMode, "");
        EXPECT_FALSE(p.EditFlag);
        EXPECT_EQ(p.ManagedPositionRow, "");
        for (QLineEdit *box : {&p.txtlimitorderammount, &p.txtatprice, &p.txtsl, &p.txttp})
            EXPECT_EQ(box->text(), "");
        for (QWidget *w : std::initializer_list<QWidget *>{&p.cblimiordertype, &p.cblimitordersymbols,
                                                           &p.CBlimitorderdis, &p.chkAllClients,
                                                           &p.lvwConClientsView(), &p.txtatprice})
            EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
        EXPECT_FALSE(p.cmdlimiorderdis.isHidden());
        EXPECT_TRUE(p.cmdcancel.isHidden());
        EXPECT_FALSE(p.lblcondition.isHidden());
        EXPECT_FALSE(p.lblpricecondition.isHidden());
        EXPECT_FALSE(p.chkAllClients.isChecked());
        EXPECT_FALSE(f.rows().checked(1) || f.rows().checked(2));
        EXPECT_EQ(f.amount(11), "");
        EXPECT_EQ(f.result(11), cancel ? "" : "Success Result");
        // Kept: the order type, the symbol and the label texts.
        EXPECT_EQ(p.cblimiordertype.currentText(), "Buy Stop");
        EXPECT_EQ(p.cblimitordersymbols.currentText(), "EURUSD");
        EXPECT_EQ(f.labels(), labels);
    }
}

TEST(EntryOrderHandlers, ChoosingASymbolClearsTheRowsAndBoxes)
{
    EntryFixture f;
    f.addAccounts({{11}, {12}});
    // GBPUSD first, so choosing EURUSD next is a real change.
    f.chooseSymbol("GBPUSD");
    frmlimitorder &p = f.pane();
    p.chkAllClients.setChecked(true);
    f.rows().setText(1, 1, "0.5");
    f.rows().setText(2, 2, "note");
    p.txtatprice.setText("1.2");
    p.txtlimitorderammount.setText("1");
    p.cmdsubmitlimiorder.setEnabled(true);
    f.setPrices(1.1, 1.1);

    f.chooseSymbol("EURUSD");

    EXPECT_EQ(p.CurrentSymbol->Name(), "EURUSD");
    EXPECT_EQ(f.amount(11), "");
    EXPECT_EQ(f.result(12), "");
    EXPECT_FALSE(f.rows().checked(1) || f.rows().checked(2));
    EXPECT_FALSE(p.chkAllClients.isChecked());
    EXPECT_EQ(p.txtatprice.text(), "");
    EXPECT_EQ(p.txtlimitorderammount.text(), "");
    EXPECT_FALSE(p.cmdsubmitlimiorder.isEnabled());
    // 1.1 − 0.001: the labels are worked out for the newly chosen symbol at the current prices.
    EXPECT_EQ(p.lblpricecondition.text(), "1.099");
}

TEST(EntryOrderHandlers, EveryEditDisablesSubmitAndKeysAreFiltered)
{
    EntryFixture f;
    f.addAccounts({{11}});
    f.chooseSymbol("EURUSD");
    frmlimitorder &p = f.pane();
    const std::vector<std::pair<const char *, std::function<void()>>> edits = {
        {"type", [&] { f.chooseType(1); }},
        {"distribution", [&] { emit p.CBlimitorderdis.activated(1); }},
        {"at-price", [&] { p.txtatprice.setText("1"); }},
        {"amount", [&] { p.txtlimitorderammount.setText("3"); }},
        {"S/L", [&] { p.txtsl.setText("0.5"); }},
        {"T/P", [&] { p.txttp.setText("9"); }},
    };
    // Submit is enabled again before each edit, so each edit is shown to disable it on its own.
    for (const auto &[name, edit] : edits) {
        p.cmdsubmitlimiorder.setEnabled(true);
        edit();
        EXPECT_FALSE(p.cmdsubmitlimiorder.isEnabled()) << name;
    }
    // A consistent Sell Limit (at-price above 1.251, S/L above and T/P below the hints)
    // enables Submit through the accounts window's check.
    p.txtsl.clear();
    p.txttp.clear();
    p.txtatprice.setText("1.26");
    EXPECT_TRUE(p.cmdsubmitlimiorder.isEnabled());

    for (QLineEdit *box : {&p.txtatprice, &p.txtlimitorderammount, &p.txtsl, &p.txttp}) {
        box->clear();
        // A letter, a second point and a minus are refused, leaving "1.25".
        QTest::keyClicks(box, "1a.2.-5");
        EXPECT_EQ(box->text(), "1.25") << box->objectName().toStdString();
        box->clearFocus();
        box->setFocus();
        // A tab focus-in selects the whole text, as if the operator came to retype it.
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &focus);
        EXPECT_EQ(box->selectedText(), "1.25");
    }
}

TEST(EntryOrderCheckAll, AnAccountWithoutEquityIsNotedAndTheOthersChecked)
{
    EntryFixture f;
    // Equities 0 and −5 have no balance; 500 and 10 do.
    f.addAccounts({{11, 0}, {12, 500}, {13, -5}, {14, 10}});
    frmlimitorder &p = f.pane();
    // A Result on account 12's row, which the check-all empties.
    f.rows().setText(2, 2, "old");

    p.LblCheck_Click();

    EXPECT_TRUE(p.chkAllClients.isChecked());
    EXPECT_EQ(p.LblCheck().text(), "Uncheck All");
    EXPECT_EQ(f.result(11), "No Balance");
    EXPECT_EQ(f.rows().textColor(f.row(11), 2), Red);
    EXPECT_FALSE(f.rows().checked(f.row(11)));
    EXPECT_FALSE(f.rows().checked(f.row(13)));
    EXPECT_EQ(f.result(13), "No Balance");
    // The later checks are the pane's own: they raise no item-check event, so the first
    // row's note stays.
    EXPECT_TRUE(f.rows().checked(f.row(12)));
    EXPECT_TRUE(f.rows().checked(f.row(14)));
    EXPECT_EQ(f.result(12), "");

    // The second click unchecks every row and turns the label back.
    p.LblCheck_Click();
    EXPECT_EQ(p.LblCheck().text(), "Check All");
    EXPECT_FALSE(f.rows().checked(f.row(12)) || f.rows().checked(f.row(14)));
    EXPECT_EQ(f.result(11), "No Balance"); // unchecking keeps the Results

    // The operator's toggle of one row empties every Result.
    f.rows().setData(f.rows().index(f.row(12) - 1, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(f.result(11), "");
}

TEST(EntryOrderCheckAll, ClickingARowClearsItsResultAndColour)
{
    EntryFixture f;
    f.addAccounts({{11}, {12}});
    f.pane().addNote("Invalid Amount", 11);
    f.pane().addNote("Invalid Amount", 12);
    // Selects account 12's row, then runs the click handler on the selection.
    f.pane().lvwConClientsView().selectPosition(f.row(12));
    f.pane().lvwConClients_Click();
    EXPECT_EQ(f.result(12), "");
    EXPECT_FALSE(f.rows().textColor(f.row(12), 2).isValid()); // the palette's text colour
    EXPECT_EQ(f.result(11), "Invalid Amount");
}

TEST(EntryOrderActivation, AnEmptySymbolTakesTheFirstItems)
{
    EntryFixture f;
    f.addAccounts({{11}});
    frmlimitorder &p = f.pane();
    // A type that is not the first, to see activation reset it.
    p.cblimiordertype.setCurrentIndex(3);
    f.setPrices(1.2498, 1.25);
    EXPECT_EQ(p.cblimitordersymbols.currentText(), "");

    // With no symbol chosen, activation picks the first type and the first symbol and works out
    // the labels: Buy Limit, 1.25 − 0.001.
    p.Form_Activate();
    EXPECT_EQ(p.cblimiordertype.currentIndex(), 0);
    EXPECT_EQ(p.cblimitordersymbols.currentText(), "EURUSD");
    EXPECT_EQ(p.lblpricecondition.text(), "1.249");

    // With a symbol chosen it does nothing; so it does without the terminal's symbol list.
    p.cblimiordertype.setCurrentIndex(2);
    p.Form_Activate();
    EXPECT_EQ(p.cblimiordertype.currentIndex(), 2);
    p.cblimitordersymbols.setCurrentIndex(-1);
    // Without the terminal's symbol list, activation chooses nothing.
    f.t->state().TerminalSymbols.reset();
    p.Form_Activate();
    EXPECT_EQ(p.cblimitordersymbols.currentText(), "");

    // Showing the pane activates it.
    f.t->state().TerminalSymbols.emplace();
    // Lets show() run the pane's show handling without a window on screen.
    p.setAttribute(Qt::WA_DontShowOnScreen);
    p.show();
    EXPECT_EQ(p.cblimitordersymbols.currentText(), "EURUSD");
}

} // namespace
