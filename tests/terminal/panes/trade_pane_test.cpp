// The Trade pane: its rows, what it feeds the net positions, the replacement of a position,
// the close of the checked positions, its context menu, its resize rules and its gallery.

#include "positions_fixture.h"

#include "terminal/app/command_registry.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/question_box.h"
#include "terminal/app/shell.h"
#include "terminal/app/shell_menus.h"
#include "terminal/sessions/server_times.h"
#include "terminal/shell/label_button.h"
#include "tests/support/terminal/gallery.h"
#include "tests/terminal/sessions/session_fixture.h"

#include <QAction>
#include <QFontInfo>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using namespace positions;
using Col = frmTrade::Column;

// Each position's row is keyed "T" plus its ticket. The time goes through FormatServerDateTime
// with the terminal. Money gets two decimals and thousands separators. The icon follows the side:
// 1 for a buy, 2 for a sell.
TEST(TradePane, AddPositionWritesTheRowAndFeedsTheNetPositions)
{
    Fixture f;
    f.session(1000, false); // knows no symbol
    // 1001 is the first session that knows symbol 12, so the net rows must read "EURUSD", not
    // "EURUSD.other" from 1002.
    CClientAPIManager &knows = f.session(1001);
    fakeOf(f.session(1002, false)).addSymbol(12, "EURUSD.other", 1, 1); // later: not asked
    (void)knows;
    f.add(77, kestro::BuyType, 1.5, 1001, "1.2345", -3, 0, 1250.5);

    ASSERT_EQ(f.rows().count(), 1);
    EXPECT_EQ(f.rows().key(1), "T77");
    // Open and close price both start as the open price text. S/L and T/P stay empty, as no stop
    // row names ticket 77.
    const QStringList expected = {"77", "1001", FormatServerDateTime(f.t.terminal(), "02/03/2026 10:15:30"),
                                  "Buy", "1.5", "EURUSD", "1.2345", "1.2345", "", "", "-3.00", "0.00", "1,250.50"};
    for (int column = 0; column < expected.size(); ++column)
        EXPECT_EQ(f.rows().text(1, column), expected[column]) << column;
    // Guards the comparison above: an empty formatted time would let an empty cell pass.
    EXPECT_FALSE(expected[2].isEmpty());
    EXPECT_EQ(f.rows().smallIcon(1), 1);

    // The net rows carry the figures, named by the first session that knows the symbol.
    const int account = f.netRow(1, 1001);
    ASSERT_NE(account, 0);
    EXPECT_EQ(f.net().text(account), "EURUSD");
    EXPECT_EQ(f.net().text(account, frmNetTrade::AmountColumn), "1.5");
    EXPECT_EQ(f.net().text(account, frmNetTrade::AvgPriceColumn), "1.2345");
    EXPECT_EQ(f.net().text(account, frmNetTrade::CommColumn), "-3.00");
    EXPECT_EQ(f.net().text(account, frmNetTrade::ProfitColumn), "1,250.50");
    // The total row of the buy side holds the same 1.5, since only 1001 holds a buy.
    EXPECT_EQ(f.netCell(1, CNetPos::TotalRow, frmNetTrade::AmountColumn), "1.5");

    f.add(78, kestro::SellType, 2, 1001, "1.2340");
    EXPECT_EQ(f.rows().text(2, Col::TypeColumn), "Sell");
    EXPECT_EQ(f.rows().smallIcon(2), 2);
}

// A re-add of a ticket moves its row to the end and rewrites it without doubling the net amounts,
// and it keeps the pending rows tagged with it. RemovePosition then deletes every pending row
// tagged with that ticket.
TEST(TradePane, ReplacingAPositionKeepsOneRowAtTheEndAndItsStopOrders)
{
    Fixture f;
    f.session(1001);
    f.add(77, kestro::BuyType, 1, 1001, "1.2000");
    f.add(78, kestro::BuyType, 2, 1001, "1.2100");
    // Two stop rows for 77, each with one price, and one with both prices for 78.
    f.pendingSlTp(501, 77, "1.1900", "");
    f.pendingSlTp(502, 77, "", "1.2500");
    f.pendingSlTp(503, 78, "1.1800", "1.2600");

    // Every update of a position arrives as a new add of its ticket.
    f.add(77, kestro::BuyType, 1, 1001, "1.2000", 0, 0, 15);
    EXPECT_EQ(f.tradeKeys(), (QStringList{"T78", "T77"}));
    // 3 is 1 + 2: the re-add of 77 replaced its lot instead of adding another.
    EXPECT_EQ(f.netCell(1, 1001, frmNetTrade::AmountColumn), "3");
    EXPECT_EQ(f.netCell(1, CNetPos::TotalRow, frmNetTrade::AmountColumn), "3");
    EXPECT_EQ(f.netCell(1, 1001, frmNetTrade::ProfitColumn), "15.00");
    // The stop orders still exist on the server: their rows stay and their prices show.
    EXPECT_EQ(f.pending().count(), 3);
    // 77 is now row 2: its S/L cell is empty and its T/P reads 502's price with four decimals.
    EXPECT_EQ(f.rows().text(2, Col::SLColumn), "");
    EXPECT_EQ(f.rows().text(2, Col::TPColumn), "1.2500");

    // A position that really goes takes its stop orders along, adjacent rows included.
    f.trade().RemovePosition(77, 1001);
    EXPECT_EQ(f.tradeKeys(), QStringList{"T78"});
    // Only 78's stop row is left.
    ASSERT_EQ(f.pending().count(), 1);
    EXPECT_EQ(f.pending().key(1), "P503");
    EXPECT_EQ(f.netCell(1, 1001, frmNetTrade::AmountColumn), "2");
}

// RemovePosition feeds the row's figures back with the signs flipped. The account and total sell
// rows then hold what position 81 alone would give.
TEST(TradePane, RemovePositionFeedsTheRowsFiguresBackNegated)
{
    Fixture f;
    f.session(1001);
    f.add(80, kestro::SellType, 2, 1001, "1.2000", -3, 0, 1250.5);
    f.add(81, kestro::SellType, 1, 1001, "1.2300", -1.25, 0.5, -10);
    ASSERT_EQ(f.rows().text(1, Col::ProfitColumn), "1,250.50");

    f.trade().RemovePosition(80, 1001);
    // What is left is exactly the other position: -2 lots at the open price, +3, 0, -1250.5.
    for (const qint32 account : {1001, CNetPos::TotalRow}) {
        EXPECT_EQ(f.netCell(-1, account, frmNetTrade::AmountColumn), "1");
        // The net average drops trailing zeros: 1.2300 shows as "1.23".
        EXPECT_EQ(f.netCell(-1, account, frmNetTrade::AvgPriceColumn), "1.23");
        EXPECT_EQ(f.netCell(-1, account, frmNetTrade::CommColumn), "-1.25");
        EXPECT_EQ(f.netCell(-1, account, frmNetTrade::InterestColumn), "0.50");
        EXPECT_EQ(f.netCell(-1, account, frmNetTrade::ProfitColumn), "-10.00");
    }
}

// Removing an unknown ticket, or position 90 whose symbol no session knows, leaves the trade rows,
// the stop row of 90 and the net rows unchanged. A re-add of 90 rewrites row 1 in place instead of
// moving it to the end.
TEST(TradePane, UnknownTicketsAndSymbolsChangeNothing)
{
    Fixture f;
    f.session(1001);
    f.add(90, kestro::BuyType, 1, 1001, "1900.50", 0, 0, 0, 99); // no session knows symbol 99
    f.add(91, kestro::BuyType, 1, 1001, "1.2000");
    f.pendingSlTp(600, 90, "1800", "");
    // The net row count before the removals, to show they touch no net row.
    const int netRows = f.net().count();

    f.trade().RemovePosition(12345, 1001);
    // Ticket 90 is listed, but its symbol 99 is unknown, so this removal is refused too.
    f.trade().RemovePosition(90, 1001);
    EXPECT_EQ(f.tradeKeys(), (QStringList{"T90", "T91"}));
    EXPECT_EQ(f.pending().count(), 1);
    EXPECT_EQ(f.net().count(), netRows);
    // Its replacement reuses the row where it stands.
    f.add(90, kestro::BuyType, 2, 1001, "1900.50", 0, 0, 0, 99);
    EXPECT_EQ(f.tradeKeys(), (QStringList{"T90", "T91"}));
    EXPECT_EQ(f.rows().text(1, Col::AmountColumn), "2");
}

// Close with nothing checked shows a message and no question. With rows checked, the question box
// asks first. Yes sends one CloseMarketOrder per checked row, with its ticket and lots, through
// the session of that row's account.
TEST(TradePane, CloseSelectedPositions)
{
    Fixture f;
    f.trading(1001);
    f.trading(1002);
    f.add(70, kestro::BuyType, 1.5, 1001, "1.2000");
    f.add(71, kestro::SellType, 0.3, 1002, "1.2010");
    f.add(72, kestro::BuyType, 2, 1002, "1.2020");
    CQuestionBox &question = f.t->QuestionBox();

    f.trade().lbbClose().clicked();
    EXPECT_EQ(shownMessages(), QStringList{"No selected positions"});
    EXPECT_FALSE(question.MsgBox().isVisible());

    struct Case
    {
        bool viaBox;            // checked through chkAll, or row by row
        bool rowsCheckedAfter;  // clearing chkAll unchecks only when it was checked
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        // The call log is cleared on each pass, so only this pass's closes are compared.
        f.calls().entries.clear();
        if (c.viaBox) {
            f.trade().chkAll.setChecked(true);
        } else {
            f.trade().chkAll.setChecked(false);
            // Rows 1 and 3 are tickets 70 and 72; 71 in row 2 stays unchecked.
            f.rows().setChecked(1, true);
            f.rows().setChecked(3, true);
        }
        f.trade().lbbClose().clicked();
        ASSERT_TRUE(question.MsgBox().isVisible());
        EXPECT_EQ(question.QuestionType(), 1);
        // Button 1 is the Yes answer; the box is then hidden by hand for the next pass.
        question.m_oMsgBox_ButtonPessed(1); // Yes
        question.Hide();

        QVariantList closes;
        // Each close is recorded as API number, ticket and lots. Sessions 1001 and 1002 were made
        // first and second, so their APIs are 1 and 2.
        for (const auto &entry : f.calls().entries) {
            if (entry.call.member == "CloseMarketOrder")
                closes << QVariant(QStringList{QString::number(entry.api), entry.call.arguments[0].toString(),
                                               entry.call.arguments[1].toString()});
        }
        QVariantList expected = {QStringList{"1", "70", "1.5"}};
        if (c.viaBox)
            expected << QStringList{"2", "71", "0.3"};
        expected << QStringList{"2", "72", "2"};
        EXPECT_EQ(closes, expected) << c.viaBox;
        // All three rows stay: this step only sends the close requests.
        EXPECT_EQ(f.rows().count(), 3);
        EXPECT_FALSE(f.trade().chkAll.isChecked());
        EXPECT_EQ(f.rows().checked(1), c.rowsCheckedAfter) << c.viaBox;
    }
}

// The trade popup shows only for a right click over a row. Showing it enables the three listed
// commands of menu 100030.
TEST(TradePane, ContextMenuOnlyOverRows)
{
    Fixture f;
    f.t->mainWindow().shell().BuildShell();
    QMenu *menu = f.t->mainWindow().shell().popup()->menu(100030);
    ASSERT_NE(menu, nullptr);
    // Every item starts disabled, so the check below shows the popup enabled them.
    for (QAction *item : menu->actions())
        item->setEnabled(false);

    // No rows yet: a right click shows nothing.
    f.trade().lvwOpenPos_MouseDown(Qt::RightButton);
    f.trade().lvwOpenPos_MouseUp();
    EXPECT_FALSE(menu->isVisible());

    f.session(1001);
    f.add(70, kestro::BuyType, 1, 1001, "1.2000");
    f.trade().lvwOpenPos_MouseDown(Qt::LeftButton);
    f.trade().lvwOpenPos_MouseUp();
    EXPECT_FALSE(menu->isVisible());
    f.trade().lvwOpenPos_MouseDown(Qt::RightButton);
    f.trade().lvwOpenPos_MouseUp();
    EXPECT_TRUE(menu->isVisible());
    for (const int id : {100031, 100035, 100064}) {
        const QAction *item = f.t->mainWindow().shell().commands().findControl(100030, id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->isEnabled()) << id;
    }
    menu->hide();
}

// resizeTradePane derives new bounds from the starting layout and the pane size. The list takes
// the full width, and its top stays at 690. The summary becomes width minus 500 (9000 gives 8500),
// but a narrow pane of 400 keeps the start width. The list height is height minus 690 (4000 gives
// 3310), but a low pane of 500 keeps the start height.
TEST(TradePane, ResizeRules)
{
    struct Case
    {
        double width, height;
        double summaryWidth, listTop, listHeight;
    };
    const TradePaneLayout start;
    // The band is 195 + 100 high; the label 100 below it, the list 100 below the label.
    for (const Case c : {Case{9000, 4000, 8500, 690, 3310}, Case{400, 4000, start.summary.width, 690, 3310},
                         Case{9000, 500, 8500, 690, start.list.height}}) {
        const TradePaneLayout l = resizeTradePane(start, c.width, c.height);
        EXPECT_EQ(l.list.width, c.width);
        EXPECT_EQ(l.summary.width, c.summaryWidth);
        EXPECT_EQ(l.summaryBack.height, 295);
        EXPECT_EQ(l.closeLabel.top, 395);
        EXPECT_EQ(l.checkAll.top, 365);
        EXPECT_EQ(l.list.top, c.listTop);
        EXPECT_EQ(l.list.height, c.listHeight);
    }
}

// tradeKeys reads the store, not the view. Under a sort, a re-add still moves 70 to the store's
// end, and a removal drops just its own row.
TEST(TradePane, SortingChangesOnlyTheView)
{
    Fixture f;
    f.session(1001);
    f.add(70, kestro::BuyType, 1, 1001, "1.2000", 0, 0, 300);
    f.add(71, kestro::BuyType, 1, 1001, "1.2000", 0, 0, -20);
    f.add(72, kestro::SellType, 1, 1001, "1.3000", 0, 0, 100, 13);
    f.trade().view().sortBy(Col::ProfitColumn, Qt::AscendingOrder);
    f.add(70, kestro::BuyType, 1, 1001, "1.2000", 0, 0, 5);
    EXPECT_EQ(f.tradeKeys(), (QStringList{"T71", "T72", "T70"}));
    f.trade().view().sortBy(Col::SymbolColumn, Qt::DescendingOrder);
    f.trade().RemovePosition(71, 1001);
    EXPECT_EQ(f.tradeKeys(), (QStringList{"T72", "T70"}));
    // Row 2 is 70, as re-added with profit 5.
    EXPECT_EQ(f.rows().text(2, Col::ProfitColumn), "5.00");
}

// A logout, or an account refused at login completion, removes that account's trade rows and net
// rows, and the totals lose its amounts. The other accounts' rows stay.
TEST(TradePane, ALogoutAndAnInvalidAccountTakeTheAccountOutOfBothPanes)
{
    sessiontest::SessionFixture f;
    ReportModel &trades = f.t->frmTrade().lvwOpenPos;
    ReportModel &net = f.t->frmNetTrade().lvwNetPos;
    CNetPos &netPos = f.t->NetPos();
    const auto tradeAccounts = [&trades] {
        QStringList accounts;
        for (int row = 1; row <= trades.count(); ++row)
            accounts << trades.text(row, Col::AccountColumn);
        return accounts;
    };
    const auto totalAmount = [&](qint32 side) {
        const int row = netPos.NetPositionListItem(12, side, CNetPos::TotalRow);
        return row ? net.text(row, frmNetTrade::AmountColumn) : QStringLiteral("<no row>");
    };
    auto ann = f.connected("ann", 71);
    auto bob = f.connected("bob", 72);
    auto cid = f.connected("cid", 73);
    qint32 ticket = 100;
    // Each session gets a buy of 1 lot and a sell of 2 (tickets 101 to 106), so the totals start
    // at 3 and 6.
    for (const auto &session : {ann, bob, cid}) {
        FakeClientApi &api = sessiontest::fakeOf(session);
        api.addSymbol(12, "EURUSD", 1.2001, 1.2003);
        api.raise().NewOpenPosition(api.addPosition(++ticket, kestro::BuyType, 1, 1.2, 12));
        api.raise().NewOpenPosition(api.addPosition(++ticket, kestro::SellType, 2, 1.21, 12));
    }
    ASSERT_EQ(tradeAccounts(), (QStringList{"71", "71", "72", "72", "73", "73"}));
    ASSERT_EQ(totalAmount(1), "3");
    ASSERT_EQ(totalAmount(-1), "6");

    f.t->frmMain().LogoutClient("C1");
    EXPECT_EQ(tradeAccounts(), (QStringList{"72", "72", "73", "73"}));
    EXPECT_EQ(netPos.NetPositionListItem(12, 1, 71), 0);
    EXPECT_EQ(netPos.NetPositionListItem(12, -1, 71), 0);
    // 2 and 4: ann's buy of 1 and sell of 2 are gone from the totals.
    EXPECT_EQ(totalAmount(1), "2");
    EXPECT_EQ(totalAmount(-1), "4");

    // Bob's account is refused at his (new) login completion.
    sessiontest::fakeOf(bob).answers["SelectAccount"] = orbiton::InvalidAccountResult;
    sessiontest::fakeOf(bob).raise().AllDataAreLoaded();
    sessiontest::closeMessages();
    // Column 4 of bob's session row shows the refusal text.
    EXPECT_EQ(f.cell("C2", 4), "Invalid account ID");
    EXPECT_EQ(tradeAccounts(), (QStringList{"73", "73"}));
    EXPECT_EQ(netPos.NetPositionListItem(12, 1, 72), 0);
    EXPECT_EQ(netPos.NetPositionListItem(12, -1, 72), 0);
    EXPECT_EQ(totalAmount(1), "1");
    EXPECT_EQ(totalAmount(-1), "2");
    EXPECT_NE(netPos.NetPositionListItem(12, 1, 73), 0);
    EXPECT_EQ(net.count(), 4); // cid's two rows and the two totals
}

// Renders six positions with one row checked and a long summary. The summary band must use a
// fixed-pitch font. The picture must be wider than 500, which also fails when nothing is saved,
// since renderPane then returns 0.
TEST(TradePane, GalleryWithSummary)
{
    Fixture f;
    f.sixPositions();
    f.rows().setChecked(2, true);
    frmTrade &pane = f.trade();
    pane.lbmSummaries.setText("Balance: 250,000.00  Flt P/L: -597.95  Credit: 0.00  Equity: 249,402.05  "
                              "Used Margin: 8,200.00  Free Margin: 241,202.05  Margin Level: 3041.49%");
    const QFontInfo font(pane.bacSummariesBack.font());
    EXPECT_EQ(pane.bacSummariesBack.font().family(), "Courier New");
    EXPECT_TRUE(font.fixedPitch());
    EXPECT_GT(renderPane(pane, QSize(1100, 260), "trade-pane"), 500);
}

} // namespace
