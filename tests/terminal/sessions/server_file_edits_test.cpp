// Edits of the terminal's files: the server list after a re-route, and the removal of one
// saved account.

#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/saved_account_line.h"
#include "terminal/sessions/server_file_edits.h"
#include "tests/support/terminal/test_terminal.h"

#include "platform/files.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace marvane;

// Path of the server list, relative to the temporary data folder; the lower-case spelling in
// FoundWhateverTheCaseOfItsName shows the edit does not depend on this exact spelling.
const QString ServerFile = QStringLiteral("manage/SERVER.BUF");

TEST(ReplaceInServerFile, WholeAddressesOnlyOtherBytesKept)
{
    testsupport::TempDataFolder folder;
    folder.write(ServerFile, "10.0.0.1&&10.0.0.1&&4000&&Backup&&10.0.0.15&&4001&&Spare&& 10.0.0.1 &&4002\r\n"
                             "10.0.0.1:4000\r\n"
                             "0\r\n"
                             "10.0.0.1\r\n");
    EXPECT_TRUE(ReplaceInServerFile("10.0.0.1", "10.0.0.2"));
    // The description and line 4 are no addresses; 10.0.0.15 merely contains the old one.
    EXPECT_EQ(folder.read(ServerFile), "10.0.0.1&&10.0.0.2&&4000&&Backup&&10.0.0.15&&4001&&Spare&& 10.0.0.2 &&4002\r\n"
                                       "10.0.0.2:4000\r\n"
                                       "0\r\n"
                                       "10.0.0.1\r\n");

    // Case matters, and a current server on another address stays.
    folder.write(ServerFile, "Main&&Host.Example&&4000\r\nhost.example.x:4000\r\n0\r\n\r\n");
    // The bytes are kept so the next call can be shown to leave them identical.
    const QByteArray before = folder.read(ServerFile);
    // "host.example" differs from "Host.Example" only in case, and is merely a prefix of
    // "host.example.x". So nothing matches, yet the call still reports success.
    EXPECT_TRUE(ReplaceInServerFile("host.example", "10.0.0.9"));
    EXPECT_EQ(folder.read(ServerFile), before);
    EXPECT_TRUE(ReplaceInServerFile("Host.Example", "10.0.0.9"));
    EXPECT_EQ(folder.read(ServerFile), "Main&&10.0.0.9&&4000\r\nhost.example.x:4000\r\n0\r\n\r\n");
}

TEST(ReplaceInServerFile, FoundWhateverTheCaseOfItsName)
{
    testsupport::TempDataFolder folder;
    // The edit must land in this differently cased file. No second file may appear at ServerFile's
    // spelling, which the last line checks.
    folder.write("Manage/server.buf", "A&&1.1.1.1&&10\r\n1.1.1.1:10\r\n0\r\n");
    EXPECT_TRUE(ReplaceInServerFile("1.1.1.1", "2.2.2.2"));
    EXPECT_EQ(folder.read("Manage/server.buf"), "A&&2.2.2.2&&10\r\n2.2.2.2:10\r\n0\r\n");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(ServerFile)));
}

TEST(ReplaceInServerFile, MissingFileStaysMissing)
{
    testsupport::TempDataFolder folder;
    // An absent server list counts as success, and not even the manage folder is created.
    EXPECT_TRUE(ReplaceInServerFile("1.1.1.1", "2.2.2.2"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("manage")));
}

TEST(ReplaceInServerFile, RefusesAnythingButAHostOrAddress)
{
    testsupport::TempDataFolder folder;
    const QByteArray content = "A&&1.1.1.1&&10\r\n1.1.1.1:10\r\n0\r\n";
    folder.write(ServerFile, content);
    // 253 characters is accepted (the last row); one more is refused.
    const QString longest(253, QLatin1Char('a'));
    const struct
    {
        QString address;
        bool accepted;
    } rows[] = {
        {"evil&&1.2.3.4&&80", false},
        {"a\r\nb", false},
        {"", false},
        {" 2.2.2.2", false},
        {"2.2.2.2 ", false},
        {"a,b", false},
        {"a:1", false},
        {"a_b", false},
        {"a\"b", false},
        {"a'b", false},
        {longest + "a", false},
        {QStringLiteral("h\u00f6st"), false},
        {"trade-2.example.com", true},
        {longest, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.address.toStdString());
        // Each row starts from the same content, so a refusal can be checked byte for byte.
        folder.write(ServerFile, content);
        EXPECT_EQ(ReplaceInServerFile("1.1.1.1", r.address), r.accepted);
        if (!r.accepted)
            EXPECT_EQ(folder.read(ServerFile), content);
        else
            EXPECT_TRUE(folder.read(ServerFile).contains(r.address.toLatin1() + ":10\r\n"));
    }
}

// Gives the permission bits only, or 0 when stat fails, so a missing file reads as 0.
unsigned fileMode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0u;
}

// Writes four encoded saved accounts plus one unparseable line. lvwClients gets rows C1..C3, with
// the user in column 1 and the account in column 3.
class RemoveSavedAccount : public ::testing::Test
{
protected:
    RemoveSavedAccount()
    {
        t.folder().write(ServerFile, "A&&1.1.1.1&&10\r\n1.1.1.1:10\r\n0\r\n");
        // The first test asserts that path is not empty.
        t->frmMain(); // its server list names the saved-accounts file
        path = t->state().SavedAccountsPath;
        const SavedAccount saved[] = {
            {"ann", "pw1", 70, true}, {"bob", "pw2", 70, false}, {"cat", "pw3", 71, true}, {"BOB", "pw2", 70, false}};
        QStringList lines;
        for (const SavedAccount &a : saved)
            lines << line(a);
        // readSavedAccountLine rejects this line, so users() lists it verbatim, and every removal
        // must keep it.
        lines << "broken line";
        // OwnerOnly gives mode 0600, which the first test expects to survive a rewrite.
        platform::writeTextLines(path, lines, platform::FileAccess::OwnerOnly);

        ReportModel &accounts = t->frmMain().lvwClients;
        accounts.setHeaders(frmMain::ListCaptions);
        addRow("C1", "ANN", "70");
        addRow("C2", "BOB", "70");
        addRow("C3", "DAN", "71");
    }
    QString line(const SavedAccount &a) { return savedAccountLine(a, t->StringValues(), t->protector()); }
    void addRow(const QString &key, const QString &user, const QString &account)
    {
        ReportModel &accounts = t->frmMain().lvwClients;
        const int row = accounts.add(key, key.mid(1));
        accounts.setText(row, 1, user);
        accounts.setText(row, 3, account);
    }
    QStringList users()
    {
        QStringList names;
        // Lines that do not decode are shown raw, so tests can see them kept in place.
        for (const QString &l : platform::readTextLines(path)) {
            const auto saved = readSavedAccountLine(l, t->StringValues(), t->protector());
            names << (saved ? saved->userName + "/" + QString::number(saved->account) : l);
        }
        return names;
    }

    testsupport::TestTerminal t;
    QString path;
};

TEST_F(RemoveSavedAccount, OnlyTheLinesOfThatUserAndAccount)
{
    ASSERT_FALSE(path.isEmpty());
    // C2 is BOB/70: both of account 70's bob lines go, while ann/70 and cat/71 stay.
    RemoveSavedAccountLine(t.terminal(), "C2");
    EXPECT_EQ(users(), (QStringList{"ANN/70", "CAT/71", "broken line"}));
    EXPECT_EQ(fileMode(path), 0600u);

    RemoveSavedAccountLine(t.terminal(), "C1");
    EXPECT_EQ(users(), (QStringList{"CAT/71", "broken line"}));
}

TEST_F(RemoveSavedAccount, NoMatchChangesNothing)
{
    // Read by file name rather than through path; asserting that it is non-empty ties this name to
    // the file the fixture wrote.
    const QByteArray before = t.folder().read("manage/Acountinfo.buf");
    ASSERT_FALSE(before.isEmpty());
    RemoveSavedAccountLine(t.terminal(), "C3"); // DAN has no line for 71; CAT's stays
    RemoveSavedAccountLine(t.terminal(), "C9"); // no such row
    EXPECT_EQ(t.folder().read("manage/Acountinfo.buf"), before);

    QFile::remove(path);
    // Row C1 exists, but with the file gone the removal must not recreate it.
    RemoveSavedAccountLine(t.terminal(), "C1");
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
