// The program's start-up against the simulated broker: saved accounts with and without
// automatic login, an account added through the login dialog, and the demo's own files.

#include "platform/credential_protector.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/login_options.h"
#include "terminal/sessions/login_progress.h"
#include "terminal/sessions/saved_account_line.h"
#include "terminal/sessions/start_up.h"
#include "terminal/shell/window_top_most.h"
#include "tests/support/terminal/demo_home.h"
#include "tests/support/terminal/gallery.h"
#include "tests/support/terminal/message_windows.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"
#include "trading/infrastructure/string_values.h"
#include "trading/infrastructure/tokens_enum.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>

namespace {

using namespace marvane;
using terminale2e::TerminalBrokerFixture;

TEST(StartUpEndToEnd, SavedAccountsLogInAtStartAndTheDialogAddsAThird)
{
    TerminalBrokerFixture f(terminale2e::brokerData(), false);
    QDir().mkpath(f.t.folder().filePath("manage"));
    CLoginOptions &options = f.t->frmMain().loginOptions();
    options.saveAccount("alice", "alice1", 101, true); // kept upper-cased, as the broker has it
    options.saveAccount("bob", "bob2", 201, false);

    Main(f.t.terminal());

    CClientAPIManagers &clients = f.clients();
    ASSERT_EQ(clients.Count(), 2);
    auto alice = clients.Item("C1");
    auto bob = clients.Item("C2");
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice); }));
    f.settle();
    EXPECT_EQ(f.status(bob), "Disconnected");
    EXPECT_EQ(alice->preBalance, 10250.5);

    // A third account through the dialog, both boxes ticked: logged in at once and saved.
    frmaccount &dialog = f.t->frmaccount();
    SetWindowTopMost(dialog, true);
    dialog.chkSave.setChecked(true);
    dialog.chkAutoLogin.setChecked(true);
    dialog.txtusername.setText("alice");
    dialog.txtpassword.setText("ALICE1");
    dialog.txtaccount.setText("102");
    dialog.cmdLoginAA_Click();
    ASSERT_EQ(clients.Count(), 3);
    auto third = clients.Item("C3");
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(third); }));
    const QStringList saved = f.lines("manage/Acountinfo.buf");
    ASSERT_EQ(saved.size(), 3);
    const auto line = readSavedAccountLine(saved[2], f.t->StringValues(), f.t->protector());
    EXPECT_EQ(line->account, 102);
    EXPECT_TRUE(line->autoLogin);
    dialog.close();

    // The third session's share follows its own account once that account's figures arrive.
    ASSERT_TRUE(f.waitFor([&] { return f.t->state().TotalBalance == 12250.5; }));
    f.t->refresh().runBatch();
    EXPECT_FALSE(testsupport::saveToGallery(f.t->mainWindow(), "main-window-three-accounts").isEmpty());
}

// The first saved account does not log in by itself: the market watch still follows the live
// prices of a session that logged in, not the load's first prices of the one that did not.
TEST(StartUpEndToEnd, TheMarketWatchFollowsALoggedInSessionWhenTheFirstSavedAccountStaysOut)
{
    TerminalBrokerFixture f(terminale2e::brokerData(), false);
    QDir().mkpath(f.t.folder().filePath("manage"));
    CLoginOptions &options = f.t->frmMain().loginOptions();
    options.saveAccount("bob", "BOB2", 201, false);
    options.saveAccount("alice", "ALICE1", 101, true);
    options.saveAccount("alice", "ALICE1", 102, true);

    Main(f.t.terminal());

    CClientAPIManagers &clients = f.clients();
    ASSERT_EQ(clients.Count(), 3);
    const auto bob = clients.Item("C1");
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(clients.Item("C2")) && f.loggedIn(clients.Item("C3")); }));
    EXPECT_EQ(f.status(bob), "Disconnected");

    ReportModel &watch = f.t->frmMW().lvmw;
    const auto watchBid = [&watch] {
        const int row = watch.position("S2");
        return row == 0 ? QString() : watch.text(row, 1);
    };
    for (const QString bid : {"1.2345", "1.2400"}) {
        ASSERT_EQ(f.broker.push("alice", kestro::MARKET_DATA_TOKEN, {"15/12/2026 10:00:01,2," + bid + ",1.2450"}), 2);
        ASSERT_TRUE(f.waitFor([&] { return watchBid() == bid; })) << bid.toStdString();
    }
}

// The credential key lost between two runs: the saved password cannot be decrypted. Before, a
// new key was made and the stored text went to the broker as the password; now no connection is
// made until the operator enters the password again, which logs in and is saved anew.
TEST(StartUpEndToEnd, APasswordThatCannotBeDecryptedReachesNoBrokerUntilEnteredAgain)
{
    TerminalBrokerFixture f(terminale2e::brokerData(), false);
    QDir().mkpath(f.t.folder().filePath("manage"));
    f.t->frmMain().loginOptions().saveAccount("alice", "alice1", 101, true);
    ASSERT_TRUE(QFile::remove(f.t.folder().filePath("config/marvane/key")));
    f.t.restart();

    Main(f.t.terminal());

    CClientAPIManagers &clients = f.clients();
    ASSERT_EQ(clients.Count(), 1);
    f.settle();
    EXPECT_EQ(f.broker.connectionCount(), 0);
    EXPECT_EQ(f.status(clients.Item("C1")), "Disconnected");

    frmaccount &dialog = f.t->frmaccount();
    ASSERT_TRUE(dialog.isVisible());
    dialog.txtpassword.setText("ALICE1");
    dialog.cmdLoginAA_Click();
    ASSERT_EQ(clients.Count(), 1);
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(clients.Item("C1")); }));
    const QStringList saved = f.lines("manage/Acountinfo.buf");
    ASSERT_EQ(saved.size(), 1);
    const auto line = readSavedAccountLine(saved[0], f.t->StringValues(), f.t->protector());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->password, "ALICE1");
    EXPECT_TRUE(line->autoLogin);
    dialog.close();
}

// The dialog asks for the password of the account whose saved one cannot be decrypted; another
// saved account's refused login selects its own row meanwhile. The password given goes to the
// account asked for: nothing is refused as a duplicate and the other session is left alone.
TEST(StartUpEndToEnd, ThePasswordAskedForGoesToItsAccountWhateverRowIsSelected)
{
    TerminalBrokerFixture f(terminale2e::brokerData(), false);
    QDir().mkpath(f.t.folder().filePath("manage"));
    f.t->frmMain().loginOptions().saveAccount("alice", "ALICE1", 101, true);
    ASSERT_TRUE(QFile::remove(f.t.folder().filePath("config/marvane/key")));
    f.t.restart();
    // Saved under the new key: it opens, and the broker refuses the account.
    f.t->frmMain().loginOptions().saveAccount("alice", "ALICE1", 9999, true);

    Main(f.t.terminal());

    CClientAPIManagers &clients = f.clients();
    ASSERT_EQ(clients.Count(), 2);
    const auto invalid = clients.Item("C2");
    ASSERT_TRUE(f.waitFor([&] { return f.notes(invalid) == "Invalid account ID"; }));
    ASSERT_EQ(f.t->frmMain().SelectedRowKey(), "C2");

    frmaccount &dialog = f.t->frmaccount();
    ASSERT_TRUE(dialog.isVisible());
    dialog.txtpassword.setText("ALICE1");
    dialog.cmdLoginAA_Click();

    EXPECT_EQ(testsupport::openMessages(), QStringList());
    testsupport::closeMessages();
    ASSERT_EQ(clients.Count(), 2);
    EXPECT_EQ(clients.Item("C1"), invalid);
    const auto alice = clients.Item("C2");
    EXPECT_EQ(alice->m_lAccount, 101);
    EXPECT_EQ(alice->pass, "ALICE1");
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice); }));
    dialog.close();
}

// The saved lines of the accounts, as user name: account, automatic login and password.
QStringList savedAccounts(TerminalBrokerFixture &f)
{
    QStringList out;
    for (const QString &line : f.lines("manage/Acountinfo.buf")) {
        const auto saved = readSavedAccountLine(line, f.t->StringValues(), f.t->protector());
        out << (saved ? QStringLiteral("%1: %2 %3 %4")
                            .arg(saved->userName)
                            .arg(saved->account)
                            .arg(saved->autoLogin ? "auto" : "manual", saved->password)
                      : QStringLiteral("unreadable"));
    }
    out.sort();
    return out;
}

// alice saved with automatic login and bob without, then the start of a run that has lost the
// credential key: both are listed, neither password opens, and the first one's is asked for.
void startWithTheKeyLost(TerminalBrokerFixture &f)
{
    QDir().mkpath(f.t.folder().filePath("manage"));
    CLoginOptions &options = f.t->frmMain().loginOptions();
    options.saveAccount("alice", "ALICE1", 101, true);
    options.saveAccount("bob", "BOB2", 201, false);
    ASSERT_TRUE(QFile::remove(f.t.folder().filePath("config/marvane/key")));
    f.t.restart();
    Main(f.t.terminal());
    ASSERT_EQ(f.clients().Count(), 2);
    ASSERT_TRUE(f.t->frmaccount().isVisible());
}

// The password asked for at start is mistyped: the broker refuses it, and the account's row is
// put right with a double-click and the right password, which the dialog takes as a change of
// that row. The row is saved with automatic login, and the dialog starts so: the change keeps its
// saved line and logs it in. A second saved account, not logged in at start, asks for its password
// at Login, and the password given there logs it in; its line keeps its manual login.
TEST(StartUpEndToEnd, AMistypedPasswordIsPutRightOnItsRowAndAPasswordAskedForByLoginLogsIn)
{
    TerminalBrokerFixture f(terminale2e::brokerData(), false);
    ASSERT_NO_FATAL_FAILURE(startWithTheKeyLost(f));
    CClientAPIManagers &clients = f.clients();
    frmaccount &dialog = f.t->frmaccount();
    dialog.txtpassword.setText("ALICE9");
    dialog.cmdLoginAA_Click();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(clients.Count(), 2);
    auto alice = clients.Item("C2");
    ASSERT_TRUE(f.waitFor([&] { return f.notes(alice) == "Invalid username or password"; }));
    EXPECT_EQ(savedAccounts(f), (QStringList{"ALICE: 101 auto ALICE9", "BOB: 201 manual "}));

    f.t->frmMain().SelectRow("C2");
    f.t->frmMain().lvwClients_DblClick();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.chkSave.isChecked());
    EXPECT_TRUE(dialog.chkAutoLogin.isChecked());
    dialog.txtpassword.setText("ALICE1");
    dialog.cmdLoginAA_Click();
    EXPECT_EQ(testsupport::openMessages(), QStringList());
    testsupport::closeMessages();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(clients.Count(), 2);
    alice = clients.Item("C2");
    EXPECT_EQ(alice->pass, "ALICE1");
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice); }));
    EXPECT_EQ(f.broker.loginsOf("alice"), 1);
    EXPECT_EQ(savedAccounts(f), (QStringList{"ALICE: 101 auto ALICE1", "BOB: 201 manual "}));

    // bob: listed without a password, asked for it by Login, logged in by the password given.
    const auto listed = clients.Item("C1");
    EXPECT_EQ(f.status(listed), "Disconnected");
    f.t->frmMain().LoginClient("C1");
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txtusername.text(), "BOB");
    EXPECT_TRUE(dialog.chkSave.isChecked());
    EXPECT_FALSE(dialog.chkAutoLogin.isChecked());
    dialog.txtpassword.setText("BOB2");
    dialog.cmdLoginAA_Click();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(clients.Count(), 2);
    const auto bob = clients.Item("C2");
    EXPECT_EQ(bob->m_lAccount, 201);
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(bob); }));
    EXPECT_EQ(f.broker.loginsOf("bob"), 1);
    EXPECT_TRUE(f.loggedIn(clients.Item("C1")));
    EXPECT_EQ(savedAccounts(f), (QStringList{"ALICE: 101 auto ALICE1", "BOB: 201 manual BOB2"}));
}

// The credential key lost: neither saved password opens. The start asks for the first; Login All,
// pressed while it asks, asks for the other in its turn, and each password given logs its account
// in. Both keep their saved lines with their own automatic login.
TEST(StartUpEndToEnd, LoginAllAsksForEveryPasswordItNeedsInTurnAndLogsEachIn)
{
    TerminalBrokerFixture f(terminale2e::brokerData(), false);
    ASSERT_NO_FATAL_FAILURE(startWithTheKeyLost(f));
    CClientAPIManagers &clients = f.clients();
    frmaccount &dialog = f.t->frmaccount();
    EXPECT_EQ(dialog.txtusername.text(), "ALICE");
    f.t->mainWindow().mnuLogin_all();
    // Each row's password in turn, each asked for on its own row.
    const QHash<QString, QString> passwords{{"ALICE", "ALICE1"}, {"BOB", "BOB2"}};
    for (const QString user : {"ALICE", "BOB"}) {
        SCOPED_TRACE(user.toStdString());
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.txtusername.text(), user);
        EXPECT_EQ(f.cell(clients.Item(f.t->frmMain().SelectedRowKey()), 1), user);
        EXPECT_TRUE(dialog.chkSave.isChecked());
        EXPECT_EQ(dialog.chkAutoLogin.isChecked(), user == "ALICE");
        dialog.txtpassword.setText(passwords[user]);
        dialog.cmdLoginAA_Click();
        EXPECT_EQ(testsupport::openMessages(), QStringList());
    }
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(clients.Count(), 2);
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(clients.Item("C1")) && f.loggedIn(clients.Item("C2")); }));
    EXPECT_EQ(f.broker.loginsOf("alice"), 1);
    EXPECT_EQ(f.broker.loginsOf("bob"), 1);
    EXPECT_EQ(savedAccounts(f), (QStringList{"ALICE: 101 auto ALICE1", "BOB: 201 manual BOB2"}));
}

TEST(StartUpEndToEnd, TheDemosOwnFilesLoad)
{
    const QString demo = QStringLiteral(MARVANE_TEST_DATA "/../../demo");
    TerminalBrokerFixture f(terminale2e::brokerData(demo + "/demo.broker"), false);
    QString error;
    const auto accounts = testsupport::readDemoAccounts(demo + "/accounts.txt", error);
    ASSERT_TRUE(accounts) << error.toStdString();
    ASSERT_TRUE(testsupport::writeDemoFolder(f.t.folder().path(), "127.0.0.1", f.broker.port(), QString(), error))
        << error.toStdString();
    testsupport::writeDemoAccounts(f.t.terminal(), *accounts);
    EXPECT_TRUE(QFileInfo(f.t->state().SavedAccountsPath).permissions() ==
                (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));

    Main(f.t.terminal());

    CClientAPIManagers &clients = f.clients();
    ASSERT_EQ(clients.Count(), accounts->size());
    const auto held = [&f](const testsupport::DemoAccount &a) {
        const auto *user = f.broker.data().user(a.user);
        const auto *account = f.broker.data().account(a.account);
        return user && account && f.broker.data().subtree(user->id).contains(account->client);
    };
    const auto ended = [&] {
        for (int i = 0; i < accounts->size(); ++i) {
            const auto session = clients.Item(i + 1);
            const testsupport::DemoAccount &a = (*accounts)[i];
            if (!a.autoLogin)
                continue;
            if (held(a) ? !f.loggedIn(session) : f.notes(session) != "Invalid account ID")
                return false;
        }
        return true;
    };
    ASSERT_TRUE(f.waitFor(ended));
    f.settle();
    int connected = 0;
    for (int i = 0; i < accounts->size(); ++i) {
        const auto session = clients.Item(i + 1);
        const testsupport::DemoAccount &a = (*accounts)[i];
        SCOPED_TRACE(a.user.toStdString() + " " + std::to_string(a.account));
        if (a.autoLogin && held(a)) {
            EXPECT_EQ(f.status(session), "Connected");
            ++connected;
        } else {
            EXPECT_EQ(f.status(session), "Disconnected");
        }
    }
    EXPECT_GE(connected, 3);
    EXPECT_EQ(f.lines("saveconnected.buf").size(), connected);
    f.t->refresh().runBatch();
    const QProgressBar *bar = clients.Progress().bar();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(clients.Progress().total(), 0);
}

// A saved file that lists bob's account twice (as a hand or an older terminal left it: "201" and
// "0201") gives one row and one login at start. An account list loaded later (it replaces the
// rows) whose row for alice has no password asks for it, and the password given logs her in
// beside bob; the start's file gains no line for her.
TEST(StartUpEndToEnd, AnAccountSavedTwiceLogsInOnceAndAListsRowLogsInOnceItsPasswordIsGiven)
{
    TerminalBrokerFixture f(terminale2e::brokerData(), false);
    QDir().mkpath(f.t.folder().filePath("manage"));
    const kestro::CStringValues &s = f.t->StringValues();
    const QString password = f.t->protector().protect("BOB2");
    f.t.folder().write("manage/Acountinfo.buf", (s.Code("BOB") + "," + password + "," + s.Code("201") + ",True\r\n" +
                                                 s.Code("bob") + "," + password + "," + s.Code("0201") + ",True\r\n")
                                                    .toLatin1());
    Main(f.t.terminal());
    ASSERT_EQ(f.clients().Count(), 1);
    const auto bob = f.clients().Item("C1");
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(bob); }));
    f.settle();
    EXPECT_EQ(f.broker.loginsOf("bob"), 1);

    QTemporaryDir operatorFolder;
    const QString list = operatorFolder.filePath("mine.buf");
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("alice,,101\r\nbob,BOB2,201\r\n");
    file.close();
    f.t.services().files->answer = list;
    f.t->frmMain().mnuload_Click();
    frmaccount &dialog = f.t->frmaccount();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txtusername.text(), "ALICE");
    EXPECT_FALSE(dialog.chkSave.isChecked());
    dialog.txtpassword.setText("ALICE1");
    dialog.cmdLoginAA_Click();
    EXPECT_EQ(testsupport::openMessages(), QStringList());
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(f.clients().Count(), 2);
    const auto alice = f.clients().Item("C2");
    EXPECT_EQ(alice->m_lAccount, 101);
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice) && f.loggedIn(f.clients().Item("C1")); }));
    f.settle();
    EXPECT_EQ(f.broker.loginsOf("alice"), 1);
    EXPECT_EQ(f.broker.loginsOf("bob"), 2); // at start, and from the list
    EXPECT_EQ(savedAccounts(f), (QStringList{"BOB: 201 auto BOB2", "bob: 201 auto BOB2"}));
}

} // namespace
