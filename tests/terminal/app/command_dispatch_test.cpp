// The main window's command dispatch: every command id reaches its handler through the command
// registry, the three kinds of view toggles, the account-wide commands, the Trade and Pending
// Order context menus, help and the exit commands.

#include "terminal/app/command_registry.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/frm_sure.h"
#include "terminal/app/question_box.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_about_kestro.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/saved_account_line.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/shell_ids.h"
#include "tests/support/terminal/message_windows.h"
#include "tests/support/terminal/test_terminal.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using namespace marvane;

// Builds the main window, loads and shows it off screen, then replaces four command services and
// the question box's cancel action with spies that count calls or record their arguments, so
// commands can be checked without a server.
struct DispatchFixture
{
    testsupport::TestTerminal t;
    // Bound in the initialiser list after t, which is declared first and so already built.
    frmMdiNew &window;
    // What the spies saw.
    int resets = 0, clears = 0, setUps = 0;
    // One entry per closeManagedPosition call: ticket, amount, account.
    std::vector<std::tuple<qint32, double, qint32>> closes;
    // One entry per cancel: account, order number.
    std::vector<std::pair<qint32, qint32>> cancels;

    DispatchFixture() : window(t->mainWindow())
    {
        // Written before MDIForm_Load, in the quoted form where the name keeps its comma.
        t.folder().write("manage/dat.cmo", "\"Kestro Markets, Ltd\",www.example.com\r\n");
        window.MDIForm_Load();
        // Runs the show logic without putting a window on screen; processEvents then lets the work
        // queued by loading and showing finish.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        QApplication::processEvents();
        // Set after loading, so whatever loading itself calls reaches the real services, not these
        // counters.
        window.commandServices.resetTradingViews = [this] { ++resets; };
        window.commandServices.clearOrderEntryForms = [this] { ++clears; };
        window.commandServices.closeManagedPosition = [this](qint32 ticket, double amount, qint32 account) {
            closes.emplace_back(ticket, amount, account);
        };
        window.commandServices.stopLossTakeProfitSetUp = [this] { ++setUps; };
        t->QuestionBox().actions.cancelOrder = [this](qint32 account, qint32 order) { cancels.emplace_back(account, order); };
    }
    // Message boxes left open would otherwise carry over into the next test's checks.
    ~DispatchFixture() { testsupport::closeMessages(); }

    // As a menu click, a ribbon click or a key does.
    void run(int id) { emit window.shell().commands().execute(id); }
    // A pane counts as shown whenever it is not closed.
    bool paneShown(int id) { return !window.shell().GetPane(id)->isClosed(); }
    bool checked(int id) { return window.shell().GetAction(id)->isChecked(); }

    // Open-position rows: ticket, account, amount, symbol.
    void position(qint32 ticket, qint32 account, const QString &amount, const QString &symbol)
    {
        // Column 1 is the account, 4 the amount and 5 the symbol; tests later select rows by
        // position from 1, in the order they were added.
        ReportModel &rows = t->frmTrade().lvwOpenPos;
        const int row = rows.add(QStringLiteral("T%1").arg(ticket), QString::number(ticket));
        rows.setText(row, 1, QString::number(account));
        rows.setText(row, 4, amount);
        rows.setText(row, 5, symbol);
    }
    // Pending rows: order number, account, type.
    void pending(qint32 order, qint32 account, const QString &type)
    {
        // Column 1 is the account and 2 the order type, which decides whether the row counts as a
        // market order.
        ReportModel &rows = t->frmPending().lvwPending;
        const int row = rows.add(QStringLiteral("P%1").arg(order), QString::number(order));
        rows.setText(row, 1, QString::number(account));
        rows.setText(row, 2, type);
    }
};

TEST(CommandDispatch, EveryCommandReachesItsHandler)
{
    DispatchFixture f;
    f.position(7, 71, "0.5", "EURUSD");
    f.t->frmTrade().view().selectPosition(1);
    f.pending(1234, 71, "Buy");
    f.t->frmPending().view().selectPosition(1);
    // Both boxes start on GBPUSD, so a handler choosing the position's EURUSD shows as a change.
    for (QComboBox *box : {&f.t->frmorder().cbsymbols, &f.t->frmlimitorder().cblimitordersymbols})
        box->addItems({"GBPUSD", "EURUSD"});
    // The catalogue places no control of 100012; one is added beside the close-positions toggle.
    CommandRegistry &commands = f.window.shell().commands();
    QAction *closeToggle = commands.findControl(shellid::ViewMenu, shellid::ShowClosePosition);
    ASSERT_TRUE(closeToggle);
    auto *bar = qobject_cast<QWidget *>(closeToggle->parent());
    ASSERT_TRUE(bar);
    // Once placed, 100012 is expected to toggle the accounts pane just as 100011 does.
    CommandRegistry::placeControl(commands.makeControl(bar, 100012, "Hide accounts"), false);

    // toggles(pane) builds a check that runs the command and reports whether the pane's shown
    // state flipped either way, since two ids may toggle the same pane in turn.
    const auto toggles = [&](int pane) {
        return [pane, &f](int id) {
            const bool before = f.paneShown(pane);
            f.run(id);
            return f.paneShown(pane) != before;
        };
    };
    // Taken before any command, as the default layout that the reset entry writes to
    // InterfaceDefault.kst.
    const QStringList defaultLayout = f.window.shell().layoutLines();
    using Check = std::function<bool(int id)>;
    // The entries run in order on one window, so their effects build up: 100008 and 100066 expect
    // terminator counts of 1 and then 2, 100060 first closes the message 100059 left, and ids
    // sharing a pane, such as 100011 and 100012, each flip it from where the last one left it.
    const std::vector<std::pair<int, Check>> table = {
        {100008, [&](int id) { f.run(id); return f.t.services().terminator->calls == 1; }},
        {100009, [&](int id) { f.run(id); return f.t.services().urls->opened == QStringList{""}; }},
        {100010, [&](int id) { f.run(id); return f.t->frmAboutKestro().isVisible(); }},
        {100011, toggles(shellid::AccountsPane)},
        {100012, toggles(shellid::AccountsPane)},
        {100013, toggles(shellid::NewPositionPane)},
        {100027,
         [&](int id) {
             // The command is expected to reopen market watch from this file.
             f.t.folder().write("manage/InterfaceDefault.kst", defaultLayout.join("\r\n").toUtf8());
             f.window.shell().GetPane(shellid::MarketWatchPane)->Close();
             f.run(id);
             return f.paneShown(shellid::MarketWatchPane);
         }},
        {100029, [&](int id) { f.t->frmaccount().hide(); f.run(id); return f.t->frmaccount().isVisible(); }},
        {100057, [&](int id) { f.t->frmaccount().hide(); f.run(id); return f.t->frmaccount().isVisible(); }},
        {100031, [&](int id) { f.run(id); return f.closes.size() == 1; }},
        {100032, [&](int id) { f.t->frmClosePos().CloseSymbols.setEnabled(false); f.run(id); return f.t->frmClosePos().CloseSymbols.isEnabled(); }},
        {100033, [&](int id) { f.run(id); return f.t->frmSure().isVisible() && f.t->frmSure().mode() == "L"; }},
        {100034, [&](int id) { f.run(id); return f.t->frmSure().isVisible() && f.t->frmSure().mode() == "R"; }},
        {100035, [&](int id) { f.run(id); return f.t->frmorder().cbsymbols.currentText() == "EURUSD"; }},
        {100036, toggles(shellid::EntryOrderPane)},
        {100042, toggles(shellid::JournalPane)},
        {100043, toggles(shellid::TradePane)},
        {100046, [&](int id) { f.t->frmJournal().Add("x", 1, true); f.run(id); return f.t->frmJournal().lvwJournal.count() == 0; }},
        {100054, toggles(shellid::ClosePositionPane)},
        {100059, [&](int id) { f.run(id); return testsupport::openMessages() == QStringList{"You can not cancel market orders"}; }},
        {100060, [&](int id) { testsupport::closeMessages(); f.run(id); return testsupport::openMessages() == QStringList{"You can not edit market orders"}; }},
        {100061, toggles(shellid::NetTradePane)},
        {100062, toggles(shellid::PendingPane)},
        {100063, toggles(shellid::MarketWatchPane)},
        {100064, [&](int id) { f.run(id); return f.t->frmlimitorder().cblimitordersymbols.currentText() == "EURUSD"; }},
        {100065, [&](int id) { f.run(id); return f.setUps == 1; }},
        {100076, toggles(shellid::NetTradePane)},
        {100077, [&](int id) { f.run(id); return f.window.shell().isSimpleInterface(); }},
        {100078, [&](int id) { f.run(id); return !f.window.shell().isSimpleInterface(); }},
        {100066, [&](int id) { f.run(id); return f.t.services().terminator->calls == 2; }},
    };
    // A failing entry prints its id.
    for (const auto &[id, reaches] : table)
        EXPECT_TRUE(reaches(id)) << id;
    // The accounts window's own commands (100006, 100018, 100019, 100020) forward to it; their
    // effects are the accounts window's.
}

TEST(CommandDispatch, UnknownIdsAndF5DoNothing)
{
    DispatchFixture f;
    f.t->frmJournal().Add("kept", 1, true);
    const QStringList layout = f.window.shell().layoutLines();
    // 100047 and the two out-of-range ids reach no handler, and F5 pressed on the window does
    // nothing either.
    for (int id : {100047, 12345, 0})
        f.run(id);
    QTest::keyClick(&f.window, Qt::Key_F5);
    // Layout, journal, messages and terminator are compared with their state before.
    EXPECT_EQ(f.window.shell().layoutLines(), layout);
    EXPECT_EQ(f.t->frmJournal().lvwJournal.count(), 1);
    EXPECT_TRUE(testsupport::openMessages().isEmpty());
    EXPECT_EQ(f.t.services().terminator->calls, 0);
}

TEST(CommandDispatch, TogglesByPropertyKeepTheirQuirk)
{
    DispatchFixture f;
    // Closed with its own close button: the property still reads true.
    f.window.shell().GetPane(shellid::NewPositionPane)->Close();
    // After the close Displayed() still returns true, so the first command acts as a hide of the
    // already closed pane and the second shows it.
    ASSERT_TRUE(f.t->frmorder().Displayed());
    f.run(shellid::ShowNewPosition);
    EXPECT_FALSE(f.paneShown(shellid::NewPositionPane)); // seems to do nothing
    f.run(shellid::ShowNewPosition);
    EXPECT_TRUE(f.paneShown(shellid::NewPositionPane));
    // By action: the check decides, whatever the property.
    f.window.shell().GetPane(shellid::MarketWatchPane)->Close();
    EXPECT_FALSE(f.checked(shellid::ShowMarketWatch));
    f.run(shellid::ShowMarketWatch);
    EXPECT_TRUE(f.paneShown(shellid::MarketWatchPane));
    EXPECT_TRUE(f.checked(shellid::ShowMarketWatch));
}

TEST(CommandDispatch, TradePanelSetsItsFivePanesAlike)
{
    DispatchFixture f;
    const int five[] = {shellid::AccountsPane, shellid::JournalPane, shellid::PendingPane, shellid::TradePane,
                        shellid::NetTradePane};
    for (int pane : five)
        f.window.shell().GetPane(pane)->Close();
    // The journal is selected while closed, and market watch is closed too, to show that the
    // command leaves market watch and the market order pane as they were.
    f.window.shell().GetPane(shellid::JournalPane)->Select();
    f.window.shell().GetPane(shellid::MarketWatchPane)->Close();
    const bool order = f.paneShown(shellid::NewPositionPane);
    // Refreshes the Trade Panel check from the closed panes; the first run then shows all five.
    f.window.shell().UpdateShowAllCheck();

    f.run(shellid::TradePanel);
    for (int pane : five)
        EXPECT_TRUE(f.paneShown(pane)) << pane;
    EXPECT_TRUE(f.checked(shellid::TradePanel));
    EXPECT_FALSE(f.paneShown(shellid::MarketWatchPane));
    EXPECT_EQ(f.paneShown(shellid::NewPositionPane), order);

    // The second run closes all five and clears the check.
    f.run(shellid::TradePanel);
    for (int pane : five)
        EXPECT_FALSE(f.paneShown(pane)) << pane;
    EXPECT_FALSE(f.checked(shellid::TradePanel));
}

TEST(CommandDispatch, AddAccountOpensTheLoginDialogForAddingOnTop)
{
    DispatchFixture f;
    frmaccount &dialog = f.t->frmaccount();
    // Set beforehand so the test shows the command switching the dialog to adding.
    dialog.EditMode = true;
    f.run(shellid::AddAccount);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.EditMode);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    f.run(100057); // already open: on top again
    EXPECT_TRUE(dialog.isVisible());
}

struct AccountsFixture : DispatchFixture
{
    // Saves lines for ann 71, bob 72 and cy 73 in Acountinfo.buf but opens sessions for ann and
    // bob only, so account 73 exists only as a saved line.
    AccountsFixture()
    {
        // Points the saved-account file at the test folder before it is written.
        t->state().SavedAccountsPath = t.folder().filePath("manage/Acountinfo.buf");
        QStringList lines;
        for (const auto &[user, account] : {std::pair{"ann", 71}, std::pair{"bob", 72}, std::pair{"cy", 73}})
            lines << savedAccountLine({user, "pw", account, false}, t->StringValues(), t->protector());
        // CRLF between lines and after the last.
        t.folder().write("manage/Acountinfo.buf", (lines.join("\r\n") + "\r\n").toUtf8());
        for (const auto &[user, account] : {std::pair{"ann", 71}, std::pair{"bob", 72}})
            t->frmMain().Clients().Add("10.0.0.1", 4000, user, "pw", false, account, "");
    }
};

TEST(CommandDispatch, LogoutAllEmptiesTheTradingViews)
{
    AccountsFixture f;
    // Given a value so the test can see logout empty it.
    f.t->state().TerminalSymbols.emplace();
    f.window.mnuLogout_all();
    EXPECT_EQ(f.resets, 1);
    EXPECT_EQ(f.clears, 1);
    EXPECT_FALSE(f.t->state().TerminalSymbols);
    // Both client rows stay listed after the logout.
    EXPECT_EQ(f.t->frmMain().lvwClients.count(), 2);
}

TEST(CommandDispatch, RemoveAllEndsEverySessionWithItsRowAndSavedLine)
{
    AccountsFixture f;
    f.window.mnuremove_all();
    EXPECT_EQ(f.t->frmMain().lvwClients.count(), 0);
    EXPECT_EQ(f.t->frmMain().Clients().Count(), 0);
    // Two sessions, two resets.
    EXPECT_EQ(f.resets, 2);
    const QStringList left = QString::fromUtf8(f.t.folder().read("manage/Acountinfo.buf")).split("\r\n", Qt::SkipEmptyParts);
    // Only cy's line, account 73, which had no session, is left in the file.
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(readSavedAccountLine(left[0], f.t->StringValues(), f.t->protector())->account, 73);
    // The same account added again is the one its lookups find.
    auto again = f.t->frmMain().Clients().Add("10.0.0.1", 4000, "ann", "pw", false, 71, "");
    ASSERT_EQ(f.t->frmMain().Clients().SessionsOf(71).size(), 1u);
    EXPECT_EQ(f.t->frmMain().Clients().SessionsOf(71).front(), again.get());
}

TEST(CommandDispatch, LoginAllSelectsTheMarketOrderPane)
{
    AccountsFixture f;
    f.window.shell().GetPane(shellid::NewPositionPane)->Close();
    f.run(shellid::LoginAll);
    EXPECT_TRUE(f.paneShown(shellid::NewPositionPane));
}

TEST(CommandDispatch, TradeContextMenu)
{
    DispatchFixture f;
    // Account 40001 goes with ticket and amount to closeManagedPosition, as the tuple (7, 0.25,
    // 40001) below shows.
    f.position(7, 40001, "0.25", "EURUSD");
    f.position(8, 72, "1", "XAUUSD");
    QComboBox &order = f.t->frmorder().cbsymbols;
    QComboBox &entry = f.t->frmlimitorder().cblimitordersymbols;
    for (QComboBox *box : {&order, &entry}) {
        box->addItems({"EURUSD", "GBPUSD"});
        // Both boxes start on GBPUSD, so choosing EURUSD later shows.
        box->setCurrentIndex(1);
    }
    ReportView &view = f.t->frmTrade().view();

    f.run(100031); // nothing selected: nothing
    f.run(100035);
    EXPECT_TRUE(f.closes.empty());
    EXPECT_EQ(order.currentText(), "GBPUSD");

    view.selectPosition(1);
    f.run(100031);
    ASSERT_EQ(f.closes.size(), 1u);
    // The amount text "0.25" arrives as the number 0.25.
    EXPECT_EQ(f.closes[0], std::make_tuple(7, 0.25, 40001));
    f.window.shell().GetPane(shellid::NewPositionPane)->Close();
    f.run(100035);
    // 100035 also reopens the closed market order pane before choosing the symbol.
    EXPECT_TRUE(f.paneShown(shellid::NewPositionPane));
    EXPECT_EQ(order.currentText(), "EURUSD"); // the first item
    f.run(100064);
    EXPECT_EQ(entry.currentText(), "EURUSD");

    view.selectPosition(2); // not listed: nothing, and no message
    f.run(100035);
    f.run(100064);
    EXPECT_EQ(order.currentText(), "EURUSD");
    EXPECT_EQ(order.count(), 2);
    EXPECT_TRUE(testsupport::openMessages().isEmpty());

    // Stop loss / take profit for the selected position.
    f.run(100065);
    EXPECT_EQ(f.setUps, 0);
    // XAUUSD is in neither symbol list, so the set-up is refused with a message and setUps stays
    // 0.
    EXPECT_EQ(testsupport::openMessages(), QStringList{"XAUUSD is not visibile for any of the connected accounts"});
    view.selectPosition(1);
    // Entry moved to GBPUSD first, so the set-up visibly chooses EURUSD there.
    entry.setCurrentIndex(1);
    f.run(100065);
    EXPECT_EQ(f.setUps, 1);
    EXPECT_EQ(entry.currentText(), "EURUSD");
}

TEST(CommandDispatch, CancelOrderAsksAndCancelsTheHeldOrder)
{
    DispatchFixture f;
    f.pending(1234, 71, "Buy limit");
    f.pending(99, 72, "Sell");
    f.pending(555, 73, "Sell stop");
    ReportView &view = f.t->frmPending().view();
    CQuestionBox &question = f.t->QuestionBox();

    // Row 2 is of type "Sell", refused as a market order, while "Buy limit" and "Sell stop" are
    // pending.
    view.selectPosition(2);
    f.run(100059);
    EXPECT_EQ(testsupport::openMessages(), QStringList{"You can not cancel market orders"});
    EXPECT_FALSE(question.MsgBox().isVisible());
    testsupport::closeMessages();

    view.selectPosition(1);
    f.run(100059);
    EXPECT_TRUE(question.MsgBox().isVisible());
    EXPECT_EQ(question.MsgBox().lblMsg().text(), "Are you sure you want to cancel order number 1234?");
    EXPECT_EQ(question.QuestionType(), 3);
    // Account, number and type of the order are held in the terminal state until the question is
    // answered.
    EXPECT_EQ(f.t->state().CancelOrderAccount, 71);
    EXPECT_EQ(f.t->state().CancelOrderNumber, 1234);
    EXPECT_EQ(f.t->state().CancelOrderType, "Buy limit");

    question.m_oMsgBox_ButtonPessed(2); // No
    EXPECT_TRUE(f.cancels.empty());

    view.selectPosition(2); // another row meanwhile
    // The answer cancels the held account 71, order 1234, not the row now selected.
    question.m_oMsgBox_ButtonPessed(1);
    ASSERT_EQ(f.cancels.size(), 1u);
    EXPECT_EQ(f.cancels[0], std::make_pair(71, 1234));

    // A second cancel before the answer replaces the held order and the question.
    view.selectPosition(1);
    f.run(100059);
    view.selectPosition(3);
    f.run(100059);
    // The question now names 555, and the held type is the third row's.
    EXPECT_EQ(question.MsgBox().lblMsg().text(), "Are you sure you want to cancel order number 555?");
    EXPECT_EQ(f.t->state().CancelOrderType, "Sell stop");
    question.m_oMsgBox_ButtonPessed(1);
    // Yes on the replaced question cancels account 73, order 555.
    EXPECT_EQ(f.cancels.back(), std::make_pair(73, 555));
}

TEST(CommandDispatch, EditOrderRefusesMarketOrdersAlsoOnADoubleClick)
{
    DispatchFixture f;
    f.pending(99, 72, "Buy");
    f.run(100060); // nothing selected
    EXPECT_TRUE(testsupport::openMessages().isEmpty());
    frmPending &pane = f.t->frmPending();
    // The double click first chooses the order's symbol in the entry-order pane.
    pane.lvwPending.setText(1, frmPending::SymbolColumn, "EURUSD");
    // The symbol is added to the entry pane's box so the double click has an item to choose.
    f.t->frmlimitorder().cblimitordersymbols.addItem("EURUSD");
    // Shown off screen and sized so the view lays out its rows and cellRect gives a real cell to
    // click.
    pane.setAttribute(Qt::WA_DontShowOnScreen);
    pane.show();
    pane.resize(600, 200);
    QApplication::processEvents();
    const QRect cell = pane.view().cellRect(1, 0);
    // A double click on the first row's first cell, a "Buy" market order, raises the same refusal
    // as the edit command.
    QTest::mouseDClick(pane.view().viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(testsupport::openMessages(), QStringList{"You can not edit market orders"});
}

TEST(CommandDispatch, HelpOpensOnlyTheSetAddress)
{
    DispatchFixture f;
    // With no Help/Address stored, the command opens an empty address.
    f.run(shellid::HelpTopics);
    EXPECT_EQ(f.t.services().urls->opened, QStringList{""});
    {
        QSettings settings(QStringLiteral("Marvane"), QStringLiteral("Marvane"));
        settings.setValue("Help/Address", "https://help.example.com/terminal");
    }
    f.run(shellid::HelpTopics);
    EXPECT_EQ(f.t.services().urls->opened.last(), "https://help.example.com/terminal");
}

TEST(CommandDispatch, ExitCommandsSaveTheLayout)
{
    DispatchFixture f;
    f.run(shellid::Exit);
    // Exit writes the current layout to manage/Interface.kst and calls the terminator once.
    EXPECT_FALSE(f.t.folder().read("manage/Interface.kst").isEmpty());
    EXPECT_EQ(f.t.services().terminator->calls, 1);
}

} // namespace
