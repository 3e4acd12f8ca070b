#include "terminal/sessions/server_file_edits.h"

#include "platform/fault.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/host_names.h"
#include "terminal/app/terminal.h"
#include "terminal/shell/accounts_list_columns.h"
#include "terminal/sessions/file_problems.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/saved_account_line.h"
#include "terminal/shell/whole_numbers.h"

#include <QFileInfo>

namespace marvane {

namespace {

using accountslist::AccountColumn;
constexpr int UserNameColumn = accountslist::UserColumn;

const QString ItemSeparator = QStringLiteral("&&");
constexpr int ItemsPerServer = 3;

// The item with blanks around it, when its core is exactly `from`, gets `to` as its core.
bool replaceItem(QString &item, const QString &from, const QString &to)
{
    const QString core = item.trimmed();
    if (core != from)
        return false;
    const qsizetype start = item.indexOf(core);
    item.replace(start, core.size(), to);
    return true;
}

// Line 1: description, address and port per server, joined by "&&".
bool replaceInServerList(QString &line, const QString &from, const QString &to)
{
    QStringList items = line.split(ItemSeparator);
    bool changed = false;
    for (qsizetype i = 1; i < items.size(); i += ItemsPerServer)
        changed |= replaceItem(items[i], from, to);
    if (changed)
        line = items.join(ItemSeparator);
    return changed;
}

// Line 2: the current server as address ":" port; without ":" the line is all address.
bool replaceInCurrentServer(QString &line, const QString &from, const QString &to)
{
    const qsizetype colon = line.indexOf(u':');
    QString address = colon < 0 ? line : line.left(colon);
    if (!replaceItem(address, from, to))
        return false;
    line = address + (colon < 0 ? QString() : line.mid(colon));
    return true;
}

} // namespace

bool ReplaceInServerFile(const QString &oldAddress, const QString &newAddress)
{
    if (!platform::isHostOrAddress(newAddress))
        return false;
    const QString path = platform::localFilePath(QStringLiteral("manage\\Server.buf"));
    if (!QFileInfo(path).isFile())
        return true;
    QStringList lines = platform::readTextLines(path);
    bool changed = false;
    if (lines.size() >= 1)
        changed |= replaceInServerList(lines[0], oldAddress, newAddress);
    if (lines.size() >= 2)
        changed |= replaceInCurrentServer(lines[1], oldAddress, newAddress);
    if (changed)
        platform::writeTextLines(path, lines);
    return true;
}

namespace {

// Which account an accounts-list row holds, as the saved-accounts file names it.
struct RowAccount
{
    QString userName;
    qint32 account = 0;
    // A line of the file that names this account (user name without regard to letter case or
    // blanks around it, as the start-up and the dialog tell one account from another).
    bool named(const std::optional<SavedAccount> &saved) const
    {
        return saved && saved->account == account &&
               saved->userName.trimmed().compare(userName.trimmed(), Qt::CaseInsensitive) == 0;
    }
};

std::optional<RowAccount> accountOfRow(Terminal &terminal, const QString &rowKey)
{
    const ReportModel &rows = terminal.frmMain().lvwClients;
    const int row = rows.position(rowKey);
    if (row == 0)
        return std::nullopt;
    return RowAccount{rows.text(row, UserNameColumn), leadingInt32(rows.text(row, AccountColumn))};
}

// The saved-accounts file's path when it exists; empty otherwise.
QString savedAccountsFile(Terminal &terminal)
{
    const QString path = platform::localFilePath(terminal.state().SavedAccountsPath);
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

} // namespace

void RemoveSavedAccountLine(Terminal &terminal, const QString &rowKey)
{
    const auto held = accountOfRow(terminal, rowKey);
    const QString path = held ? savedAccountsFile(terminal) : QString();
    if (path.isEmpty())
        return;
    try {
        const QStringList lines = platform::readTextLines(path);
        QStringList kept;
        kept.reserve(lines.size());
        // Which account a line names needs no password: none is decrypted.
        const SavedAccountReader reader(terminal.StringValues(), terminal.protector());
        for (const QString &line : lines) {
            if (!held->named(reader.readNamed(line)))
                kept << line;
        }
        if (kept.size() != lines.size())
            platform::writeTextLines(path, kept, platform::FileAccess::OwnerOnly);
    } catch (const platform::Fault &fault) {
        SayFileProblem(terminal, path, fault);
    }
}

std::optional<SavedAccount> SavedLineOfRow(Terminal &terminal, const QString &rowKey)
{
    const auto held = accountOfRow(terminal, rowKey);
    const QString path = held ? savedAccountsFile(terminal) : QString();
    if (path.isEmpty())
        return std::nullopt;
    try {
        const SavedAccountReader reader(terminal.StringValues(), terminal.protector());
        for (const QString &line : platform::readTextLines(path)) {
            // Only a line the start-up lists: one it skips is no row's.
            if (auto saved = reader.readListed(line); held->named(saved))
                return saved;
        }
    } catch (const platform::Fault &) {
        // Unreadable, it saves nothing: a change says so when it removes the row's line.
    }
    return std::nullopt;
}

} // namespace marvane
