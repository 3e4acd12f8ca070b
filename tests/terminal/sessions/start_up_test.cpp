// The program's start-up: Main, the two procedures that empty the trading views, and the saved
// accounts loaded at start.

#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/totals_line.h"
#include "terminal/sessions/login_options.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/sessions/start_up.h"
#include "terminal/sessions/status_text.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/theme.h"
#include "tests/support/terminal/test_terminal.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace marvane;

// The contrast ratio of two colours as screen-reading guidelines measure it (1 to 21).
double contrast(const QColor &a, const QColor &b)
{
    // Each channel is linearised (small values divided by 12.92, the rest raised to 2.4) and
    // weighted with green heaviest.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, and equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
using testsupport::FakeClientApi;

// A data folder whose server list names 10.1.1.1:5000 as the current server.
void writeServers(testsupport::TestTerminal &t)
{
    t.folder().write("manage/SERVER.BUF", "Old&&9.9.9.9&&1&&Live&&10.1.1.1&&5000\r\n10.1.1.1:5000\r\n");
}

// Saved lines through the terminal's own writer.
void saveAccounts(testsupport::TestTerminal &t, std::initializer_list<std::tuple<QString, QString, int, bool>> lines)
{
    // The saved file is written by the terminal's own writer, so its format matches what
    // LoadSavedAccounts reads.
    CLoginOptions &options = t->frmMain().loginOptions();
    for (const auto &[user, password, account, autoLogin] : lines)
        options.saveAccount(user, password, account, autoLogin);
}

TEST(StartUp, MainLeavesTheEmptyTradingViewsAndTheSavedSessions)
{
    testsupport::TestTerminal t;
    // Each API object made gets this setting, so logins raise no state events and the status pane
    // stays "Disconnected".
    t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
    writeServers(t);
    saveAccounts(t, {{"ann", "pw1", 71, true}, {"bob", "pw2", 72, false}});
    // A non-zero total is set so the test can see that Main zeroes it.
    t->state().TotalBalance = 5;

    Main(t.terminal());

    EXPECT_EQ(StatusText(t.terminal(), shellid::ConnectionStatus), "Disconnected");
    const TerminalState &s = t->state();
    for (double total : {s.TotalBalance, s.TotalFltPL, s.TotalCredit, s.TotalEquity, s.TotalMarginReq,
                         s.TotalMarginLevel, s.TotalFreeMargin})
        EXPECT_EQ(total, 0);
    EXPECT_EQ(t->frmTrade().lbmSummaries.text(), "");
    const ClosePosGrid &grid = t->frmClosePos().MSH;
    EXPECT_EQ(grid.Rows(), 2); // the header row and one empty row
    QStringList header;
    for (int column = 0; column < grid.columnCount(); ++column)
        header << grid.headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(header, (QStringList{"Account", "Status", "Amount", "Action"}));
    // The label buttons read on the panes' dark ground, lit or not.
    EXPECT_EQ(t->LabelButtons().DockFormLabelButtonOn(), QColor(77, 181, 210));
    const QColor ground = darkPalette().color(QPalette::Window);
    // Both label colours must reach a contrast of 4.5 against the dark window colour.
    for (const QColor &label : {t->LabelButtons().DockFormLabelButtonOn(), t->LabelButtons().DockFormLabelButtonOff()})
        EXPECT_GE(contrast(label, ground), 4.5) << label.name().toStdString();

    ASSERT_EQ(t->frmMain().Clients().Count(), 2);
    // Only ann is saved with automatic login, so only the first API object logs in. Both sessions
    // still receive their login details.
    EXPECT_EQ(t.apis().log().count("Login", 1), 1);
    EXPECT_EQ(t.apis().log().count("Login", 2), 0);
    QList<QVariantList> logins;
    for (const auto &entry : t.apis().log().entries)
        if (entry.call.member == "SetLoginInfo")
            logins << entry.call.arguments;
    ASSERT_EQ(logins.size(), 2);
    // The saved user and password come back upper-cased, and the server comes from the
    // current-server line.
    EXPECT_EQ(logins[0], (QVariantList{"ANN", "PW1", "10.1.1.1", 5000}));
    // Only its own data folder's layout was read: the market-order pane is in front. The panes
    // get their content on the event loop's first turn.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(t->frmorder().isVisible());
    EXPECT_TRUE(t->frmTrade().isVisible());
}

TEST(StartUp, ResetTradingViewsAndClearOrderEntryFormsEmptyOnlyTheirViews)
{
    testsupport::TestTerminal t;
    t->mainWindow().MDIForm_Load();
    // Each view gets one row keyed K1, so both emptied and kept views can be counted.
    auto fill = [](ReportModel &rows) { rows.add("K1", "x"); };
    frmorder &market = t->frmorder();
    frmlimitorder &entry = t->frmlimitorder();
    fill(t->frmPending().lvwPending);
    fill(t->frmTrade().lvwOpenPos);
    fill(t->frmNetTrade().lvwNetPos);
    fill(entry.lvwConClients);
    fill(market.lvwConClients);
    market.lvwConClients.setText(1, 1, "2.5");
    fill(t->frmMW().lvmw);
    fill(t->frmMain().lvwClients);
    // The grid gets four rows, so the reset back to header plus one empty row can be seen.
    t->frmClosePos().MSH.reset(std::vector<GridRow>(4));
    t->frmTrade().lbmSummaries.setText("Balance:1");
    t->state().TotalEquity = 3;
    for (QComboBox *box : {&market.cbsymbols, &entry.cblimitordersymbols, &t->frmClosePos().CloseSymbols})
        box->addItem("EURUSD");
    for (QLineEdit *box : {&market.txtammount, &entry.txtlimitorderammount, &entry.txtatprice, &entry.txtsl, &entry.txttp})
        box->setText("1");
    entry.lblpricecondition.setText("1.1");
    entry.lbltpcondition.setText(">");
    // The entry pane in the middle of a stop-loss edit.
    entry.EntryMode = frmlimitorder::SltpMode;
    entry.EditFlag = true;
    entry.cblimitordersymbols.setEnabled(false);
    entry.chkAllClients.setChecked(true);

    // A totals rewrite is left pending. The batch run after the reset must not bring the summary
    // text back.
    t->frmMain().Clients().Totals().stale(2, 3); // a rewrite of the totals line waits for the batch

    ResetTradingViews(t.terminal());
    t->refresh().runBatch();
    // The entry pane is back to a new entry; the market-order pane's amount stays.
    EXPECT_TRUE(entry.EntryMode.isEmpty());
    EXPECT_FALSE(entry.EditFlag);
    EXPECT_TRUE(entry.cblimitordersymbols.isEnabled());
    EXPECT_FALSE(entry.chkAllClients.isChecked());
    for (QLineEdit *box : {&entry.txtlimitorderammount, &entry.txtatprice, &entry.txtsl, &entry.txttp})
        EXPECT_EQ(box->text(), "");
    EXPECT_EQ(market.txtammount.text(), "1");
    EXPECT_EQ(t->frmPending().lvwPending.count(), 0);
    EXPECT_EQ(t->frmTrade().lvwOpenPos.count(), 0);
    EXPECT_EQ(t->frmNetTrade().lvwNetPos.count(), 0);
    EXPECT_EQ(entry.lvwConClients.count(), 0);
    // Back to the header row and one empty row, as after Main.
    EXPECT_EQ(t->frmClosePos().MSH.Rows(), 2);
    EXPECT_EQ(t->frmTrade().lbmSummaries.text(), "");
    EXPECT_EQ(t->state().TotalEquity, 0);
    EXPECT_EQ(StatusText(t.terminal(), shellid::ConnectionStatus), "Disconnected");
    // Left as they were: the market-order pane's accounts, the accounts list, the market watch.
    EXPECT_EQ(market.lvwConClients.count(), 1);
    EXPECT_EQ(t->frmMain().lvwClients.count(), 1);
    EXPECT_EQ(t->frmMW().lvmw.count(), 1);
    EXPECT_EQ(market.cbsymbols.count(), 1);

    // This second procedure empties what the reset left: the market watch, the symbol boxes, the
    // amount and price boxes and the condition labels.
    ClearOrderEntryForms(t.terminal());
    EXPECT_EQ(t->frmMW().lvmw.count(), 0);
    for (QComboBox *box : {&market.cbsymbols, &entry.cblimitordersymbols, &t->frmClosePos().CloseSymbols})
        EXPECT_EQ(box->count(), 0);
    for (QLineEdit *box : {&market.txtammount, &entry.txtlimitorderammount, &entry.txtatprice, &entry.txtsl, &entry.txttp})
        EXPECT_EQ(box->text(), "");
    EXPECT_EQ(entry.lblpricecondition.text(), "");
    EXPECT_EQ(entry.lbltpcondition.text(), "");
    // The account list and its amounts stay.
    EXPECT_EQ(market.lvwConClients.count(), 1);
    // The amount typed into the market pane's account row survives both procedures.
    EXPECT_EQ(market.lvwConClients.text(1, 1), "2.5");
}

TEST(StartUp, SavedAccountsInFileOrderOnTheCurrentServer)
{
    testsupport::TestTerminal t;
    t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
    writeServers(t);
    // ann has no automatic login; bob and cy do.
    saveAccounts(t, {{"ann", "pw1", 71, false}, {"bob", "pw2", 72, true}, {"cy", "pw3", 73, true}});

    LoadSavedAccounts(t.terminal());

    CClientAPIManagers &clients = t->frmMain().Clients();
    ASSERT_EQ(clients.Count(), 3);
    // Sessions get keys C1 to C3 in file order.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(clients.Item(QStringLiteral("C%1").arg(i))->m_lAccount, 70 + i);
    // The newest row stands on top.
    EXPECT_EQ(t->frmMain().lvwClients.key(1), "C3");
    EXPECT_EQ(t.apis().log().count("Login"), 2);
    // Two logins, none of them on ann's API object.
    EXPECT_EQ(t.apis().log().count("Login", 1), 0);
    // The stored password is upper-cased.
    EXPECT_EQ(clients.Item("C2")->pass, "PW2");
    EXPECT_TRUE(t.services().messenger->messages.empty());
    // The dialog's fields are empty at start-up: nothing goes into the accounts window's list.
    EXPECT_EQ(t.folder().read("savelvinfo.buf"), "");
}

TEST(StartUp, NoSavedAccountsFileNoSessionAndNoMessage)
{
    testsupport::TestTerminal t;
    writeServers(t);
    LoadSavedAccounts(t.terminal());
    EXPECT_EQ(t->frmMain().Clients().Count(), 0);
    EXPECT_TRUE(t.services().messenger->messages.empty());
    EXPECT_TRUE(t.journalTexts().isEmpty());
}

TEST(StartUp, LinesThatCannotBeReadAreSkippedAndJournalled)
{
    testsupport::TestTerminal t;
    writeServers(t);
    saveAccounts(t, {{"ann", "pw1", 71, false}});
    const kestro::CStringValues &s = t->StringValues();
    const QString good = QString::fromLatin1(t.folder().read("manage/Acountinfo.buf")).trimmed();
    // StringValues encodes each field the way the saved file holds it, so the hand-made lines
    // below read like written ones.
    const QString x = "," + s.Code("X") + ","; // a password as written before passwords were protected
    const QString file = good + "\r\n" +                                           // 1 reads
                         s.Code("BOB") + x + s.Code("72") + "\r\n" +                 // 2 three fields
                         s.Code("CY") + x + s.Code("73") + ",Yes\r\n" +              // 3 neither True nor False
                         s.Code("DI") + x + s.Code("7a") + ",False\r\n" +            // 4 account no number
                         x + s.Code("75") + ",true\r\n" +                            // 5 no user name
                         s.Code("EVE") + x + s.Code("76") + ",FALSE\r\n" +           // 6 reads
                         s.Code("FAY") + x + s.Code("77") + ",True \r\n";            // 7 reads, logs in
    t.folder().write("manage/Acountinfo.buf", file.toLatin1());

    LoadSavedAccounts(t.terminal());

    CClientAPIManagers &clients = t->frmMain().Clients();
    // The readable lines take consecutive keys with no gaps for skipped lines. Case does not
    // matter in the flag, and trailing blanks around it are accepted.
    ASSERT_EQ(clients.Count(), 3);
    EXPECT_EQ(clients.Item("C1")->m_lAccount, 71);
    EXPECT_EQ(clients.Item("C2")->m_lAccount, 76);
    EXPECT_EQ(clients.Item("C3")->m_lAccount, 77);
    EXPECT_EQ(t.apis().log().count("Login"), 1);
    // Only FAY's line asks for automatic login, and hers is the third API object made.
    EXPECT_EQ(t.apis().log().count("Login", 3), 1);
    QStringList expected;
    for (int line : {2, 3, 4, 5})
        expected << QStringLiteral("Saved account on line %1 could not be read").arg(line);
    QStringList journal = t.journalTexts();
    // The journal order is not pinned, so the texts are sorted before comparing.
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, expected);
    // The unreadable lines stay in the file untouched.
    EXPECT_EQ(QString::fromLatin1(t.folder().read("manage/Acountinfo.buf")), file);
}

TEST(StartUp, TheFiveHundredAndFirstLineShowsTheLimitAndTheRestIsRead)
{
    testsupport::TestTerminal t;
    writeServers(t);
    // The folder is created first so that the save calls can write the file.
    QDir().mkpath(t.folder().filePath("manage"));
    CLoginOptions &options = t->frmMain().loginOptions();
    for (int i = 1; i <= 502; ++i)
        options.saveAccount(QStringLiteral("u%1").arg(i), "pw", i, false);
    // A line after the limit that cannot be read is still looked at.
    QByteArray bytes = t.folder().read("manage/Acountinfo.buf");
    bytes.append("broken\r\n");
    t.folder().write("manage/Acountinfo.buf", bytes);

    LoadSavedAccounts(t.terminal());

    // Only the first 500 readable lines become sessions.
    EXPECT_EQ(t->frmMain().Clients().Count(), 500);
    ASSERT_EQ(t.services().messenger->messages.size(), 2);
    // The first message reports the limit.
    EXPECT_EQ(t.services().messenger->messages[0].text, "Maximum account number exceeded");
    EXPECT_EQ(t.apis().log().count("Login"), 0);
    EXPECT_EQ(t.journalTexts(), QStringList{"Saved account on line 503 could not be read"});
}

} // namespace
