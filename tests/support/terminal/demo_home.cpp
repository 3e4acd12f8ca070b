/*
 * Builds the demo's data folder and its saved accounts. readDemoAccounts parses a comma-separated
 * accounts file into DemoAccount records. writeDemoFolder writes the server, settings and broker
 * files under manage/ and copies the layout and sounds from the program folder. The two account
 * writers pass each record to the terminal's login options. Failures come back as false or nullopt
 * with a message in the caller's error string, because platform::Fault from the file helpers is
 * caught here.
 */
#include "tests/support/terminal/demo_home.h"

#include "platform/fault.h"
#include "platform/files.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/login_options.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

namespace {

// The target is removed first because QFile::copy does not overwrite an existing file. The result
// is true only when the copy succeeds.
bool copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

std::optional<QList<DemoAccount>> readDemoAccounts(const QString &path, QString &error)
{
    QStringList lines;
    try {
        // A read failure arrives as platform::Fault and becomes the error message.
        lines = platform::readTextLines(path);
    } catch (const platform::Fault &) {
        error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    QList<DemoAccount> accounts;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The line is split on every comma, so a password holding a comma gives more than four
        // fields and is rejected. For example, "alice, pw ,1001,True" gives user "alice", password
        // " pw " kept with its spaces, account 1001, and auto-login on.
        const QStringList fields = line.split(u',');
        bool number = false;
        const qint32 account = fields.value(2).trimmed().toInt(&number);
        const QString login = fields.value(3).trimmed();
        // fields.value() above yields empty strings for short lines, so the size check can safely
        // follow it. The login field must read exactly True or False.
        if (fields.size() != 4 || fields[0].trimmed().isEmpty() || fields[1].isEmpty() || !number ||
            (login != QLatin1String("True") && login != QLatin1String("False"))) {
            error = QStringLiteral("%1 line %2: not \"user,password,account,True|False\"").arg(path).arg(i + 1);
            return std::nullopt;
        }
        accounts.append({fields[0].trimmed(), fields[1], account, login == QLatin1String("True")});
    }
    return accounts;
}

bool writeDemoFolder(const QString &folder, const QString &address, quint16 port, const QString &programFolder,
                     QString &error)
{
    const QDir home(folder);
    // manage is made first because all three written files live there. mkpath also creates the
    // folder itself.
    if (!home.mkpath(QStringLiteral("manage"))) {
        error = QStringLiteral("cannot create %1").arg(home.filePath(QStringLiteral("manage")));
        return false;
    }
    // With port 4433 this is "host:4433". SERVER.BUF gets a named entry joined by && and then this
    // current-server line.
    const QString server = address + QLatin1Char(':') + QString::number(port);
    try {
        platform::writeTextLines(home.filePath(QStringLiteral("manage/SERVER.BUF")),
                                 {QStringLiteral("Demo broker&&") + address + QStringLiteral("&&") +
                                      QString::number(port),
                                  server});
        platform::writeTextLines(home.filePath(QStringLiteral("manage/settings.buf")), {QStringLiteral("2")});
        platform::writeTextLines(home.filePath(QStringLiteral("manage/dat.cmo")),
                                 {QStringLiteral("Marvane Demo Broker"), QStringLiteral("demo.marvane.invalid"),
                                  QStringLiteral("demo@marvane.invalid")});
    } catch (const platform::Fault &fault) {
        error = fault.message();
        return false;
    }
    // Without a program folder, only the generated files are written.
    if (programFolder.isEmpty())
        return true;
    const QDir program(programFolder);
    const QString layout = program.filePath(QStringLiteral("manage/InterfaceDefault.kst"));
    // A missing layout file is skipped. Only a failed copy of one that exists is an error.
    if (QFileInfo(layout).isFile() && !copyFile(layout, home.filePath(QStringLiteral("manage/InterfaceDefault.kst")))) {
        error = QStringLiteral("cannot copy %1").arg(layout);
        return false;
    }
    home.mkpath(QStringLiteral("sounds"));
    // If the program has no sounds folder, the iterator yields nothing. The first failed copy
    // stops the loop and leaves that path in error.
    QDirIterator sounds(program.filePath(QStringLiteral("sounds")), QDir::Files);
    while (sounds.hasNext()) {
        const QString from = sounds.next();
        if (!copyFile(from, home.filePath(QStringLiteral("sounds/") + QFileInfo(from).fileName()))) {
            error = QStringLiteral("cannot copy %1").arg(from);
            return false;
        }
    }
    return true;
}

void writeDemoAccounts(marvane::Terminal &terminal, const QList<DemoAccount> &accounts)
{
    // The old file is removed first so earlier saved accounts do not remain beside these. Each
    // account then goes through saveAccount in list order.
    marvane::CLoginOptions &options = terminal.frmMain().loginOptions();
    QFile::remove(terminal.state().SavedAccountsPath);
    for (const DemoAccount &a : accounts)
        options.saveAccount(a.user, a.password, a.account, a.autoLogin);
}

bool writeFirstDemoAccounts(marvane::Terminal &terminal, const QList<DemoAccount> &accounts)
{
    terminal.frmMain(); // its server list names the saved-accounts file
    // An existing file, even an empty one, keeps the operator's accounts and nothing is written.
    if (QFileInfo::exists(terminal.state().SavedAccountsPath))
        return false;
    writeDemoAccounts(terminal, accounts);
    return true;
}

} // namespace testsupport
