// The close-positions pane: the rebuild from the accounts list and the Trade pane, the ticks,
// the close of the ticked positions and of one position, what the sessions write into the
// Action cells, the resize rules and the pane's picture.

#include "positions_fixture.h"

#include "terminal/app/question_box.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/shell/label_button.h"
#include "tests/support/terminal/gallery.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace positions;
constexpr QRgb White = frmClosePos::White;
constexpr QRgb Checked = frmClosePos::CheckedColour;

struct CloseFixture : Fixture
{
    frmClosePos &pane() { return t->frmClosePos(); }
    ClosePosGrid &grid() { return t->frmClosePos().MSH; }
    CQuestionBox &question() { return t->QuestionBox(); }

    // Sessions shown in the accounts list with a status and notes; a connected one trades.
    void account(qint32 number, const QString &status = "Connected", const QString &notes = "")
    {
        if (status == "Connected")
            trading(number);
        else
            session(number);
        ReportModel &accounts = t->frmMain().lvwClients;
        const int row = accounts.position(QStringLiteral("C%1").arg(clients().Count()));
        accounts.setText(row, 2, status);
        accounts.setText(row, 4, notes);
    }
    void choose(const QString &symbol)
    {
        pane().CloseSymbols.addItem(symbol);
        pane().CloseSymbols.setCurrentText(symbol);
        pane().CloseSymbols_Click();
    }
    // Each row as its account ("1001") or its ticket ("#72"), top to bottom.
    QStringList shape()
    {
        QStringList out;
        for (int row = 1; row < grid().Rows(); ++row) {
            const QString account = grid().TextMatrix(row, 0);
            out << (account.isEmpty() ? QStringLiteral("#%1").arg(frmClosePos::ticketOf(grid().TextMatrix(row, 1)))
                                      : account);
        }
        return out;
    }
    int rowOf(const QString &shapeText) { return int(shape().indexOf(shapeText)) + 1; }
    void click(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        pane().MSH_MouseDown(button);
        grid().setRow(row);
        grid().setCol(column);
        pane().MSH_Click();
    }
    bool ticked(const QString &shapeText, int column = 1)
    {
        return grid().cell(rowOf(shapeText), column).back == Checked;
    }
    QStringList closes()
    {
        QStringList out;
        for (const auto &entry : calls().entries) {
            if (entry.call.member == "CloseMarketOrder")
                out << QStringLiteral("%1:%2x%3").arg(entry.api).arg(entry.call.arguments[0].toString(),
                                                                     entry.call.arguments[1].toString());
        }
        return out;
    }
    // 1001 with 70 and 72, 1002 with 71, in EURUSD; 1002's 73 in GBPUSD.
    void standard()
    {
        account(1001);
        account(1002);
        add(70, kestro::BuyType, 1.5, 1001, "1.2000");
        add(71, kestro::SellType, 0.3, 1002, "1.2010");
        add(72, kestro::SellType, 2, 1001, "1.2020");
        add(73, kestro::BuyType, 1, 1002, "1.3000", 0, 0, 0, 13);
        choose("EURUSD");
    }
};

TEST(ClosePositions, RebuildListsConnectedAccountsWithTheirPositions)
{
    CloseFixture f;
    f.account(1001);
    f.account(1002);
    f.account(1003, "Connected", "Invalid account");
    f.account(1004, "Disconnected");
    f.add(70, kestro::BuyType, 1.5, 1001, "1.2000");
    f.add(71, kestro::SellType, 0.3, 1002, "1.2010");
    f.add(72, kestro::SellType, 2, 1001, "1.2020");
    f.add(73, kestro::BuyType, 1, 1003, "1.2030");
    f.add(74, kestro::BuyType, 1, 1002, "1.3000", 0, 0, 0, 13);
    f.pane().chkAllClients.setChecked(true);
    QSignalSpy resets(&f.grid(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&f.grid(), &QAbstractItemModel::rowsInserted);
    f.choose("EURUSD");

    // Accounts in the reverse of the accounts list's store order, positions in the reverse of
    // the Trade order; a position without an account row goes under the header.
    EXPECT_EQ(f.shape(), (QStringList{"#73", "1001", "#72", "#70", "1002", "#71"}));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_FALSE(f.pane().chkAllClients.isChecked());
    const GridCell &description = f.grid().cell(f.rowOf("#70"), 1);
    EXPECT_EQ(description.text, "            #70 Buy 1.5 EURUSD at 1.2000");
    EXPECT_EQ(description.back, White);
    EXPECT_EQ(description.picture, 105);
    EXPECT_EQ(f.grid().TextMatrix(f.rowOf("#70"), 2), "1.5");
    EXPECT_EQ(f.grid().TextMatrix(f.rowOf("#70"), 3), "Close At 1.2000");
    EXPECT_EQ(f.grid().cell(f.rowOf("#70"), 3).picture, 101);
    EXPECT_FALSE(f.grid().cell(f.rowOf("#70"), 0).back); // never coloured
    const int account = f.rowOf("1001");
    EXPECT_EQ(f.grid().cell(account, 0).picture, 105);
    EXPECT_EQ(f.grid().cell(account, 0).pictureAlignment, 2);
    EXPECT_EQ(f.grid().TextMatrix(account, 3), "Close");
    EXPECT_EQ(f.grid().headerData(0, Qt::Horizontal).toString(), "Account");
    EXPECT_EQ(f.grid().rowCount(), 6);
}

// Where positions go when an account is listed twice or not at all, and which row is current:
// the row of the Trade pane's last position of the symbol.
TEST(ClosePositions, RebuildPlacesPositionsOfRepeatedAndUnlistedAccounts)
{
    struct Case
    {
        const char *name;
        std::vector<qint32> connected;
        std::vector<std::pair<qint32, qint32>> positions; // ticket, account
        QStringList shape;
        int currentRow;
    };
    const Case cases[] = {
        {"an account listed twice keeps its positions under its top row",
         {1001, 1002, 1001},
         {{70, 1001}, {71, 1002}, {72, 1001}},
         {"1001", "#72", "#70", "1002", "#71", "1001"},
         2},
        {"the last position belongs to the lower account", {1001, 1002}, {{70, 1001}, {71, 1002}},
         {"1001", "#70", "1002", "#71"}, 4},
        {"no listed account: positions under the header, the empty row below",
         {},
         {{70, 1001}, {71, 1002}},
         {"#71", "#70", "#0"},
         1},
        {"no position", {1001, 1002}, {}, {"1001", "1002"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CloseFixture f;
        for (const qint32 account : c.connected)
            f.account(account);
        for (const auto &[ticket, account] : c.positions)
            f.add(ticket, kestro::BuyType, 1, account, "1.2000");
        f.choose("EURUSD");
        EXPECT_EQ(f.shape(), c.shape);
        EXPECT_EQ(f.grid().Row(), c.currentRow);
    }
}

// The sessions' position events ask for the rebuild: it runs once, at the end of the batch or at
// the first read of the grid before that. An account row added meanwhile is left to it.
TEST(ClosePositions, PositionEventsRebuildOnceWhenTheGridIsNextNeeded)
{
    CloseFixture f;
    f.standard();
    QSignalSpy resets(&f.grid(), &QAbstractItemModel::modelReset);
    f.add(75, kestro::BuyType, 1, 1002, "1.2040");
    f.pane().RebuildLater();
    f.add(76, kestro::BuyType, 1, 1001, "1.2050");
    f.pane().RebuildLater();
    f.pane().Add(1001);
    EXPECT_EQ(f.grid().rowCount(), 5); // the views see the grid as it was
    EXPECT_EQ(resets.count(), 0);
    f.t->refresh().runBatch();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(f.shape(), (QStringList{"1001", "#76", "#72", "#70", "1002", "#75", "#71"}));

    f.add(77, kestro::SellType, 1, 1002, "1.2060");
    f.pane().RebuildLater();
    EXPECT_EQ(f.rowOf("#77"), 6); // the read ran it
    EXPECT_EQ(resets.count(), 2);
    f.t->refresh().runBatch();
    EXPECT_EQ(resets.count(), 2);
}

TEST(ClosePositions, TicketsReadBackFromTheDescription)
{
    struct Case
    {
        QString description;
        qint32 ticket;
    };
    for (const Case &c : {Case{"            #70 Buy 1.5 EURUSD at 1.2000", 70},
                          Case{"            #12345 Sell 2 EUR USD at 1.1", 12345}, Case{"#70 Buy", 0},
                          Case{"", 0}, Case{"            #7", 7}, Case{"             #70 Buy", 0},
                          Case{"            # Buy", 0}, Case{"            x-5 Buy", -5},
                          Case{"           ", 0}, Case{"a b c d e f g h i j k l #9 m", 9}})
        EXPECT_EQ(frmClosePos::ticketOf(c.description), c.ticket) << c.description.toStdString();
}

TEST(ClosePositions, TicksOfPositionsAccountsAndEverything)
{
    CloseFixture f;
    f.standard();
    // One position: white -> ticked -> white; an uncoloured cell stays as it is.
    f.click(f.rowOf("#70"), 1);
    EXPECT_EQ(f.grid().cell(f.rowOf("#70"), 1).back, Checked);
    EXPECT_EQ(f.grid().cell(f.rowOf("#70"), 1).picture, 104);
    EXPECT_FALSE(f.ticked("#72"));
    f.click(f.rowOf("#70"), 1);
    EXPECT_EQ(f.grid().cell(f.rowOf("#70"), 1).back, White);
    EXPECT_EQ(f.grid().cell(f.rowOf("#70"), 1).picture, 105);
    f.click(f.rowOf("1001"), 1);
    EXPECT_FALSE(f.grid().cell(f.rowOf("1001"), 1).back);

    // The Amount column and the right button do nothing.
    f.click(f.rowOf("#70"), 2);
    f.click(f.rowOf("#70"), 1, Qt::RightButton);
    EXPECT_FALSE(f.ticked("#70"));

    // An account's box ticks or clears its own positions.
    f.click(f.rowOf("1001"), 0);
    EXPECT_TRUE(f.ticked("1001", 0));
    EXPECT_TRUE(f.ticked("#70") && f.ticked("#72"));
    EXPECT_FALSE(f.ticked("#71"));
    f.click(f.rowOf("1001"), 0);
    EXPECT_FALSE(f.ticked("#70") || f.ticked("#72") || f.ticked("1001", 0));

    // The check-all box ticks and clears everything.
    f.pane().chkAllClients.setChecked(true);
    for (const QString row : {"#70", "#71", "#72"})
        EXPECT_TRUE(f.ticked(row)) << row.toStdString();
    EXPECT_TRUE(f.ticked("1002", 0));
    f.pane().chkAllClients.setChecked(false);
    for (const QString row : {"#70", "#71", "#72"})
        EXPECT_FALSE(f.ticked(row)) << row.toStdString();
}

TEST(ClosePositions, CloseOnAnAccountRow)
{
    CloseFixture f;
    f.standard();
    f.click(f.rowOf("1001"), 3);
    EXPECT_TRUE(f.ticked("#70") && f.ticked("#72"));
    EXPECT_TRUE(f.question().MsgBox().isVisible());
    EXPECT_EQ(f.question().QuestionType(), 2);
    f.question().Hide();

    // On a ticked account "Close" first clears it, and then nothing is ticked.
    f.click(f.rowOf("1001"), 3);
    EXPECT_FALSE(f.ticked("#70") || f.ticked("#72"));
    EXPECT_EQ(shownMessages(), QStringList{"There is no selected or open postions for this symbol"});
    EXPECT_FALSE(f.question().MsgBox().isVisible());
}

TEST(ClosePositions, CloseAllSelected)
{
    CloseFixture f;
    f.pane().LblCheck_Click();
    EXPECT_EQ(shownMessages(), QStringList{"No symbol is selected"});
    f.standard();
    f.pane().LblCheck().clicked();
    EXPECT_EQ(shownMessages(), QStringList{"There is no selected or open postions for this symbol"});

    f.click(f.rowOf("#72"), 1);
    f.click(f.rowOf("#71"), 1);
    f.click(f.rowOf("#70"), 1);
    f.pane().LblCheck().clicked();
    ASSERT_EQ(f.question().QuestionType(), 2);
    f.question().m_oMsgBox_ButtonPessed(1);
    f.question().Hide();
    for (const QString row : {"#70", "#71", "#72"})
        EXPECT_EQ(f.grid().TextMatrix(f.rowOf(row), 3), " Waiting.....") << row.toStdString();
    // Top-down, the amount shown, the account of the row above: 1001 is session 1, 1002 session 2.
    EXPECT_EQ(f.closes(), (QStringList{"1:72x2", "1:70x1.5", "2:71x0.3"}));

    // The ticks vanished with a rebuild before the answer.
    f.pane().LblCheck().clicked();
    f.pane().CloseSymbols_Click();
    f.question().m_oMsgBox_ButtonPessed(1);
    f.question().Hide();
    EXPECT_EQ(shownMessages(), QStringList{"There is no selected or open postions for this symbol"});
    EXPECT_EQ(f.closes().size(), 3);
}

TEST(ClosePositions, LoadedSymbolsWaitForTheOperatorsChoice)
{
    CloseFixture f;
    f.account(1001);
    fakeOf(*f.clients().Item("C1")).raise().SymbolsLoaded();
    QComboBox &box = f.pane().CloseSymbols;
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), "");
    f.pane().LblCheck_Click();
    EXPECT_EQ(shownMessages(), QStringList{"No symbol is selected"});
}

TEST(ClosePositions, SingleCloseClosesThePositionAskedAbout)
{
    CloseFixture f;
    f.standard();
    f.click(f.rowOf("#70"), 3);
    EXPECT_EQ(f.question().QuestionType(), 4);
    // Before the answer another position opens, the grid is rebuilt and the operator clicks
    // elsewhere: Yes still closes #70 of 1001, with the amount it showed.
    f.add(75, kestro::BuyType, 4, 1001, "1.2040");
    f.pane().CloseSymbols_Click();
    f.grid().setRow(f.rowOf("#75"));
    f.grid().setCol(3);
    f.question().m_oMsgBox_ButtonPessed(1);
    EXPECT_EQ(f.closes(), QStringList{"1:70x1.5"});

    // A position no longer shown is not closed.
    f.click(f.rowOf("#71"), 3);
    f.trade().RemovePosition(71, 1002);
    f.pane().Remove();
    f.question().m_oMsgBox_ButtonPessed(1);
    f.question().Hide();
    EXPECT_EQ(f.closes(), QStringList{"1:70x1.5"});
}

TEST(ClosePositions, WhatTheSessionsWrite)
{
    CloseFixture f;
    f.standard();
    f.pane().searchpos(70, "Position in pending mode");
    f.pane().searchpos(999, "nothing");
    EXPECT_EQ(f.grid().TextMatrix(f.rowOf("#70"), 3), "Position in pending mode");
    EXPECT_EQ(f.grid().TextMatrix(f.rowOf("#72"), 3), "Close At 1.2020");
    f.pane().closepos1(f.rowOf("#72"));

    // Buy rows close at the bid, sell rows at the ask, over any status text.
    f.pane().RefreshPrice(1.2105, 1.21);
    EXPECT_EQ(f.grid().TextMatrix(f.rowOf("#70"), 3), "Close At 1.21");
    EXPECT_EQ(f.grid().TextMatrix(f.rowOf("#72"), 3), "Close At 1.2105");
    EXPECT_EQ(f.grid().TextMatrix(f.rowOf("1001"), 3), "Close");

    // A ticket shown twice is written twice.
    std::vector<GridRow> rows = f.grid().rows();
    rows.push_back(rows[size_t(f.rowOf("#70"))]);
    f.grid().reset(rows);
    f.pane().searchpos(70, "Closing has been rejected");
    EXPECT_EQ(f.grid().TextMatrix(f.rowOf("#70"), 3), "Closing has been rejected");
    EXPECT_EQ(f.grid().TextMatrix(f.grid().Rows() - 1, 3), "Closing has been rejected");

    // Add(0) adds nothing; a second Add of an account adds a second row.
    const int before = f.grid().Rows();
    f.pane().Add(0);
    EXPECT_EQ(f.grid().Rows(), before);
    f.pane().Add(1001);
    EXPECT_EQ(f.grid().Rows(), before + 1);
    EXPECT_EQ(f.shape().count("1001"), 2);
    EXPECT_EQ(f.pane().get_index(1001), 1);
    EXPECT_EQ(f.pane().get_index(4242), 0);
    EXPECT_TRUE(f.pane().PendingCloseTickets.isEmpty());
}

TEST(ClosePositions, ResizeRulesAndHover)
{
    struct Case
    {
        double mainWidth, paneWidth, innerWidth, innerHeight;
        GridSize expected;
    };
    const GridSize start{4000, 2000};
    const Case cases[] = {
        {20000, 4000, 3900, 3000, {3695, 2110}}, // follows the pane
        {30000, 4000, 3900, 3000, start},        // narrower than 15 % of the main window
        {20000, 4000, 200, 880, start},          // nothing left to give
    };
    for (const Case &c : cases)
        EXPECT_EQ(resizeClosePosGrid(start, 860, c.paneWidth, c.innerWidth, c.innerHeight, c.mainWidth), c.expected);
    EXPECT_FALSE(closePosColumnWidths(2500));
    const auto widths = closePosColumnWidths(4001);
    ASSERT_TRUE(widths);
    EXPECT_EQ(*widths, (std::array<double, 4>{600, 1600, 400, 1400})); // 600.15, 1600.4, 400.1, 1400.35

    CloseFixture f;
    f.pane().LblCheck().hovered();
    EXPECT_TRUE(f.pane().LblCheck().font().bold());
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&f.pane(), &move);
    EXPECT_FALSE(f.pane().LblCheck().font().bold());
}

TEST(ClosePositions, Gallery)
{
    CloseFixture f;
    f.standard();
    f.add(76, kestro::BuyType, 0.7, 1002, "1.2060");
    f.pane().CloseSymbols_Click();
    f.click(f.rowOf("1001"), 0);
    f.click(f.rowOf("#76"), 1);
    f.pane().closepos1(f.rowOf("#76"));
    f.pane().closepos1(f.rowOf("#72"));
    frmClosePos &pane = f.pane();
    EXPECT_GT(renderPane(pane, QSize(520, 300), "close-positions-pane"), 300);
}

// The columns share out what the grid shows, the vertical scroll bar left out; in a narrow pane
// the descriptions give way so that the Action column stays in view.
TEST(ClosePositions, ColumnsFitTheViewport)
{
    struct Case
    {
        const char *what;
        std::array<int, 4> shares, needed;
        int viewport;
        std::array<int, 4> expected;
    };
    const Case cases[] = {
        {"shares that hold the texts", {60, 160, 40, 140}, {50, 150, 30, 100}, 400, {60, 160, 40, 140}},
        {"a text wider than its share", {60, 160, 40, 140}, {50, 200, 30, 100}, 400, {60, 200, 40, 100}},
        {"no room left: the descriptions give way", {50, 130, 30, 110}, {65, 210, 55, 100}, 320,
         {65, 100, 55, 100}},
        {"not even the caption fits: sideways", {20, 50, 10, 50}, {65, 210, 55, 100}, 200, {65, 50, 55, 100}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fitClosePosColumns(c.shares, c.needed, 50, c.viewport), c.expected) << c.what;

    CloseFixture f;
    f.standard();
    for (qint32 ticket = 80; ticket < 92; ++ticket)
        f.add(ticket, ticket % 2 ? kestro::SellType : kestro::BuyType, 0.1, 1001, "1.2100");
    f.pane().CloseSymbols_Click();
    QTableView &view = f.pane().grid();
    for (const QSize size : {QSize(360, 260), QSize(700, 260)}) {
        SCOPED_TRACE(size.width());
        EXPECT_GT(renderPane(f.pane(), size, QStringLiteral("close-positions-pane-%1").arg(size.width())), 300);
        f.pane().show(); // as rendered, with the scroll bars settled
        QApplication::processEvents();
        ASSERT_TRUE(view.verticalScrollBar()->isVisible());
        const QHeaderView &header = *view.horizontalHeader();
        EXPECT_LE(header.sectionViewportPosition(3) + header.sectionSize(3), view.viewport()->width());
        EXPECT_GE(header.sectionSize(3), static_cast<const QAbstractItemView &>(view).sizeHintForColumn(3));
        EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
        f.pane().hide();
    }
}

// Ticked and empty boxes sit on the palette's base, as in the other lists.
TEST(ClosePositions, CheckBoxCellsFollowThePalette)
{
    CloseFixture f;
    f.standard();
    f.click(f.rowOf("1001"), 0);
    QTableView &view = f.pane().grid();
    renderPane(f.pane(), QSize(600, 300), "close-positions-pane-ticks");
    const QImage picture = view.viewport()->grab().toImage();
    const QColor base = view.palette().color(QPalette::Base);
    const QHeaderView &header = *view.horizontalHeader();
    for (const QString row : {"1001", "#70", "#71"}) {
        SCOPED_TRACE(row.toStdString());
        const int column = row.startsWith('#') ? 1 : 0;
        const QRect cell = view.visualRect(f.grid().index(f.rowOf(row) - 1, column));
        // The far end of the cell, past its box and text.
        const QPoint end(header.sectionViewportPosition(column) + header.sectionSize(column) - 3, cell.center().y());
        EXPECT_EQ(picture.pixelColor(end).rgb(), base.rgb());
    }
}

} // namespace
