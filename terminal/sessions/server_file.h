#pragma once
// The server file manage/SERVER.BUF, one item a line, read as the first three comma-delimited
// entries and line 4:
//   1  every server's description, address and port, all joined by "&&"
//   2  the current server as address ":" port
//   3  ParentDemoAccounts
//   4  LoginUnderwlIDs, taken whole
// Reading never fails: a missing file, a missing item or a text that is no number reads as
// empty or 0, and a last server short of items reads what it has. What makes the file unusable
// is kept beside what was read, for the terminal to say.

#include <QList>
#include <QString>

namespace kestro {
class CFileProcess;
}

namespace marvane {

struct ServerEntry
{
    QString description;
    QString address; // blanks around it trimmed
    qint32 port = 0;
};

struct ServerFile
{
    QList<ServerEntry> entries;
    QString currentAddress;
    qint32 currentPort = 0;
    qint32 parentDemoAccounts = 0;
    QString loginUnderwlIDs;
    // Empty when the file is usable or not there; else why not: unreadable, a server list
    // whose items are not in threes, or a current server that is not address ":" port.
    QString problem;
};

ServerFile readServerFile(kestro::CFileProcess &files, const QString &fileName);
// Line 1 built from the entries; empty without entries.
QString serverListLine(const QList<ServerEntry> &entries);

} // namespace marvane
