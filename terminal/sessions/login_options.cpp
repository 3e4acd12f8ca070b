/*
 * Keeps the server list and the current server in memory, loaded from the server file by the
 * constructor and written back whole by writeServerFile. It also appends saved accounts to a
 * second file. The index getters go through entry, which checks the range 1 to Servers. Server,
 * CurrentServer and FindServerIndex compare servers as "address:port" text. SetData changes the
 * current server only when the file write succeeds, and otherwise restores the previous one; file
 * problems are reported through SayFileProblem rather than thrown to the caller.
 */
#include "terminal/sessions/login_options.h"

#include "terminal/app/terminal.h"
#include "terminal/sessions/file_problems.h"
#include "terminal/sessions/saved_account_line.h"
#include "terminal/shell/whole_numbers.h"

#include "platform/fault.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "trading/infrastructure/file_process.h"

#include <QDir>
#include <QFileInfo>

#include <limits>
#include <optional>

namespace marvane {

namespace {

struct ServerAddress
{
    QString address;
    qint32 port = 0;
};

// A server the operator typed: the address as typed, then ":" and a 32-bit port. A comma is
// refused: the file's line 2 is read up to its first comma, so it would cut the address there
// and push the rest into line 3.
std::optional<ServerAddress> typedServer(const QString &text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0 || text.contains(u','))
        return std::nullopt;
    const std::optional<qint32> port = strictInt32(QStringView(text).mid(colon + 1));
    if (!port)
        return std::nullopt;
    return ServerAddress{text.left(colon), *port};
}

QString wrongServerText()
{
    return QStringList{QStringLiteral("Wrong server."), QStringLiteral("Server must be of the (IP:PORT) format"),
                       QStringLiteral("i.e"), QStringLiteral("192.168.0.10:5000")}
        .join(u'\n');
}

} // namespace

CLoginOptions::CLoginOptions(Terminal &terminal, kestro::CFileProcess &FileProcess,
                             const kestro::CStringValues &StringValues, QString &SavedAccountsPath)
    : m_terminal(terminal), m_files(FileProcess), m_strings(StringValues), m_savedAccountsPath(SavedAccountsPath)
{
    // Both paths are set before InitializeFromFile reads; the saved-accounts path is written into
    // the caller's shared field.
    m_serverFileName = platform::localFilePath(QStringLiteral("manage\\SERVER.BUF"));
    m_savedAccountsPath = platform::localFilePath(QStringLiteral("manage\\Acountinfo.buf"));
    InitializeFromFile();
}

const ServerEntry &CLoginOptions::entry(qint16 index) const
{
    // Indices are 1-based, matching the list position + 1 that SetData passes; 0 or one past the
    // count raises the Subscript fault instead of reading out of range.
    if (index < 1 || index > m_entries.size())
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("there is no server %1 of %2").arg(index).arg(m_entries.size()));
    return m_entries[index - 1];
}

QString CLoginOptions::ServerIP(qint16 index) const
{
    return entry(index).address;
}

QString CLoginOptions::ServerDesc(qint16 index) const
{
    return entry(index).description;
}

qint32 CLoginOptions::ServerPort(qint16 index) const
{
    return entry(index).port;
}

QString CLoginOptions::Server(qint16 index) const
{
    return ServerIP(index) + u':' + platform::numberText(ServerPort(index));
}

QString CLoginOptions::CurrentServer() const
{
    return m_currentIP + u':' + platform::numberText(m_currentPort);
}

qint16 CLoginOptions::FindServerIndex(const QString &server) const
{
    // Returns the first match, so duplicate entries resolve to the lower index.
    for (qint16 i = 1; i <= Servers(); ++i) {
        if (Server(i) == server)
            return i;
    }
    return -1;
}

qint16 CLoginOptions::CurrentServerIndex() const
{
    return FindServerIndex(CurrentServer());
}

QString CLoginOptions::CurrentServerDesc() const
{
    const qint16 index = CurrentServerIndex();
    // A current server that is not listed shows as its own "address:port" text.
    return index == -1 ? CurrentServer() : ServerDesc(index);
}

qint16 CLoginOptions::Servers() const
{
    // For example, 40000 entries report 32767.
    return qint16(std::min<qsizetype>(m_entries.size(), std::numeric_limits<qint16>::max()));
}

QString CLoginOptions::AllServers() const
{
    return serverListLine(m_entries);
}

void CLoginOptions::RoutServer(const QString &newAddress, qint32 newPort)
{
    // Every matching entry changes, not only the first, so duplicates stay in step with the
    // current server.
    for (ServerEntry &e : m_entries) {
        if (e.address == m_currentIP && e.port == m_currentPort) {
            e.address = newAddress;
            e.port = newPort;
        }
    }
    m_currentIP = newAddress;
    m_currentPort = newPort;
}

void CLoginOptions::InitializeFromFile()
{
    // The fields take whatever the result holds even when a problem is set; the problem is only
    // reported.
    ServerFile file = readServerFile(m_files, m_serverFileName);
    m_entries = std::move(file.entries);
    m_currentIP = file.currentAddress;
    m_currentPort = file.currentPort;
    m_parentDemoAccounts = file.parentDemoAccounts;
    m_loginUnderwlIDs = file.loginUnderwlIDs;
    if (!file.problem.isEmpty())
        SayFileProblem(m_terminal, QStringLiteral("The server list %1 is not usable: %2")
                                       .arg(QDir::toNativeSeparators(m_serverFileName), file.problem));
}

QString CLoginOptions::writeServerFile()
{
    // Four lines are written in this order: all servers, the current server, the parent demo
    // accounts number, then the login IDs text.
    QString problem = m_files.OpenFile(m_serverFileName, kestro::OUTPUT_TYPE);
    if (problem.isEmpty()) {
        m_files.AddEntry(AllServers());
        m_files.AddEntry(CurrentServer());
        m_files.AddEntry(platform::numberText(m_parentDemoAccounts));
        m_files.AddEntry(m_loginUnderwlIDs);
        try {
            m_files.CloseFile(); // the file is replaced here, whole or not at all
        } catch (const platform::Fault &fault) {
            // A failed close becomes the returned problem, just like a failed open.
            problem = fault.message();
        }
    }
    if (!problem.isEmpty())
        SayFileProblem(m_terminal, QStringLiteral("The server list %1 could not be written: %2")
                                       .arg(QDir::toNativeSeparators(m_serverFileName), problem));
    return problem;
}

void CLoginOptions::Save()
{
    // The problem text is dropped here because writeServerFile has already reported it.
    writeServerFile();
}

bool CLoginOptions::SetData(const QString &serverText, int listPosition)
{
    std::optional<ServerAddress> chosen;
    // A negative position means typed text; positions 0 to Servers-1 pick the entry at position+1;
    // a larger position leaves chosen empty and ends in the wrong-server message.
    if (listPosition < 0)
        chosen = typedServer(serverText);
    else if (listPosition < Servers())
        chosen = ServerAddress{ServerIP(qint16(listPosition + 1)), ServerPort(qint16(listPosition + 1))};

    if (chosen) {
        // The previous server is kept so that a failed write can put it back, leaving memory and
        // file in agreement.
        const ServerAddress previous{m_currentIP, m_currentPort};
        m_currentIP = chosen->address;
        m_currentPort = chosen->port;
        // A file that cannot be written is said in the journal and then reported like a wrong
        // text; the old file is whole.
        if (writeServerFile().isEmpty())
            return true;
        m_currentIP = previous.address;
        m_currentPort = previous.port;
    }
    m_terminal.services().messenger->inform(wrongServerText(), QStringLiteral("Alert"));
    return false;
}

void CLoginOptions::saveAccount(const QString &userName, const QString &password, qint32 accountNumber,
                                bool autoLogin)
{
    // localFilePath is applied to the stored path again at each call.
    const QString path = platform::localFilePath(m_savedAccountsPath);
    QString problem;
    try {
        // savedAccountLine may raise a Fault; it lands in the same problem text as a failed
        // append.
        const QString line = savedAccountLine({userName, password, accountNumber, autoLogin}, m_strings,
                                              m_terminal.protector());
        // Created owner-only before the first line goes in; appends keep the permissions.
        if (!QFileInfo::exists(path) && QFileInfo(path).dir().exists())
            platform::writeTextLines(path, {}, platform::FileAccess::OwnerOnly);
        // PutEntry's returned text is the problem, empty on success.
        problem = m_files.PutEntry(line, path, kestro::APPEND_TYPE);
    } catch (const platform::Fault &fault) {
        problem = fault.message();
    }
    // The account stays in the list for this run; the operator learns it was not saved.
    if (!problem.isEmpty())
        SayFileProblem(m_terminal, QStringLiteral("The account could not be saved to %1: %2")
                                       .arg(QDir::toNativeSeparators(path), problem));
}

} // namespace marvane
