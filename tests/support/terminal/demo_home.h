#pragma once
// The demo's data folder: what `marvane-demo-home <folder> <address:port> <accounts file>`
// writes, and what the end-to-end tests use to load the demo's own files.
//
//   manage/SERVER.BUF       the broker as its one entry and as the current server
//   manage/Acountinfo.buf   the accounts file's lines, written through the terminal's own
//                           CLoginOptions::saveAccount (passwords protected, file 0600)
//   manage/settings.buf     "2"
//   manage/dat.cmo          the demo broker's name, web address and e-mail address
//   sounds/, manage/InterfaceDefault.kst   copied from the program folder
//
// The server file is rewritten at every run (the broker's port changes); the accounts file is
// written only when the folder has none yet, so accounts the operator saved since are kept, and
// so is the operator's manage/Interface.kst.

#include <QString>
#include <QStringList>

#include <optional>

namespace marvane {
class Terminal;
}

namespace testsupport {

struct DemoAccount
{
    QString user;
    QString password;
    qint32 account = 0;
    bool autoLogin = false;
};

// The accounts of a demo accounts file: "user,password,account,True|False" a line, "#"
// comments and blank lines skipped. None, with the reason in `error`, when a line is not of
// that form or the file cannot be read.
std::optional<QList<DemoAccount>> readDemoAccounts(const QString &path, QString &error);

// Writes the server, broker and settings files of the data folder, and copies the shipped
// files from `programFolder` (skipped when empty). False, with the reason in `error`, when a
// file cannot be written.
bool writeDemoFolder(const QString &folder, const QString &address, quint16 port, const QString &programFolder,
                     QString &error);
// Replaces the saved-accounts file of the terminal's data folder with these accounts, through
// the terminal's server list.
void writeDemoAccounts(marvane::Terminal &terminal, const QList<DemoAccount> &accounts);
// The same, only when the data folder has no saved-accounts file yet: true when it wrote one.
bool writeFirstDemoAccounts(marvane::Terminal &terminal, const QList<DemoAccount> &accounts);

} // namespace testsupport
