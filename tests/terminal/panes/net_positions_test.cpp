// The net positions: account and total rows per symbol and side, their sums read back from
// the cells, the NH column, the profit sums and the pane's picture.

#include "positions_fixture.h"

#include "tests/support/terminal/gallery.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace {

using namespace positions;
using Col = frmNetTrade::Column;

// Takes symbol id 12 from the first session's API, so a session must be created before calling.
std::optional<orbiton::COSymbol> eurusd(Fixture &f)
{
    return f.clients().Children().front()->ClientAPIF().SymbolByID(12);
}

TEST(NetPositions, AccountAndTotalRowsFollowThePositions)
{
    Fixture f;
    f.session(1001);
    f.session(1002);
    CNetPos &net = f.netPos();
    const auto symbol = eurusd(f);

    // The PositionAdded arguments run symbol, side (1 buy, -1 sell), lots (negative removes),
    // price, commission, interest, profit and account. The first position creates both the account
    // row and the side's total row.
    net.PositionAdded(symbol, 1, 2, 1.2, 0, 0, 25, 1001);
    const int account = f.netRow(1, 1001);
    const int total = f.netRow(1, CNetPos::TotalRow);
    // netRow returns 0 for a missing row, so both rows must exist here.
    ASSERT_TRUE(account && total);
    EXPECT_EQ(f.net().key(account), "To1211001");
    // The total row's key ends after the side, with no account part.
    EXPECT_EQ(f.net().key(total), "To121");
    EXPECT_EQ(f.net().text(account, Col::AccountColumn), "1001(U1001)");
    EXPECT_EQ(f.net().text(total, Col::AccountColumn), "Total(All Clients)");
    for (const int row : {account, total}) {
        EXPECT_EQ(f.net().text(row), "EURUSD");
        EXPECT_EQ(f.net().text(row, Col::AmountColumn), "2");
        EXPECT_EQ(f.net().text(row, Col::NHColumn), "2");
        EXPECT_EQ(f.net().text(row, Col::SideColumn), "Buy");
        EXPECT_EQ(f.net().text(row, Col::AvgPriceColumn), "1.2");
        // A buy is valued at the bid, so Current Price shows the bid.
        EXPECT_EQ(f.net().text(row, Col::CurrentPriceColumn), "1.2001"); // the bid closes a buy
        EXPECT_EQ(f.net().text(row, Col::ProfitColumn), "25.00");
    }
    // The total row is bold in every column up to Profit/Loss; the account row is bold in none.
    for (int column = 0; column <= Col::ProfitColumn; ++column) {
        EXPECT_TRUE(f.net().bold(total, column)) << column;
        EXPECT_FALSE(f.net().bold(account, column)) << column;
    }

    // Averages weight the price by lots: (2×1.2 + 1×1.23) / 3 = 1.21.
    net.PositionAdded(symbol, 1, 1, 1.23, 0, 0, 0, 1001);
    EXPECT_EQ(f.netCell(1, 1001, Col::AmountColumn), "3");
    EXPECT_EQ(f.netCell(1, 1001, Col::AvgPriceColumn), "1.21");
    // Taking back one lot at 1.23 undoes the weighting: (3×1.21 − 1.23) / 2 = 1.2.
    net.PositionAdded(symbol, 1, -1, 1.23, 0, 0, 0, 1001);
    EXPECT_EQ(f.netCell(1, 1001, Col::AmountColumn), "2");
    EXPECT_EQ(f.netCell(1, CNetPos::TotalRow, Col::AvgPriceColumn), "1.2");

    // The total row stays while another account holds the side.
    net.PositionAdded(symbol, 1, 0.5, 1.25, 0, 0, 0, 1002);
    // Removing all of 1001's lots deletes its row, while the total keeps 1002's 0.5.
    net.PositionAdded(symbol, 1, -2, 1.2, 0, 0, -25, 1001);
    EXPECT_EQ(f.netRow(1, 1001), 0);
    EXPECT_EQ(f.netCell(1, CNetPos::TotalRow, Col::AmountColumn), "0.5");
    // With the last lot gone, the total row is deleted too and the list is empty.
    net.PositionAdded(symbol, 1, -0.5, 1.25, 0, 0, 0, 1002);
    EXPECT_EQ(f.net().count(), 0);
}

TEST(NetPositions, NetHoldingShowsOnTheLargerSide)
{
    // NH appears only on the larger side, as that side's lead: 3 buys and 1 sell give "2" on the
    // buy rows; 3 and 4 give "-1" on the sell rows. Equal sides leave both blank.
    struct Case
    {
        double buys, sells;
        QString buyNH, sellNH;
    };
    for (const Case &c : {Case{3, 1, "2", ""}, Case{3, 4, "", "-1"}, Case{2, 2, "", ""}}) {
        Fixture f;
        f.session(1001);
        const auto symbol = eurusd(f);
        f.netPos().PositionAdded(symbol, 1, c.buys, 1.2, 0, 0, 0, 1001);
        f.netPos().PositionAdded(symbol, -1, c.sells, 1.2, 0, 0, 0, 1001);
        for (const qint32 account : {1001, CNetPos::TotalRow}) {
            EXPECT_EQ(f.netCell(1, account, Col::NHColumn), c.buyNH) << c.buys << "/" << c.sells;
            EXPECT_EQ(f.netCell(-1, account, Col::NHColumn), c.sellNH) << c.buys << "/" << c.sells;
        }
    }
}

TEST(NetPositions, NetHoldingIsRefreshedWhenTheOtherSideGoes)
{
    Fixture f;
    f.session(1001);
    const auto symbol = eurusd(f);
    f.netPos().PositionAdded(symbol, 1, 3, 1.2, 0, 0, 0, 1001);
    f.netPos().PositionAdded(symbol, -1, 1, 1.2, 0, 0, 0, 1001);
    ASSERT_EQ(f.netCell(1, 1001, Col::NHColumn), "2");
    // Closing the sell side refreshes NH on the remaining buy rows to their full 3.
    f.netPos().PositionAdded(symbol, -1, -1, 1.2, 0, 0, 0, 1001);
    EXPECT_EQ(f.netRow(-1, 1001), 0);
    EXPECT_EQ(f.netCell(1, 1001, Col::NHColumn), "3");
    EXPECT_EQ(f.netCell(1, CNetPos::TotalRow, Col::NHColumn), "3");
}

TEST(NetPositions, MoneyCellsRoundAtEachAdditionAndAlignRight)
{
    Fixture f;
    f.session(1001);
    const auto symbol = eurusd(f);
    // Money is rounded to cents at each addition before summing. Commission 1234.504 rounds to
    // 1234.50, plus 0.004 rounding to 0.00. Profit 0.004 twice shows 0.00, not the 0.01 that the
    // unrounded 0.008 would give.
    f.netPos().PositionAdded(symbol, 1, 1, 1.2, 1234.504, -0.004, 0.004, 1001);
    f.netPos().PositionAdded(symbol, 1, 1, 1.2, 0.004, 2000.005, 0.004, 1001);
    EXPECT_EQ(f.netCell(1, 1001, Col::CommColumn), "1,234.50");
    EXPECT_EQ(f.netCell(1, 1001, Col::InterestColumn), "2,000.01"); // "-0.00" + 2000.005
    EXPECT_EQ(f.netCell(1, 1001, Col::ProfitColumn), "0.00");
    // The money columns are right-aligned.
    for (const int column : {int(Col::CommColumn), int(Col::InterestColumn), int(Col::ProfitColumn)}) {
        const QVariant alignment = f.net().data(f.net().index(0, column), Qt::TextAlignmentRole);
        EXPECT_EQ(alignment.toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << column;
    }
    // Amount sets no alignment role at all.
    EXPECT_FALSE(f.net().data(f.net().index(0, Col::AmountColumn), Qt::TextAlignmentRole).isValid());
}

TEST(NetPositions, LookupsOfMissingRowsAndTheProfitSum)
{
    Fixture f;
    f.session(1001);
    f.session(1002);
    const auto symbol = eurusd(f);
    CNetPos &net = f.netPos();
    // On an empty book, lookups return 0 or empty text, and removing a missing row or a null
    // symbol does nothing visible.
    EXPECT_EQ(net.caluclate_profit("EURUSD", "Buy"), 0);
    EXPECT_EQ(net.NetLots(symbol, 1, 1001), 0);
    net.Remove(symbol, 1, 1001);
    net.Remove(std::nullopt, 1, 1001);
    EXPECT_EQ(net.NetPositionListItem(std::nullopt, 1, 1001), 0);
    EXPECT_EQ(net.symbolname(0), "");

    net.PositionAdded(symbol, 1, 1, 1.2, 0, 0, 100.25, 1001);
    net.PositionAdded(symbol, 1, 1, 1.2, 0, 0, -20, 1002);
    net.PositionAdded(symbol, -1, 1, 1.2, 0, 0, 7, 1002);
    net.PositionAdded(std::nullopt, 1, 5, 1.2, 0, 0, 7, 1002); // no symbol: nothing
    const int rowsBefore = f.net().count();
    // Here ClearNetPositions leaves the row count unchanged.
    net.ClearNetPositions();
    EXPECT_EQ(f.net().count(), rowsBefore);
    // Sums the Profit/Loss cells of the account rows whose symbol and side texts match: 100.25 +
    // (−20) = 80.25. The sell row's 7 and the total row are not counted.
    EXPECT_DOUBLE_EQ(net.caluclate_profit("EURUSD", "Buy"), 80.25); // the total row left out
    EXPECT_EQ(f.netCell(1, CNetPos::TotalRow, Col::ProfitColumn), "80.25");
    EXPECT_EQ(net.NetLots(symbol, 1, CNetPos::TotalRow), 2);
    EXPECT_EQ(net.ListOperationType(f.netRow(-1, 1002)), "Sell");

    // A Profit/Loss text that is no number counts as 0; a row without Account text is skipped.
    f.net().setText(f.netRow(1, 1002), Col::ProfitColumn, "n/a");
    EXPECT_DOUBLE_EQ(net.caluclate_profit("EURUSD", "Buy"), 100.25);
    f.net().setText(f.netRow(1, 1001), Col::AccountColumn, "");
    EXPECT_DOUBLE_EQ(net.caluclate_profit("EURUSD", "Buy"), 0);
    // ProfitChanged rewrites one account row's Profit/Loss cell.
    net.ProfitChanged(symbol, 1, 5, 1002);
    EXPECT_EQ(f.netCell(1, 1002, Col::ProfitColumn), "5.00");
}

// Each order of adding 0.1, 0.2 and 0.3 is undone in a rotated order. Floating-point sums depend
// on order, yet the row must still reach exactly zero and be deleted.
TEST(NetPositions, SmallAmountsCancelExactly)
{
    std::vector<double> lots = {0.1, 0.2, 0.3};
    // Starting from sorted values, next_permutation walks all six orders.
    do {
        Fixture f;
        f.session(1001);
        const auto symbol = eurusd(f);
        for (const double l : lots)
            f.netPos().PositionAdded(symbol, 1, l, 1.2, 0, 0, 0, 1001);
        std::vector<double> out = lots;
        std::rotate(out.begin(), out.begin() + 1, out.end());
        for (const double l : out)
            f.netPos().PositionAdded(symbol, 1, -l, 1.2, 0, 0, 0, 1001);
        EXPECT_EQ(f.net().count(), 0) << lots[0] << lots[1] << lots[2];
    } while (std::next_permutation(lots.begin(), lots.end()));
}

// A book loaded in bulk (every session after a login) sums each total row once, at the end of
// the batch, to the same figure as position by position.
TEST(NetPositions, ABulkLoadSumsTheTotalsAtTheBatchEnd)
{
    Fixture f;
    f.session(1001);
    f.session(1002);
    const auto symbol = eurusd(f);
    {
        // While the BulkLoad is alive, the total's profit stays at 0.00.
        const ReportModel::BulkLoad load(f.net());
        f.netPos().PositionAdded(symbol, 1, 1, 1.2, 0, 0, 100.25, 1001);
        f.netPos().PositionAdded(symbol, 1, 1, 1.2, 0, 0, -20, 1002);
        f.netPos().PositionAdded(symbol, 1, 2, 1.2, 0, 0, 4.5, 1001);
        EXPECT_EQ(f.netCell(1, CNetPos::TotalRow, Col::ProfitColumn), "0.00");
    }
    // Once the load ends the amount is summed, but the profit waits for the batch: 100.25 − 20 +
    // 4.5 = 84.75 for the total, and 100.25 + 4.5 = 104.75 for 1001.
    EXPECT_EQ(f.netCell(1, CNetPos::TotalRow, Col::AmountColumn), "4");
    f.t->refresh().runBatch();
    EXPECT_EQ(f.netCell(1, CNetPos::TotalRow, Col::ProfitColumn), "84.75");
    EXPECT_EQ(f.netCell(1, 1001, Col::ProfitColumn), "104.75");
}

TEST(NetPositions, RowsWhoseKeyTextsMeetAreKeptApart)
{
    Fixture f;
    CClientAPIManager &s = f.session(1);
    const auto twelve = fakeOf(s).SymbolByID(12);
    const auto other = fakeOf(s).addSymbol(121, "USDJPY", 150.1, 150.12, 2);
    // Symbol 12, buy, account 1 and the buy total of symbol 121 both read "To1211".
    f.netPos().PositionAdded(twelve, 1, 1, 1.2, 0, 0, 0, 1);
    f.netPos().PositionAdded(other, 1, 4, 150, 0, 0, 0, 7);
    EXPECT_EQ(f.netCell(1, 1, Col::AmountColumn), "1");
    // The extra argument picks symbol id 121 instead of the default.
    EXPECT_EQ(f.netCell(1, CNetPos::TotalRow, Col::AmountColumn, 121), "4");
    EXPECT_EQ(f.net().key(f.netRow(1, 1)), "To1211");
    // Removing symbol 121's position must leave symbol 12's account and total rows untouched,
    // which makes 2 rows.
    f.netPos().PositionAdded(other, 1, -4, 150, 0, 0, 0, 7);
    EXPECT_EQ(f.netCell(1, 1, Col::AmountColumn), "1");
    EXPECT_EQ(f.net().count(), 2);
}

// At the sizes the pane is shown at, the columns fit it: the wide Profit/Loss share gives way
// to the captions that widen the narrow columns, so that its right-aligned figures end inside
// the pane rather than past its edge.
TEST(NetPositions, ColumnsFitThePane)
{
    Fixture f;
    // sixPositions fills the book so the columns carry real figures.
    f.sixPositions();
    frmNetTrade &pane = f.t->frmNetTrade();
    pane.setAttribute(Qt::WA_DontShowOnScreen);
    pane.show();
    QTreeView &view = pane.view();
    for (const QSize size : {QSize(1100, 320), QSize(1000, 260), QSize(1300, 400)}) {
        pane.resize(size);
        QCoreApplication::processEvents();
        const QHeaderView &header = *view.header();
        // At each size, all sections must fit the viewport, and Profit/Loss must be no narrower
        // than its size hint.
        EXPECT_LE(header.length(), view.viewport()->width()) << size.width();
        EXPECT_GE(header.sectionSize(Col::ProfitColumn), header.sectionSizeHint(Col::ProfitColumn)) << size.width();
    }
    pane.hide();
}

TEST(NetPositions, Gallery)
{
    Fixture f;
    f.sixPositions();
    frmNetTrade &pane = f.t->frmNetTrade();
    // Renders the pane at 1100×260 under the name "net-trade-pane"; the figure renderPane returns
    // must be above 500.
    EXPECT_GT(renderPane(pane, QSize(1100, 260), "net-trade-pane"), 500);
}

} // namespace
