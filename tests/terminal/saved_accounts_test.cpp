// Saved accounts: the line codec with protected passwords, and appending to
// manage/Acountinfo.buf owner-only.

#include "terminal/sessions/login_options.h"
#include "terminal/sessions/saved_account_line.h"
#include "tests/support/terminal/test_terminal.h"

#include "platform/files.h"
#include "trading/infrastructure/file_process.h"
#include "trading/infrastructure/string_values.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace marvane;

namespace {

// Returns only the nine permission bits. A failed stat, such as for a missing file, returns 0,
// which never equals 0600.
unsigned fileMode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0u;
}

class SavedAccounts : public ::testing::Test
{
protected:
    // Writing a server file creates the manage folder. Saving needs that folder to exist; without
    // it nothing is written.
    SavedAccounts() { t.folder().write("manage/SERVER.BUF", "A&&1.1.1.1&&10\r\n1.1.1.1:10\r\n0\r\n"); }
    const platform::CredentialProtector &protector() { return t->protector(); }

    // savedAccountsPath starts empty. CLoginOptions takes it by reference and fills in the file's
    // path.
    testsupport::TestTerminal t;
    kestro::CFileProcess files;
    kestro::CStringValues strings;
    QString savedAccountsPath;
};

} // namespace

// On write, the user name and password are upper-cased. The account is written as substituted
// decimal text and the auto-login flag as True or False. The rows cover a comma inside the
// password, empty text with a negative account, the largest qint32, and non-ASCII letters.
TEST_F(SavedAccounts, LineRoundTrip)
{
    const struct
    {
        SavedAccount in;
        SavedAccount out;
    } rows[] = {
        {{"trader7", "s3cret,Pw", 12345, true}, {"TRADER7", "S3CRET,PW", 12345, true}},
        {{"Ab", "x", 0, false}, {"AB", "X", 0, false}},
        {{"", "", -5, false}, {"", "", -5, false}},
        {{"élan", "pässwort", 2147483647, true}, {"ÉLAN", "PÄSSWORT", 2147483647, true}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.in.userName.toStdString());
        const QString line = savedAccountLine(r.in, strings, protector());
        const QStringList fields = line.split(u',');
        // Four fields even for "s3cret,Pw" shows the protected password field contains no comma.
        ASSERT_EQ(fields.size(), 4);
        EXPECT_EQ(fields[0], strings.Code(r.out.userName));
        EXPECT_EQ(fields[2], strings.Code(QString::number(r.out.account)));
        EXPECT_EQ(fields[3], r.out.autoLogin ? "True" : "False");
        // The password is protected, not substituted.
        EXPECT_NE(fields[1], strings.Code(r.out.password));
        // Unprotecting field 1 returns the upper-cased password, so the protector wraps the
        // upper-cased text, not the typed text.
        EXPECT_EQ(protector().unprotect(fields[1]), r.out.password);

        const std::optional<SavedAccount> back = readSavedAccountLine(line, strings, protector());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->userName, r.out.userName);
        EXPECT_EQ(back->password, r.out.password);
        EXPECT_EQ(back->account, r.out.account);
        EXPECT_EQ(back->autoLogin, r.out.autoLogin);
    }
}

TEST_F(SavedAccounts, ReadsOlderAndBrokenLines)
{
    const QString user = strings.Code("TRADER7");
    // The protector's text with its first four characters replaced by "AAAA". The line is still
    // read, but the password comes back empty.
    const QString broken = "AAAA" + protector().protect("PW").mid(4);
    const QString account = strings.Code("12345");
    // Upper-cased, as that writer kept every password: its substituted text is Base64 too.
    const QString longOld = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/ABCDEFGHIJKLMNOPQRSTUVWXYZ01";
    const struct
    {
        const char *name;
        QString line;
        bool read;
        QString password;
        qint32 account;
        bool autoLogin;
    } rows[] = {
        // Written before passwords were protected: field 2 substituted.
        {"substituted password", QStringList{user, strings.Code("OLDPW"), account, "True"}.join(u','), true, "OLDPW",
         12345, true},
        {"long substituted password", QStringList{user, strings.Code(longOld), account, "True"}.join(u','), true,
         longOld, 12345, true},
        {"substituted password with blanks and a star",
         QStringList{user, strings.Code("MY * PASS"), account, "True"}.join(u','), true, "MY * PASS", 12345, true},
        // Never taken as substituted text: that text would go to the broker as the password.
        {"a broken protected field", QStringList{user, broken, account, "False"}.join(u','), true, "", 12345, false},
        {"an empty password", QStringList{user, "", account, "False"}.join(u','), true, "", 12345, false},
        {"fourth field in another case", QStringList{user, strings.Code("PW"), account, "TRUE"}.join(u','), true, "PW",
         12345, true},
        {"fourth field no Boolean", QStringList{user, strings.Code("PW"), account, "yes"}.join(u','), true, "PW", 12345,
         false},
        {"account with letters after it", QStringList{user, strings.Code("PW"), strings.Code("77x"), "True"}.join(u','),
         true, "PW", 77, true},
        {"three fields", QStringList{user, strings.Code("PW"), account}.join(u','), false, "", 0, false},
        {"empty line", "", false, "", 0, false},
    };
    // Each row is read alone. A line that does not read skips the field checks, and the user name
    // must always come back as "TRADER7".
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const std::optional<SavedAccount> read = readSavedAccountLine(r.line, strings, protector());
        ASSERT_EQ(read.has_value(), r.read);
        if (!read)
            continue;
        EXPECT_EQ(read->userName, "TRADER7");
        EXPECT_EQ(read->password, r.password);
        EXPECT_EQ(read->account, r.account);
        EXPECT_EQ(read->autoLogin, r.autoLogin);
    }
}

TEST_F(SavedAccounts, SaveAccountAppendsOwnerOnlyAndNeverInClear)
{
    CLoginOptions options(t.terminal(), files, strings, savedAccountsPath);
    const QString path = t.folder().filePath("manage/Acountinfo.buf");
    ASSERT_FALSE(QFile::exists(path));

    // The first save creates the file with owner-only permissions.
    options.saveAccount("trader7", "Hunter2pw", 12345, true);
    EXPECT_EQ(fileMode(path), 0600u);
    QStringList lines = platform::readTextLines(path);
    ASSERT_EQ(lines.size(), 1);

    // Append-only: the same account again is a second line holding the same account.
    options.saveAccount("trader7", "Hunter2pw", 12345, true);
    EXPECT_EQ(fileMode(path), 0600u);
    lines = platform::readTextLines(path);
    ASSERT_EQ(lines.size(), 2);
    for (const QString &line : lines) {
        const std::optional<SavedAccount> read = readSavedAccountLine(line, strings, protector());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->userName, "TRADER7");
        // The password was typed as "Hunter2pw" and reads back upper-cased.
        EXPECT_EQ(read->password, "HUNTER2PW");
        EXPECT_EQ(read->account, 12345);
        EXPECT_TRUE(read->autoLogin);
    }
    const QByteArray bytes = t.folder().read("manage/Acountinfo.buf");
    EXPECT_TRUE(bytes.endsWith("True\r\n"));
    // Neither the clear password, checked in any letter case, nor its substituted form may appear
    // in the file bytes.
    EXPECT_FALSE(QString::fromLatin1(bytes).contains("hunter2pw", Qt::CaseInsensitive));
    EXPECT_FALSE(QString::fromLatin1(bytes).contains(strings.Code("HUNTER2PW")));

    // Removing an account rewrites the file; it stays owner-only.
    files.DeleteLine(path, 1);
    EXPECT_EQ(platform::readTextLines(path).size(), 1);
    EXPECT_EQ(fileMode(path), 0600u);
}

TEST_F(SavedAccounts, SaveAccountKeepsAnExistingFile)
{
    // The existing file's name is in upper case.
    t.folder().write("manage/ACOUNTINFO.BUF", "older,line,here,False\r\n");
    CLoginOptions options(t.terminal(), files, strings, savedAccountsPath);
    options.saveAccount("u", "p", 1, false);
    const QStringList lines = platform::readTextLines(t.folder().filePath("manage/ACOUNTINFO.BUF"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "older,line,here,False");
    EXPECT_TRUE(lines[1].endsWith(",False"));
    // The save appends to that file and creates no file under the mixed-case name.
    EXPECT_FALSE(QFile::exists(t.folder().filePath("manage/Acountinfo.buf")));
}

TEST_F(SavedAccounts, SaveAccountWithoutAFolderWritesNothing)
{
    // This folder is made after the terminal's own folder. The path below shows the login options
    // resolve the file under it.
    const testsupport::TempDataFolder elsewhere; // no manage folder there
    QString path;
    CLoginOptions options(t.terminal(), files, strings, path);
    options.saveAccount("u", "p", 1, false);
    EXPECT_EQ(path, elsewhere.filePath("manage/Acountinfo.buf"));
    // That folder has no manage folder, so saving writes nothing there.
    EXPECT_FALSE(QFile::exists(path));
}
