// The login dialog: adding and changing an account, the two check boxes, the key filter of the
// account field, closing and reopening; and the login progress in the status bar.

#include "platform/credential_protector.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/login_options.h"
#include "terminal/sessions/login_progress.h"
#include "terminal/sessions/password_requests.h"
#include "terminal/sessions/saved_account_line.h"
#include "terminal/sessions/start_up.h"
#include "terminal/shell/frm_msg_box.h"
#include "terminal/shell/row_keys.h"
#include "tests/support/terminal/gallery.h"
#include "tests/terminal/sessions/session_fixture.h"
#include "trading/infrastructure/string_values.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using namespace sessiontest;

struct DialogFixture : SessionFixture
{
    DialogFixture() : SessionFixture(false)
    {
        t.folder().write("manage/SERVER.BUF", "Live&&10.1.1.1&&5000\r\n10.1.1.1:5000\r\n");
        t->frmMain().loginOptions().InitializeFromFile();
        dialog().show();
    }
    ~DialogFixture() { closeMessages(); }
    frmaccount &dialog() { return t->frmaccount(); }
    void type(const QString &user, const QString &password, const QString &account)
    {
        dialog().txtusername.setText(user);
        dialog().txtpassword.setText(password);
        dialog().txtaccount.setText(account);
    }
    QStringList savedLines() { return readFile("manage/Acountinfo.buf").split("\r\n", Qt::SkipEmptyParts); }
};

TEST(LoginDialog, CaptionsAndTheHiddenPassword)
{
    DialogFixture f;
    frmaccount &d = f.dialog();
    EXPECT_EQ(d.windowTitle(), "Add Account Screen");
    EXPECT_EQ(d.lbmDesc.text(), "Enter your username and password");
    EXPECT_EQ((QStringList{d.Label10.text(), d.Label11.text(), d.Label12.text(), d.Label13.text()}),
              (QStringList{"Username", "Password", "Account ID", "Server"}));
    EXPECT_EQ(d.chkAutoLogin.text(), "Auto Account Login ");
    EXPECT_EQ(d.chkSave.text(), "Save Account Info");
    EXPECT_EQ(d.cmdLoginAA.text(), "Add new account");
    EXPECT_EQ(d.cmdcancel.text(), "Cancel");
    EXPECT_EQ(d.txtpassword.echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.CBServer.count(), 1);
    EXPECT_FALSE(d.isModal());
    f.type("ann", "secret", "71");
    EXPECT_FALSE(testsupport::saveToGallery(d, "login-dialog").isEmpty());
}

TEST(LoginDialog, RefusalsInTheirOrder)
{
    struct Case
    {
        const char *name;
        QString user, password, account;
        QString message;
    };
    const Case cases[] = {
        {"empty password", "ann", "", "71", "Please fill all account information"},
        {"letters in the account", "ann", "pw", "7a", "Please enter a valid  account ID"},
        {"duplicate, other case and blanks", " Ann ", "pw", " 71 ", "Account  71  for client  Ann  already exists"},
    };
    for (const Case &c : cases) {
        DialogFixture f;
        f.add("ann", 71);
        // A typed server differs from the saved one: it is saved before any check.
        f.dialog().CBServer.setEditText("10.2.2.2:6000");
        f.type(c.user, c.password, c.account);
        f.dialog().cmdLoginAA_Click();
        EXPECT_EQ(messageTexts(), QStringList{c.message}) << c.name;
        EXPECT_TRUE(f.readFile("manage/SERVER.BUF").contains("10.2.2.2:6000")) << c.name;
        EXPECT_EQ(f.clients().Count(), 1) << c.name;
        EXPECT_EQ(f.dialog().txtusername.text(), c.user) << c.name;
    }
}

TEST(LoginDialog, AddingSavesCreatesAndLogsIn)
{
    struct Case
    {
        bool save, autoLogin;
        QString savedEnd; // "" for no saved line
        int logins;
    };
    const Case cases[] = {{false, false, "", 0}, {true, false, ",False", 0}, {true, true, ",True", 1}};
    for (const Case &c : cases) {
        DialogFixture f;
        f.t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
        f.add("ann", 71);
        f.dialog().chkSave.setChecked(c.save);
        f.dialog().chkAutoLogin.setChecked(c.autoLogin);
        f.type("bob", "pw2", "71"); // the same account under another user is accepted
        f.dialog().cmdLoginAA_Click();

        EXPECT_TRUE(messageTexts().isEmpty());
        ASSERT_EQ(f.clients().Count(), 2);
        const auto bob = f.clients().Item("C2");
        EXPECT_EQ(bob->m_lAccount, 71);
        EXPECT_EQ(f.t.apis().log().count("Login", 2), c.logins);
        EXPECT_EQ(f.t.apis().log().entries[f.t.apis().log().entries.size() - 1 - c.logins].call.arguments,
                  (QVariantList{"bob", "pw2", "10.1.1.1", 5000}));
        const QStringList saved = f.savedLines();
        if (c.savedEnd.isEmpty()) {
            EXPECT_TRUE(saved.isEmpty());
        } else {
            ASSERT_EQ(saved.size(), 1);
            EXPECT_TRUE(saved[0].endsWith(c.savedEnd));
            const auto read = readSavedAccountLine(saved[0], f.t->StringValues(), f.t->protector());
            EXPECT_EQ(read->userName, "BOB");
            EXPECT_EQ(read->account, 71);
        }
        // The accounts window's own list records it; the fields empty, the rest stays.
        EXPECT_EQ(f.readFile("savelvinfo.buf").split("\r\n", Qt::SkipEmptyParts).size(), 1);
        EXPECT_EQ(f.dialog().txtusername.text(), "");
        EXPECT_EQ(f.dialog().txtpassword.text(), "");
        EXPECT_EQ(f.dialog().txtaccount.text(), "");
        EXPECT_EQ(f.dialog().chkSave.isChecked(), c.save);
        EXPECT_TRUE(f.dialog().isVisible());
    }
}

TEST(LoginDialog, ChangingARowReplacesItsSessionAtTheEnd)
{
    DialogFixture f;
    auto ann = f.connected("ann", 71);
    auto bob = f.add("bob", 72);
    auto cy = f.add("cy", 73);
    f.t->frmMain().loginOptions().saveAccount("ann", "pw", 71, true);
    frmaccount &d = f.dialog();
    d.EditMode = true;

    // Another row's user name and account: refused, and the dialog stays for a correction.
    f.t->frmMain().SelectRow("C1");
    f.type("bob", "pw", "72");
    d.cmdLoginAA_Click();
    EXPECT_EQ(messageTexts(), QStringList{"Account 72 for client bob already exists"});
    EXPECT_EQ(f.rows().tag(f.row("C1")), "");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(f.clients().Count(), 3);
    closeMessages();

    std::weak_ptr<CClientAPIManager> old = ann;
    ann.reset();
    f.t->frmMain().SelectRow("C1");
    d.chkSave.setChecked(true);
    d.chkAutoLogin.setChecked(true);
    f.type("ann2", "pw9", "75");
    d.cmdLoginAA_Click();

    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_TRUE(old.expired());
    ASSERT_EQ(f.clients().Count(), 3);
    EXPECT_EQ(f.clients().Item("C1"), bob);
    EXPECT_EQ(f.clients().Item("C2"), cy);
    const auto changed = f.clients().Item("C3");
    EXPECT_EQ(changed->m_lAccount, 75);
    // The old session was logged on: the new one logs in by its own key, once; the others
    // stay as they were.
    EXPECT_EQ(f.t.apis().log().count("Login", 4), 1);
    EXPECT_EQ(f.t.apis().log().count("Login", 2), 0);
    EXPECT_EQ(f.t.apis().log().count("Login", 3), 0);
    EXPECT_EQ(f.cell("C1", 1), "BOB");
    EXPECT_EQ(f.cell("C3", 1), "ANN2");
    // The old saved line is gone, the new one saved.
    const QStringList saved = f.savedLines();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(readSavedAccountLine(saved[0], f.t->StringValues(), f.t->protector())->account, 75);
    // The change is made: the dialog closes, and opens anew for adding.
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.EditMode);
    EXPECT_EQ(d.txtusername.text(), "");
    EXPECT_EQ(d.txtpassword.text(), "");
}

// A row's own user name and account are no duplicate of it: a password put right on a row that
// holds the wrong one, or given to a row listed without one, replaces the row; the changed
// account is listed once.
TEST(LoginDialog, ARowIsNeverItsOwnDuplicate)
{
    struct Case
    {
        const char *name;
        QString listedPassword;
        std::function<void(DialogFixture &)> open; // for the row C2
    };
    const auto doubleClick = [](DialogFixture &f) {
        f.t->frmMain().SelectRow("C2");
        f.t->frmMain().lvwClients_DblClick();
    };
    const Case cases[] = {
        {"a mistyped password put right by a double-click", "wrong", doubleClick},
        {"a password given to a row listed without one, by a double-click", "", doubleClick},
        {"a password given to a row listed without one, asked for", "",
         [](DialogFixture &f) { AskForPassword(f.t.terminal(), "C2", false); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        f.add("ann", 71);
        f.add("bob", 72, c.listedPassword);
        c.open(f);
        f.type("Bob", "right", "72");
        f.dialog().cmdLoginAA_Click();

        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
        closeMessages();
        ASSERT_EQ(f.clients().Count(), 2);
        const auto changed = f.clients().Item("C2");
        EXPECT_EQ(changed->m_lAccount, 72);
        EXPECT_EQ(changed->pass, "right");
        EXPECT_EQ(f.cell("C2", 1), "BOB");
        EXPECT_FALSE(f.dialog().isVisible());
    }
}

// Whatever opens the dialog for a row, it starts with the row's own settings: "Save Account
// Info" ticked when the row is saved, "Auto Account Login " as its saved line has it. A password
// given keeps the row's saved line, with the new password; the other lines stay as they were;
// what the operator unticks is what is saved.
TEST(LoginDialog, ADialogOpenedForARowStartsWithThatRowsOwnSettings)
{
    enum class Saved { No, Manual, Auto };
    enum class Untick { Nothing, Save, AutoLogin };
    struct Opener
    {
        const char *name;
        std::function<void(DialogFixture &)> open; // for bob's row C2
    };
    const Opener openers[] = {
        {"a double-click",
         [](DialogFixture &f) {
             f.t->frmMain().SelectRow("C2");
             f.t->frmMain().lvwClients_DblClick();
         }},
        {"the password asked for at start", [](DialogFixture &f) { AskForPassword(f.t.terminal(), "C2", false); }},
        {"Login", [](DialogFixture &f) { f.t->frmMain().LoginClient("C2"); }},
    };
    struct Case
    {
        const char *name;
        Saved saved;
        Untick untick;
        std::optional<bool> savedAfter; // bob's saved flag after the change; none for no line
    };
    const Case cases[] = {
        {"saved with automatic login", Saved::Auto, Untick::Nothing, true},
        {"saved without automatic login", Saved::Manual, Untick::Nothing, false},
        {"not saved", Saved::No, Untick::Nothing, std::nullopt},
        {"automatic login unticked", Saved::Auto, Untick::AutoLogin, false},
        {"save unticked", Saved::Auto, Untick::Save, std::nullopt},
    };
    for (const Opener &opener : openers) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(opener.name) + ", " + c.name);
            DialogFixture f;
            f.t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
            f.add("ann", 71);
            f.add("bob", 72, ""); // listed without its password
            CLoginOptions &options = f.t->frmMain().loginOptions();
            options.saveAccount("ann", "pw", 71, true);
            if (c.saved != Saved::No)
                options.saveAccount("bob", "old", 72, c.saved == Saved::Auto);
            options.saveAccount("cy", "pw3", 73, false); // not listed
            QStringList others = f.savedLines();
            if (c.saved != Saved::No)
                others.removeAt(1); // bob's
            f.dialog().close();

            opener.open(f);
            frmaccount &d = f.dialog();
            ASSERT_TRUE(d.isVisible());
            EXPECT_EQ(d.chkSave.isChecked(), c.saved != Saved::No);
            EXPECT_EQ(d.chkAutoLogin.isChecked(), c.saved == Saved::Auto);
            EXPECT_EQ(d.chkAutoLogin.isEnabled(), c.saved != Saved::No);
            if (c.untick == Untick::Save)
                d.chkSave.setChecked(false);
            if (c.untick == Untick::AutoLogin)
                d.chkAutoLogin.setChecked(false);
            d.txtpassword.setText("pw9");
            d.cmdLoginAA_Click();

            EXPECT_TRUE(messageTexts().isEmpty());
            EXPECT_EQ(f.clients().Item("C2")->pass, "pw9");
            QStringList saved = f.savedLines();
            std::optional<SavedAccount> bob;
            for (qsizetype i = 0; i < saved.size(); ++i) {
                const auto line = readSavedAccountLine(saved[i], f.t->StringValues(), f.t->protector());
                if (line && line->userName == "BOB") {
                    bob = line;
                    saved.removeAt(i);
                    break;
                }
            }
            EXPECT_EQ(saved, others);
            EXPECT_EQ(bob.has_value(), c.savedAfter.has_value());
            if (bob && c.savedAfter) {
                EXPECT_EQ(bob->account, 72);
                EXPECT_EQ(bob->password, "PW9");
                EXPECT_EQ(bob->autoLogin, *c.savedAfter);
            }
        }
    }
}

// A saved line written by hand: the user name and account as given, the password protected.
QString savedLine(DialogFixture &f, const QString &user, const QString &password, const QString &account,
                  const QString &flag)
{
    const kestro::CStringValues &s = f.t->StringValues();
    return s.Code(user) + "," + f.t->protector().protect(password) + "," + s.Code(account) + "," + flag;
}

// One account saved on two lines (the same line twice, its number with a leading zero, its user
// name in another letter case) is one row at start, logged in once. Its password put right on
// that row is taken, and the next start lists it once, with the new password.
TEST(LoginDialog, AnAccountSavedTwiceIsOneRowAndItsPasswordIsPutRightThere)
{
    struct Case
    {
        const char *name;
        QString user, account; // of the second line
    };
    const Case cases[] = {
        {"the same line twice", "BOB", "72"},
        {"its number with a leading zero", "BOB", "072"},
        {"its user name in lower case", "bob", "72"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        f.t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
        f.dialog().close();
        f.t.folder().write("manage/Acountinfo.buf", (savedLine(f, "BOB", "PW2", "72", "True") + "\r\n" +
                                                     savedLine(f, c.user, "PW2", c.account, "True") + "\r\n")
                                                        .toLatin1());
        LoadSavedAccounts(f.t.terminal());
        ASSERT_EQ(f.clients().Count(), 1);
        EXPECT_EQ(f.t.apis().log().count("Login"), 1);

        f.t->frmMain().SelectRow("C1");
        f.t->frmMain().lvwClients_DblClick();
        ASSERT_TRUE(f.dialog().isVisible());
        EXPECT_TRUE(f.dialog().chkAutoLogin.isChecked());
        f.dialog().txtpassword.setText("pw9");
        f.dialog().cmdLoginAA_Click();
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
        closeMessages();
        ASSERT_EQ(f.clients().Count(), 1);
        EXPECT_EQ(f.clients().Item("C1")->pass, "pw9");

        f.t.restart();
        f.t->frmMain().loginOptions().InitializeFromFile();
        LoadSavedAccounts(f.t.terminal());
        ASSERT_EQ(f.clients().Count(), 1);
        EXPECT_EQ(f.clients().Item("C1")->pass, "PW9");
        EXPECT_EQ(f.clients().Item("C1")->m_lAccount, 72);
    }
}

// A line the start cannot read, before the row's own line, is no line of the row's: the dialog
// opens with the row's own settings, and the change keeps its automatic login.
TEST(LoginDialog, TheRowsSavedLineIsTheOneTheStartReads)
{
    struct Case
    {
        const char *name;
        QString account, flag; // of the line the start cannot read
    };
    const Case cases[] = {
        {"a flag neither True nor False", "72", "Maybe"},
        {"an account that is no number", "72abc", "False"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        f.t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
        f.dialog().close();
        f.t.folder().write("manage/Acountinfo.buf",
                           (savedLine(f, "BOB", "PW1", c.account, c.flag) + "\r\n" +
                            savedLine(f, "BOB", "PW2", "72", "True") + "\r\n")
                               .toLatin1());
        LoadSavedAccounts(f.t.terminal());
        ASSERT_EQ(f.clients().Count(), 1);

        f.t->frmMain().SelectRow("C1");
        f.t->frmMain().lvwClients_DblClick();
        EXPECT_TRUE(f.dialog().chkSave.isChecked());
        EXPECT_TRUE(f.dialog().chkAutoLogin.isChecked());
        f.dialog().txtpassword.setText("pw9");
        f.dialog().cmdLoginAA_Click();
        std::optional<SavedAccount> bob;
        for (const QString &line : f.savedLines()) {
            if (const auto read = readSavedAccountLine(line, f.t->StringValues(), f.t->protector());
                read && read->password == "PW9")
                bob = read;
        }
        ASSERT_TRUE(bob.has_value());
        EXPECT_EQ(bob->account, 72);
        EXPECT_TRUE(bob->autoLogin);
    }
}

// One account is one row however its number is typed: "05001" is account 5001, so it is refused
// beside 5001, by adding and by changing another row, with the number as typed in the message.
// A sound number after it is taken and listed as its number.
TEST(LoginDialog, AnAccountIsOneRowHoweverItsNumberIsTyped)
{
    struct Case
    {
        const char *name;
        bool change; // the row C2 changed by a double-click, else an account added
        QString refused, taken, listed;
    };
    const Case cases[] = {
        {"adding 05001", false, "05001", "05003", "5003"},
        {"adding 072", false, "072", "0073", "73"},
        {"changing to 05001", true, "05001", "005002", "5002"},
        {"changing to 072", true, "072", "74", "74"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        f.add("eve", 5001);
        f.add("eve", 5002);
        f.add("eve", 72);
        f.t->frmMain().loginOptions().saveAccount("eve", "pw", 5001, false);
        frmaccount &d = f.dialog();
        d.chkSave.setChecked(true);
        if (c.change) {
            f.t->frmMain().SelectRow("C2");
            f.t->frmMain().lvwClients_DblClick();
        }
        f.type("Eve", "pw", c.refused);
        d.cmdLoginAA_Click();
        EXPECT_EQ(messageTexts(), QStringList{"Account " + c.refused + " for client Eve already exists"});
        closeMessages();
        EXPECT_EQ(f.clients().Count(), 3);
        EXPECT_EQ(f.savedLines().size(), 1);
        EXPECT_TRUE(d.isVisible());

        f.type("Eve", "pw", c.taken);
        d.cmdLoginAA_Click();
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
        ASSERT_EQ(f.clients().Count(), c.change ? 3 : 4);
        const QString last = "C" + QString::number(f.clients().Count());
        EXPECT_EQ(f.cell(last, 3), c.listed);
        EXPECT_EQ(f.clients().Item(last)->m_lAccount, c.listed.toInt());
    }
}

// Login All, or one Login after another, over rows whose passwords cannot be read: the dialog
// asks for each in turn, for its own row, once the row before is answered, cancelled or removed;
// each password given logs its account in, once.
TEST(LoginDialog, EveryRowWhosePasswordALoginNeedsIsAskedForInTurn)
{
    const auto answer = [](DialogFixture &f) {
        f.dialog().txtpassword.setText("pw-" + f.dialog().txtusername.text());
        f.dialog().cmdLoginAA_Click();
    };
    // Login All goes down the list, whose newest row is on top.
    const auto loginAll = [](DialogFixture &f) { f.t->mainWindow().mnuLogin_all(); };
    struct Case
    {
        const char *name;
        std::function<void(DialogFixture &)> login;
        QString first, second; // the rows asked for, in turn
        std::function<void(DialogFixture &)> endFirst;
        bool firstAnswered;
    };
    const Case cases[] = {
        {"Login All, both answered", loginAll, "CY", "BOB", answer, true},
        {"Logins one after another, both answered",
         [](DialogFixture &f) {
             f.t->frmMain().LoginClient("C2");
             f.t->frmMain().LoginClient("C3");
             f.t->frmMain().LoginClient("C3"); // waiting already: it waits once
             f.t->frmMain().LoginClient("C2"); // asked for already
         },
         "BOB", "CY", answer, true},
        {"Login All, the first cancelled", loginAll, "CY", "BOB", [](DialogFixture &f) { f.dialog().cmdcancel_Click(); },
         false},
        // The row asked for is the selected one.
        {"Login All, the first row removed", loginAll, "CY", "BOB",
         [](DialogFixture &f) { f.t->frmMain().mnuRemove_Click(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        f.t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
        f.add("ann", 71);
        f.add("bob", 72, "");
        f.add("cy", 73, "");
        frmaccount &d = f.dialog();
        d.close();
        // The logins of the API objects made for a user name.
        const auto loginsOf = [&f](const QString &user) {
            int logins = 0;
            for (const auto &entry : f.t.apis().log().entries) {
                if (entry.call.member == "SetLoginInfo" && entry.call.arguments.value(0).toString() == user)
                    logins += f.t.apis().log().count("Login", entry.api);
            }
            return logins;
        };
        const auto asksFor = [&](const QString &user) {
            ASSERT_TRUE(d.isVisible());
            EXPECT_TRUE(d.EditMode);
            EXPECT_EQ(d.txtusername.text(), user);
            EXPECT_EQ(d.txtaccount.text(), user == "BOB" ? "72" : "73");
            EXPECT_EQ(d.txtpassword.text(), "");
            EXPECT_EQ(f.cell(f.t->frmMain().SelectedRowKey(), 1), user);
        };

        c.login(f);
        asksFor(c.first);
        c.endFirst(f);
        // The second row's turn, in the same window.
        asksFor(c.second);
        answer(f);
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
        EXPECT_FALSE(d.isVisible());

        EXPECT_EQ(loginsOf(c.first), c.firstAnswered ? 1 : 0);
        EXPECT_EQ(loginsOf(c.second), 1);
        for (const auto &session : f.clients().Children()) {
            const QString user = f.cell(rowkeys::session(session->key()), 1);
            if (user == c.second || (user == c.first && c.firstAnswered)) {
                EXPECT_EQ(session->pass, "pw-" + user);
            }
        }
    }
}

// Asked for a row's password, the dialog has the cursor in Password however the row before was
// left (Cancel clicked, Esc pressed): a password typed never goes into the user name.
TEST(LoginDialog, TheCursorIsInPasswordForEveryRowAskedFor)
{
    DialogFixture f;
    f.t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
    f.add("bob", 72, "");
    f.add("cy", 73, "");
    f.add("dan", 74, "");
    frmaccount &dialog = f.dialog();
    dialog.close();
    f.t->mainWindow().mnuLogin_all(); // asks for DAN, then CY and BOB
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto typedInto = [&](const QString &user) {
        EXPECT_EQ(dialog.txtusername.text(), user);
        EXPECT_EQ(QApplication::focusWidget(), &dialog.txtpassword) << user.toStdString();
        QTest::keyClicks(QApplication::focusWidget(), "secret");
        EXPECT_EQ(dialog.txtusername.text(), user);
        EXPECT_EQ(dialog.txtpassword.text(), "secret");
    };
    typedInto("DAN");
    QTest::mouseClick(&dialog.cmdcancel, Qt::LeftButton);
    ASSERT_TRUE(dialog.isVisible());
    QCoreApplication::processEvents();
    typedInto("CY");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(dialog.isVisible());
    QCoreApplication::processEvents();
    typedInto("BOB");
    dialog.close();
}

// Logout All (and Remove All, which runs it) closes the dialog asking for a row's password: the
// row saved with automatic login is not logged in by an answer after it.
TEST(LoginDialog, LogoutAllClosesTheDialogAskingForAPassword)
{
    DialogFixture f;
    f.t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
    f.dialog().close();
    const kestro::CStringValues &s = f.t->StringValues();
    // A password that does not decrypt: the start asks for it.
    f.t.folder().write("manage/Acountinfo.buf", (s.Code("BOB") + ",not-a-password," + s.Code("72") + ",True\r\n").toLatin1());
    LoadSavedAccounts(f.t.terminal());
    frmaccount &dialog = f.dialog();
    ASSERT_TRUE(dialog.isVisible());
    ASSERT_EQ(dialog.txtusername.text(), "BOB");
    ASSERT_TRUE(dialog.chkAutoLogin.isChecked());

    f.t->mainWindow().mnuLogout_all();
    EXPECT_FALSE(dialog.isVisible());
    if (dialog.isVisible()) { // answered all the same
        dialog.txtpassword.setText("pw");
        dialog.cmdLoginAA_Click();
    }
    EXPECT_EQ(f.t.apis().log().count("Login"), 0);
    EXPECT_EQ(f.clients().Count(), 1);
    EXPECT_TRUE(f.clients().Item("C1")->pass.isEmpty());
}

// The queue of rows whose passwords Login All asked for keeps every one of them: a row the
// dialog was asking for and left (for a double-click on another row, or to add an account) is
// asked for next; a waiting row answered or cancelled out of turn is not asked again, and one
// answered logs in as Login All asked; Logout All closes the dialog and asks for no other row.
TEST(LoginDialog, ThePasswordQueueKeepsEveryRowItWasAskedFor)
{
    struct Queue : DialogFixture
    {
        Queue()
        {
            t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
            add("ann", 71);
            add("bob", 72, "");
            add("cy", 73, "");
            add("dan", 74, "");
            dialog().close();
        }
        // The row of the user, whose key moves as changed rows go to the end.
        QString keyOf(const QString &user)
        {
            for (int row = 1; row <= rows().count(); ++row) {
                if (rows().text(row, 1) == user)
                    return rows().key(row);
            }
            return {};
        }
        void asksFor(const QString &user)
        {
            ASSERT_TRUE(dialog().isVisible()) << user.toStdString();
            EXPECT_TRUE(dialog().EditMode);
            EXPECT_EQ(dialog().txtusername.text(), user);
            EXPECT_EQ(dialog().txtpassword.text(), "");
            asked << user;
        }
        void answer()
        {
            dialog().txtpassword.setText("pw-" + dialog().txtusername.text());
            dialog().cmdLoginAA_Click();
            EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
        }
        void doubleClick(const QString &user)
        {
            t->frmMain().SelectRow(keyOf(user));
            t->frmMain().lvwClients_DblClick();
        }
        // The logins of the API objects made for a user name.
        int loginsOf(const QString &user)
        {
            int logins = 0;
            for (const auto &entry : t.apis().log().entries) {
                if (entry.call.member == "SetLoginInfo" && entry.call.arguments.value(0).toString() == user)
                    logins += t.apis().log().count("Login", entry.api);
            }
            return logins;
        }
        QStringList asked;
    };
    struct Road
    {
        const char *name;
        std::function<void(Queue &)> run;
        QStringList asked;
        QStringList loggedIn, notLoggedIn; // of BOB, CY and DAN
    };
    const Road roads[] = {
        {"a waiting row double-clicked and answered",
         [](Queue &q) {
             q.doubleClick("CY");
             q.asksFor("CY");
             q.answer();
             q.asksFor("DAN");
             q.answer();
             q.asksFor("BOB");
             q.answer();
         },
         {"DAN", "CY", "DAN", "BOB"}, {"BOB", "CY", "DAN"}, {}},
        {"Add Account pressed meanwhile",
         [](Queue &q) {
             q.t->mainWindow().mnuLogin_Click();
             EXPECT_FALSE(q.dialog().EditMode);
             q.type("eve", "pw", "75");
             q.dialog().cmdLoginAA_Click();
             EXPECT_FALSE(q.keyOf("EVE").isEmpty());
             q.dialog().cmdcancel_Click();
             for (const QString user : {"DAN", "CY", "BOB"}) {
                 q.asksFor(user);
                 q.answer();
             }
         },
         {"DAN", "DAN", "CY", "BOB"}, {"BOB", "CY", "DAN"}, {}},
        {"a waiting row double-clicked and cancelled",
         [](Queue &q) {
             q.doubleClick("CY");
             q.asksFor("CY");
             q.dialog().cmdcancel_Click();
             q.asksFor("DAN");
             q.answer();
             q.asksFor("BOB");
             q.answer();
         },
         {"DAN", "CY", "DAN", "BOB"}, {"BOB", "DAN"}, {"CY"}},
        {"Logout All while rows wait",
         [](Queue &q) {
             q.t->mainWindow().mnuLogout_all(); // closes the dialog, as Esc would
         },
         {"DAN"}, {}, {"BOB", "CY", "DAN"}},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        Queue q;
        q.t->mainWindow().mnuLogin_all(); // down the list: dan is on top
        q.asksFor("DAN");
        road.run(q);
        EXPECT_FALSE(q.dialog().isVisible());
        EXPECT_EQ(q.asked, road.asked);
        for (const QString &user : road.loggedIn) {
            EXPECT_EQ(q.loginsOf(user), 1) << user.toStdString();
            const auto session = q.clients().Item(q.keyOf(user));
            ASSERT_TRUE(session);
            EXPECT_EQ(session->pass, "pw-" + user);
        }
        for (const QString &user : road.notLoggedIn)
            EXPECT_EQ(q.loginsOf(user), 0) << user.toStdString();
    }
}

// The dialog opened for a row closes when that row is removed meanwhile; the removal of another
// row, or of any row while the dialog adds, leaves it open.
TEST(LoginDialog, TheDialogClosesWhenItsRowIsRemoved)
{
    DialogFixture f;
    f.add("ann", 71);
    f.add("bob", 72);
    f.add("cy", 73);
    f.add("dan", 74);
    frmaccount &d = f.dialog();
    f.t->frmMain().SelectRow("C3");
    f.t->frmMain().lvwClients_DblClick();
    ASSERT_TRUE(d.isVisible());
    f.clients().Remove("C1"); // cy's row is C2 now
    EXPECT_TRUE(d.isVisible());
    f.t->frmMain().SelectRow("C2");
    f.t->frmMain().mnuRemove_Click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.EditMode);

    // Adding: removals leave the dialog alone, and its next account is added.
    d.show();
    f.clients().Remove("C1");
    EXPECT_TRUE(d.isVisible());
    f.type("eve", "pw", "75");
    d.cmdLoginAA_Click();
    EXPECT_TRUE(messageTexts().isEmpty());
    ASSERT_EQ(f.clients().Count(), 2);
    EXPECT_EQ(f.cell("C1", 1), "DAN");
    EXPECT_EQ(f.cell("C2", 1), "EVE");
    EXPECT_TRUE(d.isVisible());
}

// Login on a row without a password asks for it; the password given logs the account in, once.
// What is saved is what the operator ticked.
TEST(LoginDialog, APasswordAskedForByLoginLogsTheAccountIn)
{
    for (const bool autoLogin : {false, true}) {
        SCOPED_TRACE(autoLogin ? "automatic login ticked" : "automatic login not ticked");
        DialogFixture f;
        f.t.apis().prepare = [](FakeClientApi &api) { api.raiseStateEvents = false; };
        f.add("ann", 71);
        f.add("bob", 72, ""); // listed without its password: its saved one could not be read
        f.t->frmMain().loginOptions().saveAccount("bob", "old", 72, false);
        f.dialog().close();
        f.t->frmMain().LoginClient("C2");
        frmaccount &d = f.dialog();
        ASSERT_TRUE(d.isVisible());
        EXPECT_EQ(f.t.apis().log().count("Login", 2), 0);
        EXPECT_FALSE(d.chkAutoLogin.isChecked());
        d.chkAutoLogin.setChecked(autoLogin);
        d.txtpassword.setText("pw9");
        d.cmdLoginAA_Click();

        EXPECT_TRUE(messageTexts().isEmpty());
        ASSERT_EQ(f.clients().Count(), 2);
        const auto bob = f.clients().Item("C2");
        EXPECT_EQ(bob->pass, "pw9");
        EXPECT_EQ(f.t.apis().log().count("Login", 3), 1);
        EXPECT_EQ(f.t.apis().log().count("Login", 1), 0);
        const QStringList saved = f.savedLines();
        ASSERT_EQ(saved.size(), 1);
        const auto line = readSavedAccountLine(saved[0], f.t->StringValues(), f.t->protector());
        EXPECT_EQ(line->account, 72);
        EXPECT_EQ(line->autoLogin, autoLogin);
        EXPECT_FALSE(d.isVisible());
    }
}

// Opened for one row, the dialog changes that row, though a click or a refused login elsewhere
// has selected another by the time the button is pressed (the dialog is not modal).
TEST(LoginDialog, ARowItWasOpenedForIsChangedWhateverRowIsSelected)
{
    struct Case
    {
        const char *name;
        std::function<void(DialogFixture &)> open; // for the row C2
        QString account;                            // typed
    };
    const Case cases[] = {
        {"the password asked for", [](DialogFixture &f) { AskForPassword(f.t.terminal(), "C2", false); }, "72"},
        {"a double-click, another account typed",
         [](DialogFixture &f) {
             f.t->frmMain().SelectRow("C2");
             f.t->frmMain().lvwClients_DblClick();
         },
         "75"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        const auto ann = f.add("ann", 71);
        f.add("bob", 72, ""); // listed without its password
        const auto cy = f.add("cy", 73);
        c.open(f);
        f.t->frmMain().SelectRow("C3");
        f.type("bob", "pw9", c.account);
        f.dialog().cmdLoginAA_Click();

        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
        ASSERT_EQ(f.clients().Count(), 3);
        EXPECT_EQ(f.clients().Item("C1"), ann);
        EXPECT_EQ(f.clients().Item("C2"), cy);
        const auto changed = f.clients().Item("C3");
        EXPECT_EQ(changed->m_lAccount, c.account.toInt());
        EXPECT_EQ(changed->pass, "pw9");
    }
}

TEST(LoginDialog, AutomaticLoginOnlyWithSaving)
{
    DialogFixture f;
    frmaccount &d = f.dialog();
    EXPECT_FALSE(d.chkAutoLogin.isEnabled());
    d.chkSave.setChecked(true);
    EXPECT_TRUE(d.chkAutoLogin.isEnabled());
    d.chkAutoLogin.setChecked(true);
    d.chkSave.setChecked(false);
    EXPECT_FALSE(d.chkAutoLogin.isChecked());
    EXPECT_FALSE(d.chkAutoLogin.isEnabled());
}

TEST(LoginDialog, TheAccountFieldsKeyFilter)
{
    struct Case
    {
        const char *name;
        QString before;
        QString keys; // typed one by one
        QString after;
        bool buttonEnabled;
    };
    const Case cases[] = {
        {"digits and one point", "", "12.5", "12.5", true},
        {"a second point and letters dropped", "1.2", ".a-x3", "1.23", true},
        {"backspace", "123", "\b", "12", true},
        {"above 20 passes unfiltered", "123456789012345678901", "x", "123456789012345678901x", false},
        {"at 20 filtered again", "12345678901234567890", "x", "12345678901234567890", true},
    };
    for (const Case &c : cases) {
        DialogFixture f;
        frmaccount &d = f.dialog();
        d.txtaccount.setText(c.before);
        d.txtaccount.setFocus();
        for (const QChar key : c.keys) {
            if (key == '\b')
                QTest::keyClick(&d.txtaccount, Qt::Key_Backspace);
            else
                QTest::keyClick(&d.txtaccount, key.toLatin1());
        }
        EXPECT_EQ(d.txtaccount.text(), c.after) << c.name;
        EXPECT_EQ(d.cmdLoginAA.isEnabled(), c.buttonEnabled) << c.name;
    }
}

TEST(LoginDialog, EnterRunsTheActionAndEscClosesFromEveryField)
{
    {
        DialogFixture f;
        f.type("ann", "pw", "71");
        QTest::keyClick(&f.dialog().txtaccount, Qt::Key_Return);
        EXPECT_EQ(f.clients().Count(), 1);
    }
    DialogFixture f;
    frmaccount &d = f.dialog();
    for (QWidget *w : std::initializer_list<QWidget *>{&d.txtaccount, &d.txtusername, &d.txtpassword, &d.CBServer,
                                                       &d.chkSave, &d.chkAutoLogin, &d.cmdLoginAA}) {
        d.show();
        d.chkSave.setChecked(true);
        d.chkAutoLogin.setChecked(true);
        f.type("ann", "pw", "71");
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible()) << w->metaObject()->className();
        // A later opening finds it as new.
        d.show();
        EXPECT_EQ(d.txtusername.text(), "");
        EXPECT_EQ(d.txtaccount.text(), "");
        EXPECT_FALSE(d.chkAutoLogin.isEnabled());
        EXPECT_FALSE(d.chkAutoLogin.isChecked());
    }
}

TEST(LoginDialog, EveryActivationRefillsTheServerBox)
{
    DialogFixture f;
    frmaccount &d = f.dialog();
    d.CBServer.setEditText("10.9.9.9:1");
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&d, &activate);
    EXPECT_EQ(d.CBServer.currentText(), d.CBServer.itemText(0));
    EXPECT_TRUE(d.CBServer.currentText().endsWith("Live"));
}

TEST(LoginDialog, AServerTypedAndEnteredStaysATypedServer)
{
    DialogFixture f;
    frmaccount &d = f.dialog();
    d.CBServer.setEditText("10.2.2.2:6000");
    QTest::keyClick(d.CBServer.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(d.CBServer.count(), 1);
    f.type("ann", "pw", "71");
    d.cmdLoginAA_Click();
    EXPECT_TRUE(messageTexts().isEmpty());
    ASSERT_EQ(f.clients().Count(), 1);
    EXPECT_EQ(f.t->frmMain().loginOptions().CurrentServerIP(), "10.2.2.2");
    EXPECT_EQ(f.t->frmMain().loginOptions().CurrentServerPort(), 6000);
}

// --- the login progress in the status bar

struct ProgressFixture : SessionFixture
{
    ProgressFixture() : SessionFixture(false) {}
    LoginProgress &progress() { return clients().Progress(); }
    QProgressBar *bar() { return progress().bar(); }
    void batch() { t->refresh().runBatch(); }
    QString shown()
    {
        batch();
        return bar() && !bar()->isHidden() ? bar()->text() : QString();
    }
    CClientAPIManagers::Session autoLogin(const QString &user, qint32 account)
    {
        return clients().Add("127.0.0.1", 4000, user, "pw", true, account, "");
    }
};

TEST(LoginProgress, CountsStartedAndEndedLogins)
{
    ProgressFixture f;
    f.t->mainWindow().show();
    auto ann = f.autoLogin("ann", 71);
    auto bob = f.autoLogin("bob", 72);
    auto cy = f.autoLogin("cy", 73);
    EXPECT_EQ(f.shown(), "Logging in 0 of 3");
    fakeOf(ann).raise().AllDataAreLoaded();
    fakeOf(bob).answers["SelectAccount"] = orbiton::InvalidAccountResult;
    fakeOf(bob).raise().AllDataAreLoaded(); // invalid account: ended as well
    fakeOf(ann).raise().AllDataAreLoaded(); // counted once
    EXPECT_EQ(f.shown(), "Logging in 2 of 3");
    EXPECT_FALSE(testsupport::saveToGallery(*static_cast<QWidget *>(f.t->mainWindow().statusBar()), "login-progress").isEmpty());
    fakeOf(cy).raise().InvalidUsernamePassword();
    EXPECT_EQ(f.shown(), "");

    // A single login later starts a new count; its removal ends it.
    f.rows().setText(f.row("C1"), 2, "Disconnected");
    f.t->frmMain().LoginClient("C1");
    EXPECT_EQ(f.shown(), "Logging in 0 of 1");
    f.clients().Remove("C1");
    EXPECT_EQ(f.shown(), "");
}

TEST(LoginProgress, FiveHundredLoginsAtOnceAreOneUpdate)
{
    ProgressFixture f;
    for (int i = 1; i <= 500; ++i)
        f.autoLogin(QStringLiteral("u%1").arg(i), i);
    const int before = f.progress().updates();
    EXPECT_EQ(f.shown(), "Logging in 0 of 500");
    EXPECT_EQ(f.progress().updates(), before + 1);
    for (const auto &session : f.clients().Children())
        fakeOf(session).raise().InvalidUsernamePassword();
    f.batch();
    EXPECT_EQ(f.progress().updates(), before + 2);
    EXPECT_TRUE(f.bar()->isHidden());
}

} // namespace
