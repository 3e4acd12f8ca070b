// The market-order pane: its two button modes over the operator's events, the amount box,
// Distribute, Buy and Sell, check all, the entry points the sessions call, the in-place
// Amount editor and the resize rule.

#include "terminal/app/frm_mdi_new.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/sessions/m_general.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/label_button.h"
#include "terminal/shell/shell_ids.h"
#include "tests/support/terminal/gallery.h"
#include "tests/terminal/sessions/session_fixture.h"
#include "tests/terminal/trading/trading_fixture.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace marvane;
using testsupport::openMessages;

// Column indices in the pane's row list; column 0 holds the account number, as EntryPoints reads
// back through column(0).
constexpr int AmountColumn = 1;
constexpr int ResultColumn = 2;

// Adds two things to the trading fixture: choosing a symbol the way the combo does, and showing
// the pane off screen so its geometry and resize handling run.
struct PaneFixture : testsupport::TradingFixture
{
    void chooseSymbol(const QString &name = "EURUSD") { SelectComboItem(pane().cbsymbols, name); }
    void show()
    {
        // WA_DontShowOnScreen lets the pane be shown and laid out without a window appearing. The
        // resize comes after show so the shown pane handles it, and processEvents delivers the
        // pending show and resize events before any geometry is read.
        pane().setAttribute(Qt::WA_DontShowOnScreen);
        pane().show();
        pane().resize(720, 320);
        QApplication::processEvents();
    }
};

// One snapshot of the pane's mode and enabling. The defaulted == lets a step compare the whole
// state at once, and << lets gtest print both sides when they differ, for example "order dis 1 buy
// 1 sell 1 pane 1".
struct Buttons
{
    bool orderMode, disEnabled, buyEnabled, sellEnabled, paneEnabled;
    friend bool operator==(const Buttons &, const Buttons &) = default;
    friend std::ostream &operator<<(std::ostream &out, const Buttons &b)
    {
        return out << (b.orderMode ? "order" : "distribute") << " dis " << b.disEnabled << " buy " << b.buyEnabled
                   << " sell " << b.sellEnabled << " pane " << b.paneEnabled;
    }
};

// isEnabledTo(&pane) reports each button's own flag whatever the pane's state is. A pane disabled
// after Buy therefore still shows its buttons as enabled, and only paneEnabled records the pane.
Buttons buttonsOf(frmorder &pane)
{
    // The mode shows in which buttons are visible; the other ones are hidden.
    EXPECT_EQ(pane.cmddis.isVisibleTo(&pane), !pane.inOrderMode());
    EXPECT_EQ(pane.cmdbuy.isVisibleTo(&pane), pane.inOrderMode());
    EXPECT_EQ(pane.cmdsell.isVisibleTo(&pane), pane.inOrderMode());
    return {pane.inOrderMode(), pane.cmddis.isEnabledTo(&pane), pane.cmdbuy.isEnabledTo(&pane),
            pane.cmdsell.isEnabledTo(&pane), pane.isEnabled()};
}

// The steps run in order on one pane, each starting from the state the step before left. Typing an
// amount enables Distribute, Distribute turns order mode on, and Buy leaves order mode and
// disables the pane until Enableds(true). A Distribute with no checked row stays out of order
// mode.
TEST(MarketOrderPane, ModesAndEnablingOverTheEvents)
{
    PaneFixture f;
    f.connectWithRows({71, 72});
    frmorder &p = f.pane();
    struct Step
    {
        const char *event;
        std::function<void()> run;
        Buttons after;
    };
    const Step steps[] = {
        {"creation", [] {}, {false, false, false, false, true}},
        {"symbol chosen", [&] { f.chooseSymbol(); }, {false, false, false, false, true}},
        {"amount typed", [&] { p.txtammount.setText("4"); }, {false, true, false, false, true}},
        {"type chosen", [&] { emit p.CBdis.activated(1); }, {false, true, false, false, true}},
        {"Distribute", [&] { p.cmddis.click(); }, {true, true, true, true, true}},
        {"Buy", [&] { p.cmdbuy.click(); }, {false, true, true, true, false}},
        {"a result event", [&] { p.Enableds(true); }, {false, true, true, true, true}},
        {"Distribute without a taking-part account",
         [&] {
             // With both rows unchecked, Distribute has no account to spread over; it keeps the
             // mode and opens the one message the end of the test expects.
             f.rows().setChecked(1, false);
             f.rows().setChecked(2, false);
             p.cmddis.click();
         },
         {false, true, true, true, true}},
        {"Sell",
         [&] {
             // Row 1 is checked again so Sell has an account to send for; Sell then disables the
             // pane as Buy did.
             f.rows().setChecked(1, true);
             p.cmdsell_Click();
         },
         {false, true, true, true, false}},
    };
    for (const Step &step : steps) {
        step.run();
        EXPECT_EQ(buttonsOf(p), step.after) << step.event;
    }
    // Only the Distribute with no checked row opened a message; a second entry here would mean
    // another step raised one.
    EXPECT_EQ(openMessages(), QStringList{"No account selected"});
}

// A fresh symbol choice empties the amount box and every row's Amount and Result, and leaves
// paneSymbol naming the chosen symbol.
TEST(MarketOrderPane, ChoosingASymbolEmptiesTheAmountsAndResults)
{
    PaneFixture f;
    f.connectWithRows({71, 72});
    f.rows().setText(1, AmountColumn, "1");
    f.rows().setText(2, ResultColumn, "Not enough money");
    f.pane().txtammount.setText("3");
    f.chooseSymbol();
    EXPECT_EQ(f.pane().txtammount.text(), "");
    EXPECT_EQ(f.column(AmountColumn), (QStringList{"", ""}));
    EXPECT_EQ(f.column(ResultColumn), (QStringList{"", ""}));
    ASSERT_TRUE(f.pane().paneSymbol());
    EXPECT_EQ(f.pane().paneSymbol()->Name(), "EURUSD");
}

TEST(MarketOrderPane, EnterInTheAmountBoxDistributesThenEmptiesTheBox)
{
    PaneFixture f;
    f.t->state().LotDecimals = "1";
    f.connectWithRows({71, 72});
    f.chooseSymbol();
    QLineEdit &box = f.pane().txtammount;
    QTest::keyClicks(&box, "1x.2.5");
    // The box drops the x and the second dot as they are typed.
    EXPECT_EQ(box.text(), "1.25"); // digits and one "." only
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(f.column(AmountColumn), (QStringList{"0.6", "0.6"}));
    EXPECT_EQ(buttonsOf(f.pane()), (Buttons{false, false, true, true, true}));
}

// Distribute runs its checks in this order: the fill message when amount or symbol is missing,
// then nothing when no pane symbol could be set, then nothing for an unknown name. Only after all
// of these does it clear the results and spread the amount.
TEST(MarketOrderPane, DistributeButtonChecksItsFieldsFirst)
{
    PaneFixture f;
    f.connectWithRows({71, 72});
    frmorder &p = f.pane();

    p.cmddis_Click(); // no amount, no symbol
    EXPECT_EQ(openMessages(), QStringList{"Please fill the required fields"});
    // Closing the message lets the later openMessages check start from none.
    testsupport::closeMessages();

    // A symbol chosen while no account row is connected leaves no pane symbol: nothing at all.
    for (int row = 1; row <= f.accounts().count(); ++row)
        f.accounts().setText(row, 2, "Disconnected");
    // Column 2 of the accounts list holds the connection state; the unchanged "kept" and the still
    // empty second result show that Distribute did nothing.
    f.chooseSymbol();
    p.txtammount.setText("2");
    f.rows().setText(1, ResultColumn, "kept");
    p.cmddis_Click();
    EXPECT_EQ(f.column(ResultColumn), (QStringList{"kept", ""}));
    EXPECT_FALSE(p.inOrderMode());

    // An unknown symbol: nothing, and no message.
    for (int row = 1; row <= f.accounts().count(); ++row)
        f.accounts().setText(row, 2, "Connected");
    f.chooseSymbol();
    p.txtammount.setText("2");
    // Renaming the current item leaves the combo's text naming no known symbol; the failed
    // Distribute then also clears paneSymbol.
    p.cbsymbols.setItemText(p.cbsymbols.currentIndex(), "NOSUCH");
    p.cmddis_Click();
    EXPECT_FALSE(p.inOrderMode());
    EXPECT_FALSE(p.paneSymbol());
    EXPECT_TRUE(openMessages().isEmpty());

    // Otherwise the Results go and the amount is spread.
    f.chooseSymbol();
    p.txtammount.setText("2");
    f.rows().setText(2, ResultColumn, "old");
    p.cmddis_Click();
    EXPECT_EQ(f.column(ResultColumn), (QStringList{"", ""}));
    // 2 over the two rows gives 1 each.
    EXPECT_EQ(f.column(AmountColumn), (QStringList{"1", "1"}));
    EXPECT_TRUE(p.inOrderMode());
}

// Sell empties column 4 of the accounts list before failing on the missing symbol; Buy does not.
// Each opens the fill message, so two are open, and the pane stays enabled since nothing was sent.
TEST(MarketOrderPane, SellEmptiesTheNotesFirstBuyNever)
{
    PaneFixture f;
    f.connectWithRows({71});
    f.accounts().setText(1, 4, "note");
    f.pane().cmdbuy_Click(); // no symbol
    EXPECT_EQ(f.accounts().text(1, 4), "note");
    EXPECT_EQ(openMessages(), QStringList{"Please fill the required fields"});
    f.pane().cmdsell_Click();
    EXPECT_EQ(f.accounts().text(1, 4), "");
    EXPECT_TRUE(f.pane().isEnabled());
    EXPECT_EQ(openMessages().size(), 2);
}

// Row 2 is unchecked, so Buy and Sell log two NewMarketOrder calls under 1 and none under 2. The
// pane stays disabled because no result event follows.
TEST(MarketOrderPane, BuyAndSellSendForTheCheckedRows)
{
    PaneFixture f;
    f.connectWithRows({71, 72});
    f.rows().setChecked(2, false);
    f.chooseSymbol();
    f.rows().setText(1, AmountColumn, "0.3");
    f.pane().cmdbuy_Click();
    f.pane().cmdsell_Click();
    EXPECT_EQ(f.t.apis().log().count("NewMarketOrder", 1), 2);
    EXPECT_EQ(f.t.apis().log().count("NewMarketOrder", 2), 0);
    EXPECT_FALSE(f.pane().isEnabled()); // until a result event
}

// Both order combos hold the same three symbols. Removing a symbol other than the chosen one keeps
// each choice. Removing the chosen one leaves no current item and one item left, no symbol in
// either pane, Buy disabled, and a Buy click that sends nothing.
TEST(MarketOrderPane, AChosenSymbolLeavingTheBoxLeavesNoSymbolChosen)
{
    PaneFixture f;
    f.connect(71, 100, 100, {"EURUSD", "GBPUSD"});
    f.pane().Add(71, QString(), 0);
    f.rows().setChecked(1, true);
    frmlimitorder &entry = f.t->frmlimitorder();
    for (QComboBox *box : {&f.pane().cbsymbols, &entry.cblimitordersymbols})
        box->addItems({"EURUSD", "GBPUSD", "USDJPY"});
    SelectComboItem(entry.cblimitordersymbols, "GBPUSD");
    f.chooseSymbol("GBPUSD");

    // Another symbol leaving changes no choice.
    RemoveSymbolFromOrderCombos(f.t.terminal(), "EURUSD");
    EXPECT_EQ(f.pane().cbsymbols.currentText(), "GBPUSD");
    EXPECT_EQ(entry.cblimitordersymbols.currentText(), "GBPUSD");
    ASSERT_TRUE(f.pane().paneSymbol());

    RemoveSymbolFromOrderCombos(f.t.terminal(), "GBPUSD");
    for (QComboBox *box : {&f.pane().cbsymbols, &entry.cblimitordersymbols}) {
        EXPECT_EQ(box->currentIndex(), -1);
        EXPECT_EQ(box->count(), 1);
    }
    EXPECT_FALSE(f.pane().paneSymbol());
    EXPECT_FALSE(entry.CurrentSymbol);
    EXPECT_FALSE(f.pane().cmdbuy.isEnabled());
    f.rows().setText(1, AmountColumn, "0.3");
    f.pane().cmdbuy_Click();
    EXPECT_EQ(f.t.apis().log().count("NewMarketOrder"), 0);
    EXPECT_EQ(openMessages(), QStringList{"Please fill the required fields"});
}

// Check all checks each row whose second connect figure is 100 and writes No Balance on the rest:
// 0, -5, and 74 with no accounts row. Rows already checked stay checked; unchecking clears every
// check and every result.
TEST(MarketOrderPane, CheckAllByEquity)
{
    PaneFixture f;
    f.connect(40000, 100); // beyond the 16-bit range
    f.connect(72, 0);
    f.connect(73, -5);
    for (qint32 account : {40000, 72, 73, 74}) // 74 has no accounts-list row, so no figures
        f.pane().Add(account, "", 0);
    f.rows().setChecked(3, true);
    f.rows().setChecked(4, true);
    frmorder &p = f.pane();

    p.chkAllClients.setChecked(true);
    EXPECT_EQ(f.checks(), (QList<bool>{true, false, true, true}));
    EXPECT_EQ(f.column(ResultColumn), (QStringList{"", "No Balance", "No Balance", "No Balance"}));
    EXPECT_EQ(p.LblCheck().text(), "Uncheck all");

    p.chkAllClients.setChecked(false);
    EXPECT_EQ(f.checks(), (QList<bool>{false, false, false, false}));
    EXPECT_EQ(f.column(ResultColumn), (QStringList{"", "", "", ""}));
    EXPECT_EQ(p.LblCheck().text(), "Check all");

    // Clicking the label toggles the box, and the label then reads with a capital A, unlike the
    // text set through the check box above; the test pins both.
    p.LblCheck_Click();
    EXPECT_TRUE(p.chkAllClients.isChecked());
    EXPECT_EQ(p.LblCheck().text(), "Uncheck All");
    p.LblCheck_Click();
    EXPECT_EQ(p.LblCheck().text(), "Check All");
}

// Only a check change that comes through setData with CheckStateRole, as a view edit does, empties
// the results, and it empties every row's, not only the toggled one.
TEST(MarketOrderPane, OnlyTheOperatorsToggleEmptiesTheResults)
{
    PaneFixture f;
    f.connectWithRows({71, 72}, false);
    f.rows().setText(1, ResultColumn, "a");
    f.rows().setText(2, ResultColumn, "b");
    f.rows().setChecked(1, true); // by code
    EXPECT_EQ(f.column(ResultColumn), (QStringList{"a", "b"}));
    f.rows().setData(f.rows().index(1, 0), Qt::Checked, Qt::CheckStateRole); // by the operator
    EXPECT_EQ(f.column(ResultColumn), (QStringList{"", ""}));
}

// Each row is keyed C plus the account; the third Add argument becomes the Result text, as 2.5 for
// 72.
TEST(MarketOrderPane, EntryPoints)
{
    PaneFixture f;
    frmorder &p = f.pane();
    p.Add(71, "", 0);
    p.Add(72, "1.5", 2.5);
    p.Add(71, "0.1", 0); // replaced, at the end
    EXPECT_EQ(f.column(0), (QStringList{"72", "71"}));
    EXPECT_EQ(f.rows().key(2), "C71");
    EXPECT_EQ(f.column(AmountColumn), (QStringList{"1.5", "0.1"}));
    EXPECT_EQ(f.column(ResultColumn), (QStringList{"2.5", ""}));

    // addNote writes a red Result by default and a green one for NoteTone::Success.
    p.addNote("Not enough money", 72);
    EXPECT_EQ(f.rows().text(1, ResultColumn), "Not enough money");
    EXPECT_EQ(f.rows().textColor(1, ResultColumn), QColor(255, 0, 0));
    p.addNote("Market Order Accepted", 72, frmorder::NoteTone::Success); // a success reads green
    EXPECT_EQ(f.rows().textColor(1, ResultColumn), QColor(0, 200, 0));
    p.addNote("Not enough money", 72);
    // addNote finds the row through its account text, so once row 2's text is 71x, its note to 71
    // writes nothing.
    f.rows().setText(2, 0, "71x"); // not a whole-number text
    p.addNote("Trading Is Closed", 71);
    EXPECT_EQ(f.rows().text(2, ResultColumn), "");

    // UpdateResult and updateAmount go by key instead, so they still reach the row whose text was
    // changed.
    p.UpdateResult("Success", 71);
    p.updateAmount(0, 0.25, "C72");
    EXPECT_EQ(f.column(ResultColumn), (QStringList{"Not enough money", "Success"}));
    EXPECT_EQ(f.rows().text(1, AmountColumn), "0.25");

    // Remove of an account without a row here tells the entry-order pane nothing.
    ReportModel &entry = f.t->frmlimitorder().lvwConClients;
    entry.add("C1", "90");
    p.Remove(90);
    EXPECT_TRUE(entry.contains("C1"));
    // Remove(72) takes out 72's row, leaving only the 71x row.
    p.Remove(72);
    EXPECT_EQ(f.column(0), (QStringList{"71x"}));

    // Enableds(false) disables the controls one by one and leaves the pane itself enabled.
    p.Enableds(false);
    EXPECT_FALSE(p.cmdbuy.isEnabled() || p.cbsymbols.isEnabled() || p.CBdis.isEnabled() || p.txtammount.isEnabled());
    EXPECT_TRUE(p.isEnabled());
}

// A session's row appears only once its data are loaded, keyed C plus the account, with empty
// Amount and Result.
TEST(MarketOrderPane, SessionsAddTheirRowAtLoginCompletionAndTakeItOutAtLogout)
{
    sessiontest::SessionFixture f;
    ReportModel &rows = f.t->frmorder().lvwConClients;
    const auto rowTexts = [&rows] {
        QStringList texts;
        for (int row = 1; row <= rows.count(); ++row)
            texts << rows.key(row) + ":" + rows.text(row, 0) + "|" + rows.text(row, AmountColumn) + "|" +
                         rows.text(row, ResultColumn);
        return texts;
    };
    auto ann = f.connected("ann", 71);
    auto bob = f.connected("bob", 72);
    auto cid = f.connected("cid", 73);
    EXPECT_EQ(rows.count(), 0); // connected, but not yet loaded

    sessiontest::fakeOf(ann).raise().AllDataAreLoaded();
    sessiontest::fakeOf(bob).raise().AllDataAreLoaded();
    EXPECT_EQ(rowTexts(), (QStringList{"C71:71||", "C72:72||"}));

    // A second completion replaces the row, at the end, with its amount and result emptied.
    rows.setText(1, AmountColumn, "1.5");
    rows.setText(1, ResultColumn, "Success");
    sessiontest::fakeOf(ann).raise().AllDataAreLoaded();
    EXPECT_EQ(rowTexts(), (QStringList{"C72:72||", "C71:71||"}));

    // A refused account gets no row.
    sessiontest::fakeOf(cid).answers["SelectAccount"] = orbiton::InvalidAccountResult;
    sessiontest::fakeOf(cid).raise().AllDataAreLoaded();
    EXPECT_EQ(rowTexts(), (QStringList{"C72:72||", "C71:71||"}));
    sessiontest::closeMessages();

    // Logging out the main list's C1 row takes out 71's row, and disconnecting the selected C2
    // takes out 72's.
    f.t->frmMain().LogoutClient("C1");
    EXPECT_EQ(rowTexts(), (QStringList{"C72:72||"}));
    f.t->frmMain().SelectRow("C2");
    f.t->frmMain().MnuDisconnecte_Click();
    EXPECT_EQ(rows.count(), 0);
}

// setDisplayed closes or opens the NewPositionPane and sets the ShowNewPosition action to match,
// while TradePanel's check stays as it was.
TEST(MarketOrderPane, DisplayedSwitchesItsPaneOutsideTheTradePanel)
{
    PaneFixture f;
    frmMdiNew &window = f.t->mainWindow();
    window.MDIForm_Load();
    QAction *view = window.shell().GetAction(shellid::ShowNewPosition);
    QAction *tradePanel = window.shell().GetAction(shellid::TradePanel);
    const bool panelBefore = tradePanel->isChecked();
    f.pane().setDisplayed(false);
    EXPECT_FALSE(f.pane().Displayed());
    EXPECT_TRUE(window.shell().GetPane(shellid::NewPositionPane)->isClosed());
    EXPECT_FALSE(view->isChecked());
    f.pane().setDisplayed(true);
    EXPECT_FALSE(window.shell().GetPane(shellid::NewPositionPane)->isClosed());
    EXPECT_TRUE(view->isChecked());
    EXPECT_EQ(tradePanel->isChecked(), panelBefore);
}

// Three rows with amounts 1, 2 and 3, shown so that header and cell geometry are real.
struct EditorFixture : PaneFixture
{
    EditorFixture()
    {
        connectWithRows({71, 72, 73});
        rows().setText(1, AmountColumn, "1");
        rows().setText(2, AmountColumn, "2");
        rows().setText(3, AmountColumn, "3");
        show();
    }
    ReportView &view() { return pane().listView(); }
    // The x of the column's middle in viewport coordinates, which the mouse-up handler takes as
    // its position.
    int columnMiddle(int column)
    {
        const QHeaderView &header = *view().header();
        return header.sectionViewportPosition(column) + header.sectionSize(column) / 2;
    }
    // Where the cell shows, in the pane's coordinates.
    QRect cellInPane(int position, int column)
    {
        // The editor is a child of the pane, so the cell's viewport rectangle is moved into pane
        // coordinates before the two are compared.
        const QRect cell = view().cellRect(position, column);
        return QRect(view().viewport()->mapTo(&pane(), cell.topLeft()), cell.size());
    }
    void clickAmount(int position, Qt::MouseButton button = Qt::LeftButton)
    {
        // A click here is a selection followed by the mouse-up handler at the amount column's x.
        view().selectPosition(position);
        pane().lvwConClients_MouseUp(button, columnMiddle(AmountColumn));
    }
};

// The editor opens only for a left click over Amount, covering the cell within a pixel or two,
// with its text selected. Return and leaving it write the trimmed text; Escape drops it.
TEST(MarketOrderPane, AmountEditorOpensOverTheSelectedAmountCell)
{
    EditorFixture f;
    QLineEdit &editor = f.pane().txtLvw;

    f.view().selectPosition(2);
    f.pane().lvwConClients_MouseUp(Qt::LeftButton, f.columnMiddle(0)); // Account column
    EXPECT_FALSE(editor.isVisibleTo(&f.pane()));
    f.clickAmount(2, Qt::RightButton);
    EXPECT_FALSE(editor.isVisibleTo(&f.pane()));

    f.clickAmount(2);
    ASSERT_TRUE(editor.isVisibleTo(&f.pane()));
    EXPECT_EQ(editor.text(), "2");
    EXPECT_EQ(editor.selectedText(), "2");
    const QRect cell = f.cellInPane(2, AmountColumn);
    EXPECT_EQ(editor.geometry().top(), cell.top());
    EXPECT_NEAR(editor.geometry().left(), cell.left(), 1);
    EXPECT_NEAR(editor.geometry().width(), cell.width(), 2);

    editor.setText("  0.75 ");
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_FALSE(editor.isVisibleTo(&f.pane()));
    EXPECT_EQ(f.rows().text(2, AmountColumn), "0.75");

    f.clickAmount(3);
    editor.setText("9");
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisibleTo(&f.pane()));
    EXPECT_EQ(f.rows().text(3, AmountColumn), "3");

    // Leaving the editor writes too.
    f.clickAmount(1);
    editor.setText(" 5");
    f.pane().txtLvw_LostFocus();
    EXPECT_EQ(f.rows().text(1, AmountColumn), "5");
}

// The editor is placed by the shown cell, below row 3's, yet Return writes the store row that was
// clicked.
TEST(MarketOrderPane, AmountEditorFollowsTheSortedRow)
{
    EditorFixture f;
    f.view().sortBy(0, Qt::DescendingOrder); // 73, 72, 71
    f.clickAmount(1);                       // store row 1 (71) shows last
    const QRect cell = f.cellInPane(1, AmountColumn);
    EXPECT_EQ(f.pane().txtLvw.geometry().top(), cell.top());
    EXPECT_GT(cell.top(), f.cellInPane(3, AmountColumn).top());
    f.pane().txtLvw.setText("7");
    QTest::keyClick(&f.pane().txtLvw, Qt::Key_Return);
    EXPECT_EQ(f.rows().text(1, AmountColumn), "7");
}

TEST(MarketOrderPane, ResizeRuleInTwips)
{
    struct Case
    {
        double main, pane, innerWidth, innerHeight, top;
        std::optional<double> width, height;
    };
    // In twips, case 1's pane equals 15 % of 20000 and gets no size. The other figures fit width =
    // innerWidth − 205 and height = innerHeight − top − 30: 3001 − 205 = 2796 and 2000 − 1320 − 30
    // = 650. A result of 0 is kept, and negative ones (200 − 205, 1000 − 1350) give none.
    const Case cases[] = {
        {20000, 3000, 3000, 2000, 1320, std::nullopt, std::nullopt}, // 15 % of 20000 >= 3000
        {20000, 3001, 3001, 2000, 1320, 2796, 650},
        {10000, 7000, 200, 1000, 1320, std::nullopt, std::nullopt}, // both too small
        {10000, 7000, 7000, 1350, 1320, 6795, 0},
    };
    for (const Case &c : cases) {
        const OrderListSize size = orderListSize(c.main, c.pane, c.innerWidth, c.innerHeight, c.top);
        EXPECT_EQ(size.width, c.width) << c.pane;
        EXPECT_EQ(size.height, c.height) << c.pane;
    }
}

TEST(MarketOrderPane, ResizeAppliesTheColumnPercents)
{
    PaneFixture f;
    // 15 % of a 1000-pixel main window is 150, below the 900-pixel pane.
    f.t->mainWindow().resize(1000, 700); // 15 % is narrower than the pane
    f.show();
    f.pane().resize(900, 400);
    const QHeaderView &header = *f.pane().listView().header();
    const double list = f.pane().listView().width();
    EXPECT_NEAR(header.sectionSize(0) / list, 0.20, 0.01);
    EXPECT_NEAR(header.sectionSize(1) / list, 0.12, 0.01);
    EXPECT_NEAR(header.sectionSize(2) / list, 0.67, 0.01);
}

// Hovering bolds the label; a mouse move the pane receives at (5, 300) unbolds it.
TEST(MarketOrderPane, CheckLabelLightsOffOverTheBackground)
{
    PaneFixture f;
    f.show();
    LabelButton &label = f.pane().LblCheck();
    emit label.hovered();
    EXPECT_TRUE(label.font().bold());
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 300), QPointF(5, 300), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&f.pane(), &move);
    EXPECT_FALSE(label.font().bold());
}

// Two lot decimals, 3.5 spread over three rows and one red note, with the refresh batch run before
// the pane is saved as an image.
TEST(MarketOrderPane, Gallery)
{
    PaneFixture f;
    f.t->state().LotDecimals = "2";
    f.connectWithRows({100231, 100232, 100233});
    f.show();
    f.chooseSymbol();
    f.pane().txtammount.setText("3.5");
    f.pane().cmddis_Click();
    f.pane().addNote("Not enough money", 100233);
    f.t->refresh().runBatch();
    ASSERT_TRUE(f.pane().inOrderMode());
    EXPECT_FALSE(testsupport::saveToGallery(f.pane(), "market-order-pane").isEmpty());
}

} // namespace
