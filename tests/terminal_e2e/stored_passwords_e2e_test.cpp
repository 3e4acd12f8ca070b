// Stored passwords against the simulated broker: a password of any shape is kept protected in
// every file and reaches the broker as typed; a stored field that does not open with the user's
// key never reaches it.

#include "platform/credential_protector.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/password_requests.h"
#include "terminal/sessions/start_up.h"
#include "terminal/shell/window_top_most.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"

#include "trading/infrastructure/string_values.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using namespace marvane;
using terminale2e::TerminalBrokerFixture;

void setPassword(TerminalBrokerFixture &f, const QString &user, const QString &password)
{
    for (testsupport::BrokerUser &u : f.broker.data().users)
        if (u.name == user)
            u.password = password;
}

// Every file under the data folder whose bytes hold one of the texts.
QStringList filesHolding(const QString &folder, const QStringList &texts)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            found << path + " (unreadable)";
            continue;
        }
        const QByteArray bytes = file.readAll();
        for (const QString &text : texts)
            if (bytes.contains(text.toLatin1()) || bytes.contains(text.toUtf8()))
                found << path;
    }
    return found;
}

// n characters of the Base64 alphabet, mixed.
QString base64Text(int n)
{
    const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QString text;
    for (int i = 0; i < n; ++i)
        text += alphabet[(i * 37 + 11) % 64];
    return text;
}

void writeList(const QString &path, const QStringList &lines)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((lines.join("\r\n") + "\r\n").toLatin1());
}

// A list copied, saved and loaded again, and an account saved through the dialog and logged in
// after a restart: every login carries the password as typed (a saved account's upper-cased, as
// that file keeps it), and no file of the data folder holds it in clear or merely substituted.
TEST(StoredPasswordsEndToEnd, EveryShapeOfPasswordIsKeptProtectedAndSentAsTyped)
{
    const QString passwords[] = {base64Text(16), base64Text(55),        base64Text(64),
                                 base64Text(120), "correct horse battery", "Grüße aus Köln"};
    for (const QString &typed : passwords) {
        SCOPED_TRACE(typed.toStdString());
        testsupport::BrokerData data = terminale2e::brokerData();
        TerminalBrokerFixture f(data, false);
        setPassword(f, "alice", typed);
        QDir().mkpath(f.t.folder().filePath("manage"));
        QDir().mkpath(f.t.folder().filePath("lists"));
        Main(f.t.terminal());

        // The operator's own list, outside the data folder, holds the password in clear; one of
        // the protector's shape would be refused there (see the list test below), so the list
        // holds it protected.
        QTemporaryDir operatorFolder;
        const QString mine = operatorFolder.filePath("mine.buf");
        const QString field = platform::CredentialProtector::hasProtectorShape(typed) ? f.t->protector().protect(typed)
                                                                                      : typed;
        writeList(mine, {"alice," + field + ",101"});
        auto &chooser = *f.t.services().files;
        chooser.answer = mine;
        f.t->frmMain().mnuload_Click();
        ASSERT_EQ(f.clients().Count(), 1);
        ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(f.clients().Item("C1")); }));
        chooser.answer = f.t.folder().filePath("lists/accounts.buf");
        f.t->frmMain().mnusaveas_Click();

        frmaccount &dialog = f.t->frmaccount();
        SetWindowTopMost(dialog, true);
        dialog.chkSave.setChecked(true);
        dialog.chkAutoLogin.setChecked(true);
        dialog.txtusername.setText("alice");
        dialog.txtpassword.setText(typed);
        dialog.txtaccount.setText("102");
        dialog.cmdLoginAA_Click();
        ASSERT_EQ(f.clients().Count(), 2);
        ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(f.clients().Item("C2")); }));
        dialog.close();

        setPassword(f, "alice", typed.toUpper());
        f.t.restart();
        Main(f.t.terminal());
        ASSERT_EQ(f.clients().Count(), 1);
        ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(f.clients().Item("C1")); }));

        setPassword(f, "alice", typed);
        f.t.services().files->answer = f.t.folder().filePath("lists/accounts.buf");
        f.t->frmMain().mnuload_Click();
        ASSERT_EQ(f.clients().Count(), 1);
        ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(f.clients().Item("C1")); }));

        EXPECT_EQ(f.broker.loginsOf("alice"), 4);
        EXPECT_EQ(f.broker.transcript().filter("refused"), QStringList());
        const QString upper = typed.toUpper();
        EXPECT_EQ(filesHolding(f.t.folder().path(), {typed, upper, f.t->StringValues().Code(upper)}),
                  QStringList());
    }
}

QString withoutMark(const QString &stored) { return stored.startsWith("$sb$") ? stored.mid(4) : stored; }

QString withCharacter(QString text, int at, QChar c)
{
    text[at] = text[at] == c ? QChar('B') : c;
    return text;
}

// One stored password field of a table test, and whether it reaches the broker.
struct Row
{
    std::string name;
    QString field;
    bool sent;
};

// The sessions of the rows, in their order: those whose field is sent log in, the others stay
// disconnected, a field that cannot be decrypted noted on its row (an empty one is asked for).
void expectOnlySentRowsLoggedIn(TerminalBrokerFixture &f, const std::vector<Row> &rows)
{
    ASSERT_EQ(f.clients().Count(), int(rows.size()));
    ASSERT_TRUE(f.waitFor([&] {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].sent && !f.loggedIn(f.clients().Item(int(i) + 1)))
                return false;
        return true;
    }));
    f.settle();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const auto session = f.clients().Item(int(i) + 1);
        EXPECT_EQ(f.status(session), rows[i].sent ? "Connected" : "Disconnected");
        const bool damaged = !rows[i].sent && !rows[i].field.isEmpty();
        EXPECT_EQ(f.notes(session), damaged ? PasswordNotDecryptedNote : QString());
    }
}

// Saved accounts with automatic login, one per shape of stored password field: only a field that
// opens with the user's key and one written before passwords were protected reach the broker.
// The others are never sent: a damaged one is noted on its row, an empty one is asked for.
TEST(StoredPasswordsEndToEnd, OnlyAStoredPasswordThatOpensOrIsOfTheOldFormReachesTheBroker)
{
    testsupport::BrokerData data = terminale2e::brokerData();
    TerminalBrokerFixture f(data, false);
    const QString marked = f.t->protector().protect("ALICE1");
    const QString unmarked = withoutMark(marked); // as written before the mark
    std::vector<Row> rows = {
        {"protected", marked, true},
        {"protected before the mark", unmarked, true},
        {"written before encryption", f.t->StringValues().Code("ALICE1"), true},
        {"empty", "", false},
        {"the mark changed", withCharacter(marked, 0, 'A'), false},
    };
    for (const auto &[form, whole] : {std::pair{"marked", marked}, std::pair{"unmarked", unmarked}}) {
        const int middle = int(whole.size()) / 2;
        rows.push_back({std::string(form) + " one character changed", withCharacter(whole, middle, 'A'), false});
        rows.push_back({std::string(form) + " with a star", withCharacter(whole, middle, '*'), false});
        for (const int cut : {60, 50, 40})
            rows.push_back({std::string(form) + " cut to " + std::to_string(cut), whole.left(cut), false});
    }
    QStringList lines;
    for (size_t i = 0; i < rows.size(); ++i) {
        const qint32 account = 1001 + qint32(i);
        f.broker.data().accounts.append(testsupport::BrokerAccount{.id = account, .client = 10});
        lines << QStringList{f.t->StringValues().Code("ALICE"), rows[i].field,
                             f.t->StringValues().Code(QString::number(account)), "True"}
                     .join(',');
    }
    f.t.folder().write("manage/Acountinfo.buf", (lines.join("\r\n") + "\r\n").toLatin1());

    Main(f.t.terminal());
    f.t->frmaccount().close();

    expectOnlySentRowsLoggedIn(f, rows);
    EXPECT_EQ(f.broker.connectionCount(), 3);
    EXPECT_EQ(f.broker.transcript().filter("refused"), QStringList());
}

// The accounts of a list's fields, one a line (savelvinfo.buf through Load File), logged in: only
// a password in clear and protector text that opens with the user's key reach the broker, marked
// or written before the mark. Protector text that does not open (another key's, any text without
// a key file, the mark damaged) and a clear password of its shape are never sent, their rows
// noted; reading the list never creates a key.
TEST(StoredPasswordsEndToEnd, AListSendsOnlyClearPasswordsAndTextThatOpens)
{
    testsupport::BrokerData data = terminale2e::brokerData();
    TerminalBrokerFixture f(data, false);
    QTemporaryDir folder;
    const platform::CredentialProtector other(folder.filePath("other/key"));
    const QString othersMarked = other.protect("ALICE1");
    const QString keyPath = f.t->protector().keyPath();
    Main(f.t.terminal());
    f.t->frmaccount().close();
    ASSERT_FALSE(QFileInfo::exists(keyPath));

    qint32 nextAccount = 1001;
    int logins = 0;
    const auto load = [&](const std::vector<Row> &rows) {
        QStringList lines;
        for (const Row &row : rows) {
            const qint32 account = nextAccount++;
            f.broker.data().accounts.append(testsupport::BrokerAccount{.id = account, .client = 10});
            lines << "alice," + row.field + "," + QString::number(account);
        }
        writeList(folder.filePath("list.buf"), lines);
        f.t.services().files->answer = folder.filePath("list.buf");
        f.t->frmMain().mnuload_Click();
        f.t->frmaccount().close();
        expectOnlySentRowsLoggedIn(f, rows);
        for (const Row &row : rows)
            logins += row.sent;
        EXPECT_EQ(f.broker.loginsOf("alice"), logins);
        EXPECT_EQ(f.broker.transcript().filter("refused"), QStringList());
    };

    // No key file: nothing of the protector's shape opens, and none is made.
    load({{"written before the mark, no key file", withoutMark(othersMarked), false},
          {"marked, no key file", othersMarked, false},
          {"the mark's first character lost, no key file", othersMarked.mid(1), false}});
    EXPECT_FALSE(QFileInfo::exists(keyPath));

    const QString marked = f.t->protector().protect("ALICE1");
    load({{"written before the mark, the user's key", withoutMark(marked), true},
          {"marked, the user's key", marked, true},
          {"written before the mark, another key", withoutMark(othersMarked), false},
          {"marked, another key", othersMarked, false},
          {"the mark's first character lost", marked.mid(1), false},
          {"two mark characters changed", withCharacter(withCharacter(marked, 1, 'x'), 2, 'y'), false},
          {"in clear", "ALICE1", true},
          {"64 Base64 characters in clear", base64Text(64), false}});
}

} // namespace
