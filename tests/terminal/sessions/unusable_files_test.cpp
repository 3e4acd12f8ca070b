// The operator's own files when they cannot be used: a data folder or list file that cannot be
// written, a saved-accounts file or server list that cannot be read, and a credential key that
// is missing or damaged. The terminal starts, says in the journal which file is at fault, and
// never sends a stored password it could not decrypt.
//
// The tests run as root too, and root ignores permission bits: a file is made unusable by a
// folder standing in its place, or by a data folder that is a regular file (every path under
// it fails with "not a directory"), which fail for root as for anyone.

#include "terminal/app/frm_mdi_new.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/login_options.h"
#include "terminal/sessions/password_requests.h"
#include "terminal/sessions/start_up.h"
#include "tests/support/terminal/test_terminal.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using testsupport::FakeClientApi;

void writeServers(testsupport::TestTerminal &t)
{
    t.folder().write("manage/SERVER.BUF", "Live&&10.1.1.1&&5000\r\n10.1.1.1:5000\r\n");
}

qsizetype mentions(const QStringList &texts, const QString &name) { return texts.filter(name).size(); }

// MARVANE_HOME pointed elsewhere for one scope.
class DataFolderAt
{
public:
    explicit DataFolderAt(const QString &path) : m_old(qgetenv("MARVANE_HOME")) { qputenv("MARVANE_HOME", path.toLocal8Bit()); }
    ~DataFolderAt() { qputenv("MARVANE_HOME", m_old); }

private:
    QByteArray m_old;
};

TEST(UnusableFiles, AListFileOrDataFolderThatCannotBeWrittenIsSaidOnceAndTheTerminalStarts)
{
    for (const bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "data folder is a file" : "folders in place of the lists");
        testsupport::TestTerminal t;
        writeServers(t);
        std::optional<DataFolderAt> unusable;
        if (wholeFolder) {
            t.folder().write("not-a-folder", "x");
            unusable.emplace(t.folder().filePath("not-a-folder"));
        } else {
            for (const char *name : {"savelvinfo.buf", "saveconnected.buf"})
                ASSERT_TRUE(QDir().mkpath(t.folder().filePath(name)));
        }

        Main(t.terminal());

        const QStringList said = t.journalTexts();
        EXPECT_EQ(mentions(said, "savelvinfo.buf"), 1) << said.join('\n').toStdString();
        EXPECT_EQ(mentions(said, "saveconnected.buf"), 1) << said.join('\n').toStdString();
        // A later write of the same list fails the same way and is not said again.
        frmaccount &dialog = t->frmaccount();
        dialog.txtusername.setText("ann");
        dialog.txtpassword.setText("pw1");
        dialog.txtaccount.setText("71");
        t->frmMain().savedListViw();
        t->frmMain().saveConnected();
        EXPECT_EQ(t.journalTexts().size(), said.size());
    }
}

TEST(UnusableFiles, ASavedAccountsFileThatCannotBeReadIsSaid)
{
    testsupport::TestTerminal t;
    writeServers(t);
    ASSERT_TRUE(QDir().mkpath(t.folder().filePath("manage/Acountinfo.buf")));

    Main(t.terminal());

    EXPECT_EQ(t->frmMain().Clients().Count(), 0);
    const QStringList said = t.journalTexts();
    EXPECT_EQ(mentions(said, "Acountinfo.buf"), 1) << said.join('\n').toStdString();
    // Saving an account there fails too, and says so; nothing is lost from the folder.
    t->frmMain().loginOptions().saveAccount("ann", "pw1", 71, false);
    EXPECT_EQ(mentions(t.journalTexts(), "Acountinfo.buf"), 2);
    EXPECT_TRUE(QFileInfo(t.folder().filePath("manage/Acountinfo.buf")).isDir());
}

TEST(UnusableFiles, AnUnusableServerListIsSaid)
{
    const struct
    {
        const char *name;
        QByteArray content; // empty: no file
    } cases[] = {
        {"a folder in its place", ""},
        {"items not in threes", "Live&&10.1.1.1\r\n10.1.1.1:5000\r\n"},
        {"no port on line 2", "Live&&10.1.1.1&&5000\r\n10.1.1.1\r\n"},
        {"a port that is no number", "Live&&10.1.1.1&&5000\r\n10.1.1.1:50x\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TestTerminal t;
        if (c.content.isEmpty())
            ASSERT_TRUE(QDir().mkpath(t.folder().filePath("manage/SERVER.BUF")));
        else
            t.folder().write("manage/SERVER.BUF", c.content);
        t->frmMain();
        EXPECT_EQ(mentions(t.journalTexts(), "SERVER.BUF"), 1) << t.journalTexts().join('\n').toStdString();
    }
    // A usable list, or none at all (a fresh data folder), is not a problem.
    for (const bool present : {true, false}) {
        testsupport::TestTerminal usable;
        if (present)
            writeServers(usable);
        usable->frmMain();
        EXPECT_TRUE(usable.journalTexts().isEmpty());
    }
}

// A key that is missing, damaged or not the one the passwords were saved under: the saved
// password cannot be decrypted. Before, a missing key was made anew and the stored text, run
// through the substitution, went to the broker as the password.
TEST(UnusableFiles, APasswordThatCannotBeDecryptedIsNeverSentAndIsAskedFor)
{
    enum class Key { Missing, Damaged, Another };
    for (const Key key : {Key::Missing, Key::Damaged, Key::Another}) {
        SCOPED_TRACE(int(key));
        testsupport::TestTerminal t;
        writeServers(t);
        t->frmMain().loginOptions().saveAccount("ann", "pw1", 71, true);
        const QByteArray saved = t.folder().read("manage/Acountinfo.buf");
        const QString keyFile = t.folder().filePath("config/marvane/key");
        ASSERT_TRUE(QFile::remove(keyFile));
        if (key == Key::Damaged)
            t.folder().write("config/marvane/key", "short");
        else if (key == Key::Another)
            t.folder().write("config/marvane/key", QByteArray(32, 'k'));
        const QByteArray keyBefore = t.folder().read("config/marvane/key");
        t.restart(); // a new run: its protector has read no key yet

        Main(t.terminal());

        CClientAPIManagers &clients = t->frmMain().Clients();
        ASSERT_EQ(clients.Count(), 1);
        EXPECT_EQ(clients.Item("C1")->pass, "");
        EXPECT_EQ(t.apis().log().count("Login"), 0);
        ASSERT_EQ(t->frmMain().lvwClients.count(), 1);
        EXPECT_EQ(t->frmMain().lvwClients.text(1, 4), PasswordNotDecryptedNote);
        const QStringList said = t.journalTexts();
        ASSERT_EQ(mentions(said, "Acountinfo.buf"), 1) << said.join('\n').toStdString();
        const QString entry = said.filter("Acountinfo.buf").first();
        EXPECT_TRUE(key == Key::Another || entry.contains(keyFile)) << entry.toStdString();
        // The operator is asked for the password, the account ready to be saved again.
        const frmaccount &dialog = t->frmaccount();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.EditMode);
        EXPECT_EQ(dialog.txtusername.text(), "ANN");
        EXPECT_EQ(dialog.txtaccount.text(), "71");
        EXPECT_EQ(dialog.txtpassword.text(), "");
        EXPECT_TRUE(dialog.chkSave.isChecked());
        EXPECT_TRUE(dialog.chkAutoLogin.isChecked());
        EXPECT_EQ(t->frmMain().SelectedRowKey(), "C1"); // the row the dialog changes
        // Logging the row in asks again rather than sending an empty password.
        t->frmMain().LoginClient("C1");
        EXPECT_EQ(t.apis().log().count("Login"), 0);
        // Nothing was replaced: the key as it was, the saved line as it was.
        EXPECT_EQ(t.folder().read("config/marvane/key"), keyBefore);
        EXPECT_EQ(t.folder().read("manage/Acountinfo.buf"), saved);
        t->frmaccount().close();
    }
}

TEST(UnusableFiles, ALayoutThatCannotBeSavedOnExitIsSaid)
{
    testsupport::TestTerminal t;
    writeServers(t);
    t->mainWindow().MDIForm_Load();
    ASSERT_TRUE(QDir().mkpath(t.folder().filePath("manage/Interface.kst")));
    int cancel = 0;
    t->mainWindow().MDIForm_Unload(cancel);
    ASSERT_EQ(t.services().messenger->messages.size(), 1u);
    EXPECT_TRUE(t.services().messenger->messages[0].text.contains("Interface.kst"));
    EXPECT_EQ(t.services().terminator->calls, 1);
}

} // namespace
