// The pending-orders pane: type texts, rows, the S/L and T/P cells of the managed positions,
// the double click, the context menu and the pane switch.

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/shell_menus.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/shell_ids.h"
#include "tests/terminal/panes/entry_order_fixture.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace marvane;
using namespace entrytest;
using kestro::OperationTypeEnum;

// Checks both text writers against tables. orderTypeText maps an order type and side to the pane's
// caption. requestTypeText maps a request code and side, writing the ticket into "CP" captions.
// Pairs outside the usual ones get fallback texts: "Limit Orders" for side 0, "SLTP " for a stop
// side on a Manage order, a single space for order type 1.
TEST(PendingTypeTexts, EveryWriterAndCode)
{
    // Type and side are plain ints, cast to the enums at the call, so the table can also hold the
    // sides that only reach the fallbacks.
    const struct
    {
        int orderType;
        int side;
        const char *text;
    } orders[] = {
        {2, 1, "Buy limit"},     {2, -1, "Sell limit"},    {2, 2, "Buy stop"}, {2, -2, "Sell stop"},
        {3, 1, "Buy(Manage)"},   {3, -1, "Sell(Manage)"},  {2, 0, "Limit Orders"},
        {3, 2, "SLTP "},         {1, 1, " "},
    };
    // The streamed pair names the failing entry, since every entry runs in this one test.
    for (const auto &o : orders)
        EXPECT_EQ(frmPending::orderTypeText(kestro::OrdersTypeEnum(o.orderType), OperationTypeEnum(o.side)), o.text)
            << o.orderType << "," << o.side;
    // "LO" capitalises the second word, unlike orderTypeText. "OP" writes the stop sides as the
    // plain side: 2 gives "Buy", -2 gives "Sell".
    const struct
    {
        const char *code;
        int side;
        const char *text;
    } requests[] = {
        {"LO", 1, "Buy Limit"}, {"LO", -1, "Sell Limit"},         {"LO", 2, "Buy Stop"},
        {"LO", -2, "Sell Stop"}, {"CP", 1, "Buy(Close 1234)"},    {"CP", -1, "Sell(Close 1234)"},
        {"OP", 1, "Buy"},       {"OP", 2, "Buy"},                 {"OP", -1, "Sell"},
        {"OP", -2, "Sell"},
    };
    // 1234 is the ticket that "CP" writes into its caption; the other codes leave it out.
    for (const auto &r : requests)
        EXPECT_EQ(frmPending::requestTypeText(r.code, OperationTypeEnum(r.side), 1234), r.text)
            << r.code << "," << r.side;
}

// AddOrder keys each row "P" and the order number, so a second add of 501 rewrites that row. The
// cells run order, account, type, amount, symbol, price, S/L, T/P, time.
TEST(PendingRows, OneRowPerOrderWithFormattedCells)
{
    EntryFixture f;
    frmPending &pane = f.t->frmPending();
    ReportModel &rows = pane.lvwPending;
    pane.AddOrder(f.order(501, kestro::LimitOrdersType, kestro::BuyStopType, 1.5, 1.26), 70);
    pane.AddOrder(f.order(502, kestro::LimitOrdersType, kestro::SellType, 2, 1.3, 1.31, 1.2), 71);
    pane.AddOrder(f.order(501, kestro::LimitOrdersType, kestro::BuyStopType, 3, 1.27), 70); // replaced

    // Two rows, not three: the second add of 501 wrote over the first, and its amount 3 and price
    // 1.27 are what the row shows.
    ASSERT_EQ(rows.count(), 2);
    const int row = rows.position("P501");
    ASSERT_NE(row, 0);
    QStringList cells;
    // Prices get four decimals ("1.2700"). S/L and T/P of 0 stay blank rather than "0.0000". The
    // time is rewritten from day/month/year text into year-month-day.
    for (int c = 0; c < 9; ++c)
        cells << rows.text(row, c);
    EXPECT_EQ(cells, (QStringList{"501", "70", "Buy stop", "3", "EURUSD", "1.2700", "", "", "2026-03-02 10:15:00"}));
    const int other = rows.position("P502");
    EXPECT_EQ(rows.text(other, 6), "1.3100");
    EXPECT_EQ(rows.text(other, 7), "1.2000");
    // A limit order belongs to no position, so its tag stays empty; only Manage rows carry a
    // position ticket.
    EXPECT_EQ(rows.tag(other), "");

    // A request held pending: formatted through the symbol, no tag.
    pane.Add(600, 72, "CP", kestro::SellType, 0.5, f.symbol, 1.25, 0, 1.3, "02/03/2026 11:00:00", 1234);
    // The same request is held twice, so the count of 3 below shows Add also replaces its row by
    // key.
    pane.Add(600, 72, "CP", kestro::SellType, 0.5, f.symbol, 1.25, 0, 1.3, "02/03/2026 11:00:00", 1234);
    const int held = rows.position("P600");
    EXPECT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.text(held, 2), "Sell(Close 1234)");
    EXPECT_EQ(rows.text(held, 5), "1.2500");
    // The S/L of 0 leaves the cell blank, as for orders.
    EXPECT_EQ(rows.text(held, 6), "");
    EXPECT_EQ(rows.text(held, 7), "1.3000");
    EXPECT_EQ(rows.text(held, 8), "2026-03-02 11:00:00");

    // Remove and Removeorder both take order numbers. Numbers that match no row leave the list as
    // it was, which the count of 2 confirms.
    pane.Remove(502);
    pane.Remove(9999);
    pane.Removeorder(9999);
    EXPECT_EQ(rows.count(), 2);
    EXPECT_FALSE(rows.contains("P502"));
}

// A Manage (SlTpType) order writes its S/L and T/P into columns 8 and 9 of the open-position row
// its tag names. The order's last argument is that position ticket. Position 78 is never tagged,
// so its own cells must not change.
TEST(PendingRows, ManageOrdersKeepThePositionsSlTpInStep)
{
    EntryFixture f;
    frmPending &pane = f.t->frmPending();
    ReportModel &positions = f.t->frmTrade().lvwOpenPos;
    const int position = f.addPosition(77, 70, "Sell", "1", "1.2");
    f.addPosition(78, 70, "Buy", "1", "1.2", "1.1", "1.3");

    pane.AddOrder(f.order(801, kestro::SlTpType, kestro::BuyType, 1, 0, 1.1, 1.3, 77), 70);
    const int row = pane.lvwPending.position("P801");
    EXPECT_EQ(pane.lvwPending.text(row, 2), "Buy(Manage)");
    EXPECT_EQ(pane.lvwPending.tag(row), "77");
    // Written with four decimals, while position 78 keeps the text it was added with ("1.1").
    EXPECT_EQ(positions.text(position, 8), "1.1000");
    EXPECT_EQ(positions.text(position, 9), "1.3000");

    // A second Manage row of the same position; removing the first empties both cells, as the
    // pane has always done, until the other row is written again.
    pane.AddOrder(f.order(802, kestro::SlTpType, kestro::BuyType, 1, 0, 1.15, 0, 77), 70);
    pane.Removeorder(801);
    EXPECT_EQ(positions.text(position, 8), "");
    EXPECT_EQ(positions.text(position, 9), "");
    EXPECT_TRUE(pane.lvwPending.contains("P802"));
    EXPECT_EQ(positions.text(positions.position("T78"), 8), "1.1"); // another position untouched

    // Updateaccount copies the position's account into its Manage rows.
    positions.setText(position, 1, "71");
    // The account comes from the position row, not from the order, so changing the position's
    // account cell is all it takes.
    pane.Updateaccount();
    EXPECT_EQ(pane.lvwPending.text(pane.lvwPending.position("P802"), 1), "71");
}

// Account 700 shares its leading digits with 70, so a match by prefix would also take its row. The
// rows that stay keep their order.
TEST(PendingRows, RemoveClientinfoTakesExactlyThatAccountsRows)
{
    EntryFixture f;
    frmPending &pane = f.t->frmPending();
    // Orders 900 to 905 go to these accounts in turn: 900, 902 and 904 belong to 70.
    const qint32 accounts[] = {70, 71, 70, 700, 70, 71};
    for (int i = 0; i < 6; ++i)
        pane.AddOrder(f.order(900 + i, kestro::LimitOrdersType, kestro::BuyType, 1, 1.2), accounts[i]);
    pane.removeClientinfo(70);
    QStringList left;
    for (int row = 1; row <= pane.lvwPending.count(); ++row)
        left << pane.lvwPending.text(row) + ":" + pane.lvwPending.text(row, 1);
    EXPECT_EQ(left, (QStringList{"901:71", "903:700", "905:71"}));
}

// Shows the pending pane off screen at a fixed size, so the view lays out rows whose rectangles
// give real click points.
struct DoubleClick : EntryFixture
{
    DoubleClick()
    {
        pending().setAttribute(Qt::WA_DontShowOnScreen);
        pending().resize(700, 300);
        pending().show();
    }
    frmPending &pending() { return t->frmPending(); }
    // Takes a view row, not a store row: after a sort it follows the view's order. The point is
    // the centre of that row's first cell.
    QPoint rowPoint(int viewRow)
    {
        ReportView &view = pending().lvwPendingView();
        return view.visualRect(view.model()->index(viewRow, 0)).center();
    }
};

// A double click on a row whose symbol no connected account lists raises an alert and runs
// nothing. On a listed symbol it puts that symbol into the entry pane, runs one command and
// selects the row.
TEST(PendingDoubleClick, OpensTheEditOfTheRowUnderTheMouse)
{
    DoubleClick f;
    QSignalSpy commands(&f.t->mainWindow().shell(), &MDockableGeneral::execute);
    // With no row under the point, neither a command nor a message follows.
    f.pending().lvwPending_DblClick(QPoint(5, 5)); // an empty list
    EXPECT_EQ(commands.count(), 0);
    EXPECT_TRUE(takeMessages().isEmpty());

    f.pending().AddOrder(f.order(11, kestro::LimitOrdersType, kestro::BuyType, 1, 1.2), 70);
    // Order 12 takes the symbol name current at its add, so it is the row that reads AUDCAD.
    f.symbolModel->setName("AUDCAD"); // a symbol no pane lists
    f.pending().AddOrder(f.order(12, kestro::LimitOrdersType, kestro::BuyType, 1, 1.2), 70);
    f.symbolModel->setName("EURUSD");
    // Sorted by order number, descending: the view's first row is the store's second.
    f.pending().lvwPendingView().sortBy(0, Qt::DescendingOrder);

    // After the descending sort, view row 0 is order 12.
    f.pending().lvwPending_DblClick(f.rowPoint(0));
    EXPECT_EQ(takeMessages(), (QStringList{"Alert: AUDCAD is not visible for any of the connected accounts"}));
    EXPECT_EQ(commands.count(), 0);

    f.pending().lvwPending_DblClick(f.rowPoint(1));
    EXPECT_EQ(f.pane().cblimitordersymbols.currentText(), "EURUSD");
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), 100060);
    // The selection is reported as the store row of order 11, not as the view index clicked.
    EXPECT_EQ(f.pending().selectedPosition(), f.pending().lvwPending.position("P11"));
}

// The pending popup shows only for a right-button press and release over a row: an empty list or
// the left button leaves it hidden. Form_Resize then gives the columns equal shares of the width,
// widening any column that needs more.
TEST(PendingContextMenu, ShowsOnlyWithRowsAndResizeSharesTheWidth)
{
    DoubleClick f;
    frmMdiNew &window = f.t->mainWindow();
    window.MDIForm_Load();
    QMenu *menu = window.shell().popup()->menu(shellid::PendingPopup);
    // The popup is looked up after MDIForm_Load; without it the rest of the test cannot run.
    ASSERT_NE(menu, nullptr);
    // No rows yet: the right button over the empty list shows nothing.
    f.pending().lvwPending_MouseDown(Qt::RightButton, QPoint(5, 5));
    f.pending().lvwPending_MouseUp(QPoint(5, 5));
    EXPECT_FALSE(menu->isVisible());

    f.pending().AddOrder(f.order(11, kestro::LimitOrdersType, kestro::BuyType, 1, 1.2), 70);
    f.pending().lvwPending_MouseDown(Qt::LeftButton, f.rowPoint(0));
    f.pending().lvwPending_MouseUp(f.rowPoint(0));
    EXPECT_FALSE(menu->isVisible());
    f.pending().lvwPending_MouseDown(Qt::RightButton, f.rowPoint(0));
    f.pending().lvwPending_MouseUp(f.rowPoint(0));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    f.pending().resize(900, 300);
    f.pending().Form_Resize();
    // Equal shares, except for a column whose caption or texts need more.
    const QHeaderView *header = f.pending().lvwPendingView().header();
    const QAbstractItemView &view = f.pending().lvwPendingView();
    // The smallest section is the equal share, since a widened column can only be wider.
    int share = header->sectionSize(0);
    for (int c = 1; c < 9; ++c)
        share = std::min(share, header->sectionSize(c));
    for (int c = 0; c < 9; ++c) {
        // A column's need is the larger of its header hint and its contents hint. The tolerance of
        // 1 allows for rounding in the shares.
        const int need = std::max(header->sectionSizeHint(c), view.sizeHintForColumn(c));
        EXPECT_NEAR(header->sectionSize(c), std::max(share, need), 1) << c;
    }
}

// setDisplayed(false) closes the docked pane and unchecks both its show action and the trade-panel
// action. setDisplayed(true) reopens the pane and checks the show action again.
TEST(PendingSwitch, DisplayedClosesAndShowsItsPane)
{
    EntryFixture f;
    frmMdiNew &window = f.t->mainWindow();
    window.MDIForm_Load();
    CPendingOrds &pending = f.t->PendingOrds();
    pending.setDisplayed(false);
    EXPECT_FALSE(pending.Displayed());
    EXPECT_TRUE(window.shell().GetPane(shellid::PendingPane)->isClosed());
    EXPECT_FALSE(window.shell().GetAction(shellid::ShowPending)->isChecked());
    EXPECT_FALSE(window.shell().GetAction(shellid::TradePanel)->isChecked());
    pending.setDisplayed(true);
    EXPECT_FALSE(window.shell().GetPane(shellid::PendingPane)->isClosed());
    EXPECT_TRUE(window.shell().GetAction(shellid::ShowPending)->isChecked());
}

} // namespace
