// The main window: its load, the layout file written at every exit and read at the next start,
// and the view checks that follow the panes.

#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/app/command_registry.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/layout_text.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/app/shell_status_bar.h"
#include "tests/support/terminal/test_terminal.h"

#include <QAction>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace marvane;

namespace {

// Every test gets a new terminal context with a broker file whose quoted first item holds a comma,
// so the title check also covers the quoting.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { ctx.folder().write("manage/dat.cmo", "\"Kestro Markets, Ltd\",www.example.com\r\n"); }

    // Loads, shows and processes events, so pane visibility and the view checks have settled
    // before a test reads them.
    frmMdiNew &loaded()
    {
        frmMdiNew &window = ctx->mainWindow();
        window.MDIForm_Load();
        show(window);
        return window;
    }
    static void show(frmMdiNew &window)
    {
        window.show();
        QApplication::processEvents();
    }
    // Returns the action's check state and checks that the matching control in the View menu
    // agrees. If the control is missing, the test fails but the action's state is still returned.
    bool viewChecked(frmMdiNew &window, int command)
    {
        const bool action = window.shell().GetAction(command)->isChecked();
        const QAction *control = window.shell().commands().findControl(shellid::ViewMenu, command);
        EXPECT_TRUE(control);
        EXPECT_EQ(control && control->isChecked(), action) << command;
        return action;
    }
    // Splitting on '\n' leaves the '\r' on each line and an empty last entry after the final line
    // end.
    QList<QByteArray> layoutFileLines() const
    {
        QList<QByteArray> lines = ctx.folder().read("manage/Interface.kst").split('\n');
        return lines;
    }

    testsupport::TestTerminal ctx;
};

// An unquoted first item stops at the first comma, so "Broker, Inc" gives "Broker". A quoted one
// keeps its comma. An empty file and a missing file both give an empty title.
TEST(BrokerName, IsTheFirstItemOfTheFile)
{
    testsupport::TempDataFolder folder;
    const struct
    {
        const char *content; // nullptr: no file
        const char *title;
    } cases[] = {
        {"Broker, Inc\r\nwww.example.com\r\n", "Broker"},
        {"\"Broker, Inc\",www.example.com\r\n", "Broker, Inc"},
        {"Kestro\r\n", "Kestro"},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto &entry : cases) {
        // The file is removed before each case, so the nullptr case really has no file.
        QFile::remove(folder.filePath("manage/dat.cmo"));
        if (entry.content)
            folder.write("manage/dat.cmo", entry.content);
        EXPECT_EQ(brokerNameFrom(frmMdiNew::brokerFileName()), entry.title) << (entry.content ? entry.content : "none");
    }
}

TEST_F(MainWindowTest, LoadShowsTheBuiltWindow)
{
    // The offset is set to 3 beforehand, so finding 123 afterwards shows that load writes it.
    ctx->state().TerminalGMTOffset = 3;
    frmMdiNew &window = loaded();
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window.windowTitle(), "Kestro Markets, Ltd");
    EXPECT_EQ(window.shell().statusBar()->pane(shellid::ConnectionStatus)->text(), "Disconnected");
    EXPECT_EQ(ctx->state().TerminalGMTOffset, 123);
    // The built layout: every view command checked, and with them "&Trade Panel".
    for (int command : {shellid::ShowAccounts, shellid::ShowNewPosition, shellid::ShowJournal, shellid::ShowPending,
                        shellid::ShowNetTrade, shellid::ShowClosePosition})
        EXPECT_TRUE(viewChecked(window, command)) << command;
    EXPECT_TRUE(window.shell().GetAction(shellid::TradePanel)->isChecked());
    // A clean load shows no message to the user.
    EXPECT_TRUE(ctx.services().messenger->messages.empty());
}

TEST_F(MainWindowTest, PaneActionsMoveTheViewChecks)
{
    frmMdiNew &window = loaded();
    QAction *tradePanel = window.shell().GetAction(shellid::TradePanel);
    ASSERT_TRUE(tradePanel->isChecked());

    // Closing any one pane clears its own view check and "&Trade Panel" at once.
    window.shell().GetPane(shellid::JournalPane)->Close();
    EXPECT_FALSE(viewChecked(window, shellid::ShowJournal));
    EXPECT_FALSE(tradePanel->isChecked());

    // Showing it again checks its command; "&Trade Panel" waits for the next summary.
    window.shell().GetPane(shellid::JournalPane)->Select();
    EXPECT_TRUE(viewChecked(window, shellid::ShowJournal));
    EXPECT_FALSE(tradePanel->isChecked());
}

// Five panes are closed, and then each view command's default check is computed from its pane and
// its form's displayed switch. Market watch has its pane open but the switch off, so it is
// unchecked. The entry-order and trade panes are closed with the switch on, so they are checked.
// Pending and net trade are closed with no switch, so they are unchecked. Accounts was never
// closed and stays checked.
TEST_F(MainWindowTest, DefaultChecksFollowEachPanesFormula)
{
    frmMdiNew &window = loaded();
    for (int pane : {shellid::MarketWatchPane, shellid::EntryOrderPane, shellid::TradePane, shellid::PendingPane,
                     shellid::NetTradePane})
        window.shell().GetPane(pane)->Close();
    // The market watch needs its pane and its switch; the entry-order and trade panes either.
    window.shell().GetPane(shellid::MarketWatchPane)->Select();
    ctx->frmMW().setDisplayed(false);
    ctx->frmlimitorder().setDisplayed(true);
    ctx->OpenPos().setDisplayed(true);
    frmlimitorder &entry = ctx->frmlimitorder();
    // A non-default type with a stop-loss and an enabled Submit shows that the reset to index 0
    // goes through the type box's own change handler.
    entry.cblimiordertype.setCurrentIndex(2);
    entry.txtsl.setText("1.1");
    entry.cmdsubmitlimiorder.setEnabled(true);

    window.MnuDefultShown();
    // The type box's own handler runs: the stop-loss of the old type goes, Submit waits.
    EXPECT_EQ(entry.txtsl.text(), "");
    EXPECT_FALSE(entry.cmdsubmitlimiorder.isEnabled());
    EXPECT_FALSE(viewChecked(window, shellid::ShowMarketWatch));
    EXPECT_TRUE(viewChecked(window, shellid::ShowEntryOrder));
    EXPECT_EQ(ctx->frmlimitorder().cblimiordertype.currentIndex(), 0); // reset with the check
    EXPECT_TRUE(viewChecked(window, shellid::ShowTrade));
    EXPECT_FALSE(viewChecked(window, shellid::ShowPending));
    EXPECT_FALSE(viewChecked(window, shellid::ShowNetTrade));
    EXPECT_TRUE(viewChecked(window, shellid::ShowAccounts));
}

TEST_F(MainWindowTest, EveryExitWritesTwoLinesAndEndsAtOnce)
{
    frmMdiNew &window = loaded();
    // Two exit commands and a plain window close. Each must end the program once and write the
    // layout file again.
    const std::function<void()> exits[] = {
        [&] { emit window.shell().commands().execute(shellid::ExitSystem); },
        [&] { emit window.shell().commands().execute(shellid::Exit); },
        [&] { window.close(); },
    };
    int expectedCalls = 0;
    for (const auto &exit : exits) {
        // The file is removed before each exit, so the file read afterwards must have been written
        // by that exit.
        QFile::remove(ctx.folder().filePath("manage/Interface.kst"));
        // The window is shown again because the previous exit closed it.
        show(window);
        exit();
        EXPECT_EQ(ctx.services().terminator->calls, ++expectedCalls);
        const QByteArray file = ctx.folder().read("manage/Interface.kst");
        const QList<QByteArray> lines = file.split('\n');
        ASSERT_EQ(lines.size(), 3) << file.toStdString(); // two lines ended by CR LF
        EXPECT_TRUE(lines[0].endsWith('\r') && lines[1].endsWith('\r') && lines[2].isEmpty());
        // The length bounds only show that both lines carry content. The docking line is expected
        // to be the longer one.
        EXPECT_GT(lines[0].size(), 10);
        EXPECT_GT(lines[1].size(), 2);
    }
}

TEST_F(MainWindowTest, ASecondStartKeepsAClosedPaneClosed)
{
    frmMdiNew &first = loaded();
    first.shell().GetPane(shellid::JournalPane)->Close();
    int cancel = 0;
    // Unloading with cancel left at 0 writes the layout file. A second window on the same terminal
    // then reads it during its own load.
    first.MDIForm_Unload(cancel);
    first.hide();

    frmMdiNew second(ctx.terminal());
    second.MDIForm_Load();
    show(second);
    EXPECT_TRUE(second.shell().GetPane(shellid::JournalPane)->isClosed());
    EXPECT_FALSE(second.shell().GetPane(shellid::JournalPane)->isVisible());
    EXPECT_FALSE(viewChecked(second, shellid::ShowJournal));
    // "&Trade Panel" stays unchecked because one pane is closed, while the pending pane, left
    // open, keeps its check.
    EXPECT_FALSE(second.shell().GetAction(shellid::TradePanel)->isChecked());
    EXPECT_TRUE(viewChecked(second, shellid::ShowPending));
}

TEST_F(MainWindowTest, ABadLayoutFileLeavesTheBuiltLayout)
{
    frmMdiNew &reference = loaded();
    const QStringList built = reference.shell().layoutLines();
    // Each case must leave the built layout: an empty file, a single non-Base64 line, two
    // non-Base64 lines, an interface line alone, and a good docking line followed by a garbled
    // line.
    const QByteArray cases[] = {
        "",
        "not a layout\r\n",
        "@@@\r\n@@@\r\n",
        // Only one line, holding a command-interface state: that is not the docking state, and
        // with no line 2 the command interface keeps what it has.
        encodeInterfaceState({true, 0}).toLatin1() + "\r\n",
        built.at(0).toLatin1() + "\r\n" + "garbled\r\n",
    };
    for (const QByteArray &content : cases) {
        ctx.folder().write("manage/Interface.kst", content);
        frmMdiNew window(ctx.terminal());
        window.MDIForm_Load();
        show(window);
        for (DockingPane *pane : {window.shell().GetPane(shellid::JournalPane), window.shell().GetPane(shellid::AccountsPane)})
            EXPECT_FALSE(pane->isClosed()) << content.toStdString();
        EXPECT_FALSE(window.shell().isSimpleInterface()) << content.toStdString();
        EXPECT_TRUE(window.shell().GetAction(shellid::TradePanel)->isChecked()) << content.toStdString();
    }
    // None of the bad files may lead to a message for the user.
    EXPECT_TRUE(ctx.services().messenger->messages.empty());
}

// When selected, each pane must hold the terminal's own form for it, and that form must be
// visible.
TEST_F(MainWindowTest, EachPaneShowsItsOwnWindowFromTheFirstAttach)
{
    frmMdiNew &window = loaded();
    const struct
    {
        int pane;
        QWidget *content;
    } cases[] = {
        {shellid::MarketWatchPane, &ctx->frmMW()},       {shellid::EntryOrderPane, &ctx->frmlimitorder()},
        {shellid::NewPositionPane, &ctx->frmorder()},    {shellid::AccountsPane, &ctx->frmMain()},
        {shellid::TradePane, &ctx->frmTrade()},          {shellid::NetTradePane, &ctx->frmNetTrade()},
        {shellid::JournalPane, &ctx->frmJournal()},      {shellid::PendingPane, &ctx->frmPending()},
        {shellid::ClosePositionPane, &ctx->frmClosePos()},
    };
    for (const auto &entry : cases) {
        DockingPane *pane = window.shell().GetPane(entry.pane);
        pane->Select();
        QApplication::processEvents();
        EXPECT_EQ(pane->widget(), entry.content) << entry.pane;
        EXPECT_TRUE(entry.content->isVisible()) << entry.pane;
    }
    // Closing and showing a pane again keeps the same window in it.
    DockingPane *journal = window.shell().GetPane(shellid::JournalPane);
    journal->Close();
    journal->Select();
    EXPECT_EQ(journal->widget(), &ctx->frmJournal());
}

TEST_F(MainWindowTest, ItsApiObjectIsMadeOnceThroughTheFactory)
{
    frmMdiNew &window = loaded();
    // Loading does not make the API object. The first CAPI call makes it through the factory, and
    // the second call returns the same one.
    EXPECT_EQ(ctx.apis().made(), 0);
    ClientApi *api = window.CAPI();
    ASSERT_TRUE(api);
    EXPECT_EQ(window.CAPI(), api);
    EXPECT_EQ(ctx.apis().made(), 1);
}

TEST_F(MainWindowTest, WebAddressesGoThroughTheOpener)
{
    frmMdiNew &window = ctx->mainWindow();
    window.WebBrowse("https://www.example.com/help");
    // The address reaches the test opener unchanged and only once.
    EXPECT_EQ(ctx.services().urls->opened, QStringList{"https://www.example.com/help"});
}

} // namespace
