// The journal pane: its rows, their batching, its context menu and widths, and the journal
// class's pane switch and per-account files.

#include "terminal/app/command_registry.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/shell_menus.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/shell_ids.h"
#include "tests/support/terminal/test_terminal.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace marvane;

namespace {

// Reads the Time, Account and Message cells of one row. Positions count from 1: with three rows,
// the tests read positions 1 to 3.
QStringList rowOf(const ReportModel &model, int position)
{
    return {model.text(position, 0), model.text(position, 1), model.text(position, 2)};
}

// Counts the paint events of a widget.
class PaintCounter : public QObject
{
public:
    // Watching starts here, so only paints after construction are counted.
    explicit PaintCounter(QWidget &widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets every paint go through; the filter only counts.
        return false;
    }
    int paints = 0;
};

class JournalTest : public ::testing::Test
{
protected:
    // Returns the journal pane from the shared test terminal; rows added through it show up in
    // lvwJournal straight away.
    frmJournal &journal() { return ctx->frmJournal(); }
    // Loading, showing and pumping events first means the shell's popups, actions, panes and
    // commands exist before a test looks them up.
    frmMdiNew &loadedMainWindow()
    {
        frmMdiNew &window = ctx->mainWindow();
        window.MDIForm_Load();
        window.show();
        QApplication::processEvents();
        return window;
    }

    // Each test gets its own terminal. The test reaches clock and folder with "." and the
    // terminal's windows with "->".
    testsupport::TestTerminal ctx;
};

TEST_F(JournalTest, NewestEntryOnTopWithTheClocksTime)
{
    // Add stamps each entry with the test clock's time at the moment of the call, so both later
    // entries share the second setting.
    ctx.clock().set(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    journal().Add("Login OK", -1, true);
    ctx.clock().set(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 10)));
    // An empty message and account 0 still make a row, with the account shown as "0".
    journal().Add("", 0, true);
    journal().Add("Order 12 filled", 1234567, true);

    const ReportModel &rows = journal().lvwJournal;
    ASSERT_EQ(rows.count(), 3);
    // The newest entry sits at position 1; of two entries with the same time, the later Add comes
    // first.
    EXPECT_EQ(rowOf(rows, 1), (QStringList{"05/03/2026 14:07:10", "1234567", "Order 12 filled"}));
    EXPECT_EQ(rowOf(rows, 2), (QStringList{"05/03/2026 14:07:10", "0", ""}));
    EXPECT_EQ(rowOf(rows, 3), (QStringList{"05/03/2026 14:07:09", "-1", "Login OK"}));
    EXPECT_EQ(rows.headers(), (QStringList{"Time", "Account", "Message"}));
}

TEST_F(JournalTest, ABurstOfEntriesIsAnnouncedAndPaintedOnce)
{
    // WA_DontShowOnScreen gives the pane real show and paint events without putting it on screen.
    journal().setAttribute(Qt::WA_DontShowOnScreen);
    journal().resize(600, 300);
    journal().show();
    journal().Add("first", 1, true);
    // The first entry is flushed and painted before the spies attach, so the counts below cover
    // only the burst.
    ctx->refresh().runBatch();
    QApplication::processEvents();

    QSignalSpy resets(&journal().lvwJournal, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&journal().lvwJournal, &QAbstractItemModel::rowsInserted);
    PaintCounter counter(*journal().view().viewport());
    for (int i = 0; i < 500; ++i)
        journal().Add(QString("entry %1").arg(i), i, true);
    // The store grows at each Add; only the announcement to the view waits for the batch.
    EXPECT_EQ(journal().lvwJournal.count(), 501); // in the store at once
    ctx->refresh().runBatch();
    QApplication::processEvents();

    // The 500 adds reach the view as one model reset, with no rowsInserted and a single repaint.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(journal().view().model()->rowCount(), 501);
}

TEST_F(JournalTest, RightClickShowsTheMenuOnlyWithRowsAndClearEmptiesTheList)
{
    frmMdiNew &window = loadedMainWindow();
    QMenu *menu = window.shell().popup()->menu(shellid::JournalPopup);
    ASSERT_TRUE(menu);
    QWidget *viewport = journal().view().viewport();
    auto rightClick = [&] {
        QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(20, 10));
        QTest::mouseRelease(viewport, Qt::RightButton, {}, QPoint(20, 10));
    };

    // With no rows, a right click must not open the popup.
    rightClick();
    EXPECT_FALSE(menu->isVisible());

    journal().Add("one", 1, true);
    rightClick();
    EXPECT_TRUE(menu->isVisible());
    // Looks up an action by its control id within the journal popup; triggering it must empty the
    // list.
    QAction *clear = window.shell().commands().findControl(shellid::JournalPopup, 100046);
    ASSERT_TRUE(clear);
    // The menu is hidden first, so the left-click check below starts from a closed menu.
    menu->hide();
    clear->trigger();
    EXPECT_EQ(journal().lvwJournal.count(), 0);

    // A left click never opens it.
    journal().Add("two", 1, true);
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(JournalTest, EveryResizeRestoresTheWidths)
{
    journal().setAttribute(Qt::WA_DontShowOnScreen);
    journal().show();
    QHeaderView *header = journal().view().header();
    // Before each resize the Message section is dragged narrow by hand. The resize must put back
    // 15%, 15% and 68% of the view's width, within 1.5 px for rounding. For a 1000 px view that is
    // 150, 150 and 680.
    for (int width : {1000, 700}) {
        header->resizeSection(2, 50); // dragged by hand
        journal().resize(width, 300);
        QApplication::processEvents();
        const double list = journal().view().width();
        EXPECT_NEAR(header->sectionSize(0), list * 0.15, 1.5) << width;
        EXPECT_NEAR(header->sectionSize(1), list * 0.15, 1.5) << width;
        EXPECT_NEAR(header->sectionSize(2), list * 0.68, 1.5) << width;
    }
}

TEST_F(JournalTest, DisplayedShowsAndClosesThePaneWithItsChecks)
{
    frmMdiNew &window = loadedMainWindow();
    QAction *journalCheck = window.shell().GetAction(shellid::ShowJournal);
    QAction *tradePanel = window.shell().GetAction(shellid::TradePanel);

    // Hiding closes the docking pane and unchecks three things together: the ShowJournal action,
    // its View-menu control and the TradePanel action.
    ctx->Journal().setDisplayed(false);
    EXPECT_FALSE(ctx->Journal().Displayed());
    EXPECT_TRUE(window.shell().GetPane(shellid::JournalPane)->isClosed());
    EXPECT_FALSE(journalCheck->isChecked());
    EXPECT_FALSE(window.shell().commands().findControl(shellid::ViewMenu, shellid::ShowJournal)->isChecked());
    EXPECT_FALSE(tradePanel->isChecked());

    // Showing reopens the pane and checks both actions again.
    ctx->Journal().setDisplayed(true);
    EXPECT_FALSE(window.shell().GetPane(shellid::JournalPane)->isClosed());
    EXPECT_TRUE(journalCheck->isChecked());
    EXPECT_TRUE(tradePanel->isChecked());
}

TEST_F(JournalTest, AccountFilesReadBackUntilABadLine)
{
    CJournal &files = ctx->Journal();
    // An account's file is History/JN<account>.his in the test folder.
    EXPECT_EQ(files.FileName(7).toString(), ctx.folder().filePath("History/JN7.his"));
    // The third line has no separator, so reading stops there and the fourth line is never shown.
    ctx.folder().write("History/JN7.his", "05/03/2026 14:07:09*,%$Login OK\r\n"
                                          "05/03/2026 14:08:00*,%$Order 5 filled\r\n"
                                          "no separator here\r\n"
                                          "05/03/2026 14:09:00*,%$never read\r\n");
    // This row is gone after setVID, which replaces the list with the account's file: the count
    // below is 2, not 3.
    journal().Add("left from before", 1, true);
    files.setVID(7);
    // FileName(-1) resolves to the file of the account set by setVID.
    EXPECT_EQ(files.FileName(-1).toString(), ctx.folder().filePath("History/JN7.his"));
    const ReportModel &rows = journal().lvwJournal;
    ASSERT_EQ(rows.count(), 2);
    // Rows read back from a file leave the Account cell empty.
    EXPECT_EQ(rowOf(rows, 1), (QStringList{"05/03/2026 14:07:09", "", "Login OK"}));
    EXPECT_EQ(rowOf(rows, 2), (QStringList{"05/03/2026 14:08:00", "", "Order 5 filled"}));

    // An entry for the shown account goes to the end of the list and to its file; another
    // account's only to its file.
    ctx.clock().set(QDateTime(QDate(2026, 3, 5), QTime(15, 0, 0)));
    // Account 7 is the shown account, so its entry is appended at position 3 and to JN7. Account
    // 8's entry creates JN8 holding just that line.
    files.Add("Logout", 7);
    files.Add("elsewhere", 8);
    ASSERT_EQ(rows.count(), 3);
    // lastRow is the key of the row Add just appended.
    EXPECT_EQ(rows.key(3), files.lastRow());
    EXPECT_EQ(rowOf(rows, 3), (QStringList{"05/03/2026 15:00:00", "", "Logout"}));
    EXPECT_TRUE(ctx.folder().read("History/JN7.his").endsWith("05/03/2026 15:00:00*,%$Logout\r\n"));
    EXPECT_EQ(ctx.folder().read("History/JN8.his"), "05/03/2026 15:00:00*,%$elsewhere\r\n");

    // ClearFile empties both the list and the shown account's file.
    files.ClearFile();
    EXPECT_EQ(rows.count(), 0);
    EXPECT_TRUE(ctx.folder().read("History/JN7.his").isEmpty());
}

} // namespace
