#pragma once
// The terminal's list of trading servers and the server that new sessions log in to (the
// current server), kept in manage/SERVER.BUF (its format: server_file.h), and the
// saved-accounts file manage/Acountinfo.buf to which the login dialog appends accounts (its
// line format: saved_account_line.h). A missing or malformed server file never fails; the login
// dialog's "Wrong server." message tells the operator once a login is tried.

#include "terminal/sessions/server_file.h"

#include <QList>
#include <QString>

namespace kestro {
class CFileProcess;
class CStringValues;
}

namespace marvane {

class Terminal;

class CLoginOptions
{
public:
    // Reads the server file at once and sets `SavedAccountsPath`, the start-up module's field
    // that the readers and the deleter of saved accounts share. The terminal gives the
    // credential protector and the modal messenger; the file and string objects are the
    // start-up module's shared ones. All of them outlive this object.
    CLoginOptions(Terminal &terminal, kestro::CFileProcess &FileProcess, const kestro::CStringValues &StringValues,
                  QString &SavedAccountsPath);

    QString ServerFileName() const { return m_serverFileName; }
    void setServerFileName(const QString &name) { m_serverFileName = name; }

    // Entries by index from 1 to Servers; another index raises a Subscript fault.
    QString ServerIP(qint16 index) const;
    QString ServerDesc(qint16 index) const;
    qint32 ServerPort(qint16 index) const;
    QString Server(qint16 index) const; // address ":" port

    QString CurrentServer() const;
    // The first entry equal to the current server (address and port, exact), or -1.
    qint16 CurrentServerIndex() const;
    // That entry's description, else CurrentServer.
    QString CurrentServerDesc() const;
    QString CurrentServerIP() const { return m_currentIP; }
    void setCurrentServerIP(const QString &address) { m_currentIP = address; }
    qint32 CurrentServerPort() const { return m_currentPort; }
    void setCurrentServerPort(qint32 port) { m_currentPort = port; }

    qint32 ParentDemoAccounts() const { return m_parentDemoAccounts; }
    void setParentDemoAccounts(qint32 value) { m_parentDemoAccounts = value; }
    QString LoginUnderwlIDs() const { return m_loginUnderwlIDs; }
    void setLoginUnderwlIDs(const QString &value) { m_loginUnderwlIDs = value; }

    // Line 1 of the file, built from the entries; empty without entries.
    QString AllServers() const;
    // Every entry equal to the current server, and the current server itself, take the new
    // address and port. The file is not written.
    void RoutServer(const QString &newAddress, qint32 newPort);
    void InitializeFromFile();
    // Writes the file anew; a file that cannot be opened is left as it is, silently.
    void Save();
    // The entry count; a list longer than a 16-bit count reports the largest one.
    qint16 Servers() const;

    // Makes the login dialog's server the current server and saves the file. `listPosition` is
    // the server box's selected position (from 0), or -1 when the operator typed `serverText`
    // ("address:port"; the address is kept as typed). A text that is no server, a position
    // outside the list or a failed write shows the modal "Wrong server." box and returns false;
    // the current server and the file then stay as they were.
    bool SetData(const QString &serverText, int listPosition);

    // Appends one line to the saved-accounts file, creating it owner-only when missing. Never
    // replaces a line of the same account: keeping one line per account is the caller's business.
    void saveAccount(const QString &userName, const QString &password, qint32 accountNumber, bool autoLogin);

private:
    const ServerEntry &entry(qint16 index) const;
    qint16 FindServerIndex(const QString &server) const;
    // Empty text once written; the reason when the file could not be opened.
    QString writeServerFile();

    Terminal &m_terminal;
    kestro::CFileProcess &m_files;
    const kestro::CStringValues &m_strings;
    QString &m_savedAccountsPath;

    QString m_serverFileName;
    QList<ServerEntry> m_entries;
    QString m_currentIP;
    qint32 m_currentPort = 0;
    qint32 m_parentDemoAccounts = 0;
    QString m_loginUnderwlIDs;
};

} // namespace marvane
