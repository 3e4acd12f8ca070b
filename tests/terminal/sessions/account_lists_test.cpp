// The accounts window's list files (savelvinfo.buf, saveconnected.buf, Load, Save list As) and
// its operations on rows: login, logout, removal.

#include "platform/credential_protector.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/account_list_file.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/sessions/login_options.h"
#include "terminal/sessions/password_requests.h"
#include "terminal/sessions/status_text.h"
#include "terminal/shell/frm_msg_box.h"
#include "terminal/shell/shell_ids.h"
#include "tests/support/terminal/session_probe.h"
#include "tests/terminal/sessions/session_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using namespace sessiontest;

void typeInto(frmaccount &dialog, const QString &user, const QString &password, const QString &account)
{
    dialog.txtusername.setText(user);
    dialog.txtpassword.setText(password);
    dialog.txtaccount.setText(account);
}

QStringList lines(SessionFixture &f, const QString &name)
{
    return f.readFile(name).split("\r\n", Qt::SkipEmptyParts);
}

bool ownerOnly(const QString &path)
{
    return (QFileInfo(path).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                              QFile::WriteUser)) == 0;
}

TEST(AccountLists, SavedListViwStoresTheUpperCasedPasswordProtectedOnce)
{
    SessionFixture f;
    frmMain &w = f.t->frmMain();
    frmaccount &dialog = f.t->frmaccount();
    typeInto(dialog, "ann", "", "71");
    w.savedListViw(); // a box is empty: nothing
    EXPECT_EQ(f.readFile("savelvinfo.buf"), "");

    typeInto(dialog, "ann", "secret", "71.0");
    w.savedListViw();
    w.savedListViw(); // an equal line is not written again
    const QStringList saved = lines(f, "savelvinfo.buf");
    ASSERT_EQ(saved.size(), 1);
    const QStringList fields = saved[0].split(',');
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0], "ann");
    EXPECT_EQ(f.t->protector().unprotect(fields[1]), "SECRET");
    EXPECT_EQ(fields[2], "71");

    typeInto(dialog, "ann", "Secret", "071");
    w.saveConnected();
    w.saveConnected();
    const QStringList connected = lines(f, "saveconnected.buf");
    ASSERT_EQ(connected.size(), 1);
    EXPECT_EQ(f.t->protector().unprotect(connected[0].split(',')[1]), "Secret");
    EXPECT_TRUE(connected[0].endsWith(",071"));

    for (const QString name : {"savelvinfo.buf", "saveconnected.buf"}) {
        EXPECT_FALSE(f.readFile(name).contains("ecret", Qt::CaseInsensitive)) << name.toStdString();
        EXPECT_TRUE(ownerOnly(f.t.folder().filePath(name))) << name.toStdString();
    }
}

TEST(AccountLists, LoginStartsOnlyADisconnectedRow)
{
    SessionFixture f;
    f.t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
    frmMain &w = f.t->frmMain();
    auto ann = f.add("ann", 71);
    auto bob = f.add("bob", 72);
    fakeOf(bob).logedOn = true;
    f.rows().setText(f.row("C2"), 2, "Connected");
    fakeOf(bob).raise().AllDataAreLoaded(); // bob's login completes
    QAction *loginItem = FindMenuControl(f.t.terminal(), shellid::AccountsPopup, 100018);
    loginItem->setEnabled(true);

    w.LoginClient("C1");
    EXPECT_EQ(f.t.apis().log().count("Login", 1), 1);
    EXPECT_EQ(f.cell("C1", 2), "Connecting");
    EXPECT_EQ(f.rows().textColor(f.row("C1"), 2), QColor(255, 0, 0));
    EXPECT_EQ(f.t->state().ReferenceSession.lock(), bob); // the first loaded session
    EXPECT_TRUE(loginItem->isEnabled());

    w.LoginClient("C1"); // already connecting
    EXPECT_EQ(f.t.apis().log().count("Login", 1), 1);
    EXPECT_FALSE(loginItem->isEnabled());
}

TEST(AccountLists, LogoutStepsAndTheReferenceSession)
{
    SessionFixture f;
    frmMain &w = f.t->frmMain();
    auto ann = f.connected("ann", 71);
    auto bob = f.connected("bob", 72);
    fakeOf(bob).summaries[72] = {1, 2, 3, 4, 5, 6, 7};
    w.refreshsummery_Click("C2");
    f.rows().setText(f.row("C2"), 4, "a note");

    // Not the reference: the reference stays.
    w.LogoutClient("C2");
    EXPECT_EQ(f.t.apis().log().count("Disconnect", 2), 1);
    EXPECT_EQ(f.cell("C2", 2), "Disconnected");
    for (int column = 4; column <= 11; ++column)
        EXPECT_EQ(f.cell("C2", column), "") << column;
    ASSERT_EQ(f.t.services().sounds->played.size(), 1);
    EXPECT_TRUE(f.t.services().sounds->played[0].endsWith("/sounds/Disconnect.wav"));
    EXPECT_EQ(f.t->state().ReferenceSession.lock(), ann);

    // ann's login completes, and bob's new one.
    fakeOf(ann).raise().AllDataAreLoaded();
    w.LoginClient("C2");
    EXPECT_EQ(f.t->state().ReferenceSession.lock(), ann);
    fakeOf(bob).raise().ConnectionState(true);
    fakeOf(bob).raise().AllDataAreLoaded();
    // The reference logs out: the first session still logged on with its login completed takes
    // its place.
    w.LogoutClient("C1");
    EXPECT_EQ(f.t->state().ReferenceSession.lock(), bob);
    w.LogoutClient("C2");
    EXPECT_TRUE(f.t->state().ReferenceSession.expired());
}

TEST(AccountLists, TheLastConnectedRowsLogoutResetsTheTradingViews)
{
    SessionFixture f;
    frmMain &w = f.t->frmMain();
    auto ann = f.connected("ann", 71);
    auto bob = f.connected("bob", 72);
    // Both trade their accounts: what a session sees counts only then.
    SessionProbe::setLoaded(*ann);
    SessionProbe::setLoaded(*bob);
    fakeOf(ann).addSymbol(5, "EURUSD", 1.1, 1.2);
    // The market-order pane lists bob, who sees EURUSD only.
    fakeOf(bob).addSymbol(5, "EURUSD", 1.1, 1.2);
    f.t->frmorder().lvwConClients.add("C72", "72");
    // An account logged in elsewhere, whose row no logout here takes out.
    f.t->frmorder().lvwConClients.add("C99", "99");
    ReportModel &watch = f.t->frmMW().lvmw;
    watch.add("S5", "EURUSD");
    watch.add("S6", "XAUUSD");
    f.t->state().TerminalSymbols.emplace();
    f.t->frmorder().cbsymbols.addItem("EURUSD");
    fakeOf(ann).raise().SummariesChanged(100, 0, 0, 100, 0, 0, 100);

    w.SelectRow("C1");
    w.MnuDisconnecte_Click();
    // Bob is still connected: only the market watch is pruned.
    EXPECT_EQ(watch.count(), 1);
    EXPECT_EQ(watch.text(1), "EURUSD");
    EXPECT_TRUE(f.t->state().TerminalSymbols.has_value());

    f.t->state().TotalBalance = 42;
    w.SelectRow("C2");
    w.MnuDisconnecte_Click();
    EXPECT_EQ(watch.count(), 0);
    EXPECT_EQ(f.t->frmorder().cbsymbols.count(), 0);
    EXPECT_EQ(f.t->state().TotalBalance, 0);
    EXPECT_EQ(StatusText(f.t.terminal(), shellid::ConnectionStatus), "Disconnected");
    EXPECT_FALSE(f.t->state().TerminalSymbols.has_value());
    // The market-order pane's account list stays, less the accounts logged out.
    EXPECT_EQ(f.t->frmorder().lvwConClients.count(), 1);
    EXPECT_EQ(f.t->frmorder().lvwConClients.text(1), "99");
}

TEST(AccountLists, RemoveDropsTheSavedLineAndRenumbersButLeavesTheListFiles)
{
    SessionFixture f;
    frmMain &w = f.t->frmMain();
    QDir().mkpath(f.t.folder().filePath("manage"));
    w.loginOptions().saveAccount("ann", "pw", 71, false);
    w.loginOptions().saveAccount("bob", "pw", 72, true);
    auto ann = f.connected("ann", 71);
    auto bob = f.connected("bob", 72);
    f.t.folder().write("savelvinfo.buf", "ann,x,71\r\n");
    f.t.folder().write("saveconnected.buf", "ANN,71\r\n");
    std::weak_ptr<CClientAPIManager> gone = ann;
    ann.reset();

    w.SelectRow("C1");
    w.mnuRemove_Click();

    EXPECT_EQ(f.clients().Count(), 1);
    EXPECT_EQ(f.clients().Item("C1"), bob);
    EXPECT_EQ(bob->key(), 1);
    EXPECT_EQ(f.rows().count(), 1);
    EXPECT_EQ(f.cell("C1", 1), "BOB");
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(lines(f, "manage/Acountinfo.buf").size(), 1);
    EXPECT_EQ(f.readFile("savelvinfo.buf"), "ann,x,71\r\n");
    EXPECT_EQ(f.readFile("saveconnected.buf"), "ANN,71\r\n");
}

TEST(AccountLists, LoadReplacesTheSessionsByTheFilesAccounts)
{
    SessionFixture f;
    f.t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
    frmMain &w = f.t->frmMain();
    auto old = f.add("old", 70);
    auto &chooser = *f.t.services().files;

    chooser.answer = ""; // cancelled
    w.mnuload_Click();
    EXPECT_TRUE(w.Save);
    EXPECT_EQ(f.clients().Count(), 1);
    EXPECT_EQ(chooser.kinds, QStringList{"open"});
    EXPECT_EQ(chooser.captions, QStringList{"Load File"});
    EXPECT_EQ(chooser.folders, QStringList{QDir::homePath()});
    EXPECT_TRUE(chooser.filters[0].startsWith("Text Files (*.buf)"));
    EXPECT_TRUE(chooser.filters[0].contains("(*)"));

    // Short lines (the login completion's own two-field lines among them) are skipped; one
    // account is loaded once, whatever the letter case of its user name or the form of its number.
    const QString protectedPw = f.t->protector().protect("pw3");
    f.t.folder().write("mine.buf", ("ann,pw1,71\r\n\r\nBOB,72\r\ncy," + protectedPw +
                                    ",73\r\n ANN ,pw9,71\r\nann,pw1,071\r\nann,pw1,71.0\r\n")
                                       .toLatin1());
    f.t.folder().write("saveconnected.buf", "OLD,70\r\n");
    chooser.answer = f.t.folder().filePath("mine.buf");
    w.mnuload_Click();

    EXPECT_EQ(w.loadedFile, chooser.answer);
    ASSERT_EQ(f.clients().Count(), 2);
    EXPECT_EQ(f.cell("C1", 1), "ANN");
    EXPECT_EQ(f.cell("C2", 1), "CY");
    EXPECT_EQ(f.clients().Item("C2")->pass, "pw3");
    EXPECT_EQ(f.t.apis().log().count("Login"), 2);
    EXPECT_EQ(f.readFile("saveconnected.buf"), "");
    // The copy in savelvinfo.buf keeps no clear password, and is owner-only.
    const QString copy = f.readFile("savelvinfo.buf");
    EXPECT_EQ(copy.split("\r\n", Qt::SkipEmptyParts).size(), 6);
    EXPECT_FALSE(copy.contains("pw1"));
    EXPECT_TRUE(copy.contains(protectedPw));
    EXPECT_TRUE(ownerOnly(f.t.folder().filePath("savelvinfo.buf")));
}

// A row of a loaded list without its password is asked for it, and logs in once it is given,
// as the list's other rows do; the dialog starts as the row is saved (it is not), so nothing
// goes into the start's saved accounts.
TEST(AccountLists, TheListsRowAskedForItsPasswordLogsInOnceItIsGiven)
{
    SessionFixture f(false);
    f.t.folder().write("manage/SERVER.BUF", "Live&&10.1.1.1&&5000\r\n10.1.1.1:5000\r\n");
    frmMain &w = f.t->frmMain();
    w.loginOptions().InitializeFromFile();
    f.t.folder().write("mine.buf", "zed,,81\r\namy,pwamy,82\r\n");
    f.t.services().files->answer = f.t.folder().filePath("mine.buf");
    w.mnuload_Click();

    frmaccount &dialog = f.t->frmaccount();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txtusername.text(), "ZED");
    EXPECT_FALSE(dialog.chkSave.isChecked());
    EXPECT_FALSE(dialog.chkAutoLogin.isChecked());
    ASSERT_EQ(f.clients().Count(), 2);
    EXPECT_EQ(f.t.apis().log().count("Login", 1), 0);
    EXPECT_EQ(f.t.apis().log().count("Login", 2), 1); // amy
    dialog.txtpassword.setText("pwzed");
    dialog.cmdLoginAA_Click();

    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(f.clients().Count(), 2);
    const auto zed = f.clients().Item("C2");
    EXPECT_EQ(zed->m_lAccount, 81);
    EXPECT_EQ(zed->pass, "pwzed");
    EXPECT_EQ(f.t.apis().log().count("Login"), 2); // amy's and zed's, once each
    EXPECT_EQ(f.t.apis().log().count("Login", 3), 1);
    EXPECT_EQ(f.readFile("manage/Acountinfo.buf"), "");
}

TEST(AccountLists, SaveListAsAsksForTheTarget)
{
    SessionFixture f;
    frmMain &w = f.t->frmMain();
    auto &chooser = *f.t.services().files;

    w.mnusaveas_Click();
    EXPECT_EQ(messageTexts(), QStringList{"There is no data in the list"});
    EXPECT_TRUE(chooser.kinds.isEmpty());
    closeMessages();

    f.add("ann", 71);
    f.t.folder().write("saveconnected.buf", "ANN,71\r\nbob,plain,72\r\n");
    chooser.answer = ""; // cancelled: nothing written
    w.mnusaveas_Click();
    EXPECT_EQ(chooser.kinds, QStringList{"save"});
    EXPECT_EQ(chooser.captions, QStringList{"Save List As"});

    chooser.answer = f.t.folder().filePath("out/list.buf");
    QDir().mkpath(f.t.folder().filePath("out"));
    w.mnusaveas_Click();
    const QStringList saved = lines(f, "out/list.buf");
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0], "ANN,71");
    EXPECT_EQ(f.t->protector().unprotect(saved[1].split(',')[1]), "plain");
    EXPECT_TRUE(ownerOnly(chooser.answer));
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST(AccountLists, NoClearPasswordInEitherListAfterLoginsAndALoad)
{
    SessionFixture f;
    frmMain &w = f.t->frmMain();
    f.t.folder().write("mine.buf", "ann,TopSecret1,71\r\nbob,TopSecret2,72\r\n");
    f.t.services().files->answer = f.t.folder().filePath("mine.buf");
    w.mnuload_Click(); // the fakes log in at once
    for (const auto &session : f.clients().Children())
        fakeOf(session).raise().AllDataAreLoaded();
    typeInto(f.t->frmaccount(), "cy", "TopSecret3", "73");
    w.savedListViw();
    w.saveConnected();

    EXPECT_EQ(lines(f, "saveconnected.buf").size(), 3);
    for (const QString name : {"savelvinfo.buf", "saveconnected.buf"}) {
        const QString text = f.readFile(name);
        EXPECT_FALSE(text.contains("TopSecret", Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_TRUE(ownerOnly(f.t.folder().filePath(name)));
    }
}

// A list's password field is the password in clear, or protector text that opens, with its mark
// or without (as the previous version wrote it); text of the protector's shape that does not open
// (another key's, damaged, cut, the mark damaged) is never sent, nor is a clear password of that
// shape, and an empty field is asked for.
TEST(AccountLists, LoadSendsClearAndOpeningPasswordsOnly)
{
    SessionFixture f;
    f.t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
    frmMain &w = f.t->frmMain();
    const QString longClear = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const QString whole = f.t->protector().protect("Whole1");
    const QString others = platform::CredentialProtector(f.t.folder().filePath("other/key")).protect("Other1");
    QString twoChanged = whole;
    twoChanged[1] = 'x';
    twoChanged[2] = 'y';
    const int middle = int(whole.size()) / 2;
    QString changed = whole;
    changed[middle] = changed[middle] == 'A' ? 'B' : 'A';
    QString starred = whole;
    starred[middle] = '*';
    const struct
    {
        const char *name;
        QString field;
        QString sent; // empty: none
    } rows[] = {
        {"64 Base64 characters in clear", longClear, ""},
        {"53 Base64 characters in clear", longClear.left(53), longClear.left(53)},
        {"clear with blanks", "my pass word", "my pass word"},
        {"clear with dollars", "$money$", "$money$"},
        {"protected", whole, "Whole1"},
        {"protected before the mark", whole.mid(4), "Whole1"},
        {"another key's", others, ""},
        {"another key's before the mark", others.mid(4), ""},
        {"the mark's first character lost", whole.mid(1), ""},
        {"two mark characters changed", twoChanged, ""},
        {"one character changed", changed, ""},
        {"its first character changed", "A" + whole.mid(1), ""},
        {"cut to 50", whole.left(50), ""},
        {"cut to 40", whole.left(40), ""},
        {"with a star", starred, ""},
        {"empty", "", ""},
    };
    QString list;
    for (int i = 0; i < int(std::size(rows)); ++i)
        list += QStringLiteral("u%1,%2,%3\r\n").arg(i).arg(rows[i].field).arg(80 + i);
    f.t.folder().write("mine.buf", list.toLatin1());
    f.t.services().files->answer = f.t.folder().filePath("mine.buf");
    w.mnuload_Click();
    f.t->frmaccount().close();

    ASSERT_EQ(f.clients().Count(), int(std::size(rows)));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        SCOPED_TRACE(rows[i].name);
        const QString key = QStringLiteral("C%1").arg(i + 1);
        EXPECT_EQ(f.clients().Item(key)->pass, rows[i].sent);
        EXPECT_EQ(f.t.apis().log().count("Login", i + 1), rows[i].sent.isEmpty() ? 0 : 1);
        const bool damaged = rows[i].sent.isEmpty() && !rows[i].field.isEmpty();
        EXPECT_EQ(f.cell(key, 4), damaged ? PasswordNotDecryptedNote : QString());
    }
    const QString copy = f.readFile("savelvinfo.buf");
    EXPECT_FALSE(copy.contains("my pass word"));
}

} // namespace

namespace {

// Every view of the terminal's symbol list, read by name; a dead view reads "dead".
QStringList symbolNames(SessionFixture &f)
{
    QStringList names;
    if (const auto &symbols = f.t->state().TerminalSymbols) {
        for (const orbiton::COSymbol &symbol : symbols->Items()) {
            try {
                names << symbol.Name();
            } catch (const platform::Fault &) {
                names << "dead";
            }
        }
    }
    return names;
}

} // namespace

// The symbol list holds the views of the session that loaded last. Removing that session (its
// API object and its symbols end with it) leaves the list on the other session's views, and
// removing the last one drops them; a symbol choice works throughout, and so do the totals.
TEST(AccountLists, RemovalLeavesNoDeadSymbolViewAndTakesTheShareOut)
{
    SessionFixture f;
    frmMain &w = f.t->frmMain();
    auto ann = f.connected("ann", 71);
    auto bob = f.connected("bob", 72);
    for (const auto &session : {ann, bob}) {
        fakeOf(session).addSymbol(5, "EURUSD", 1.1, 1.2);
        fakeOf(session).addSymbol(6, "GBPUSD", 1.3, 1.4);
        fakeOf(session).raise().SymbolsLoaded();
    }
    fakeOf(ann).raise().SummariesChanged(100, 0, 0, 100, 0, 0, 100);
    fakeOf(bob).raise().SummariesChanged(50, 0, 0, 50, 0, 0, 50);
    ASSERT_EQ(f.t->state().TotalBalance, 150);

    w.SelectRow("C2");
    w.mnuRemove_Click();
    EXPECT_EQ(symbolNames(f), QStringList({"EURUSD", "GBPUSD"}));
    EXPECT_EQ(f.t->state().TotalBalance, 100);
    frmorder &market = f.t->frmorder();
    market.cbsymbols.setCurrentIndex(market.cbsymbols.findText("GBPUSD"));
    EXPECT_NO_THROW(emit market.cbsymbols.activated(market.cbsymbols.currentIndex()));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(f.t->state().TotalBalance, 100);

    // The remaining session drops its data (a lost connection): no session lists the symbols.
    fakeOf(ann).logedOn = false;
    fakeOf(ann).raise().ConnectionState(false);
    EXPECT_EQ(symbolNames(f), QStringList());
    EXPECT_EQ(f.t->state().TotalBalance, 0);
}
