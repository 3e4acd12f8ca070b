#include "terminal/sessions/server_file.h"

#include "terminal/sessions/file_entries.h"
#include "terminal/shell/whole_numbers.h"

#include "platform/fault.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "trading/infrastructure/file_process.h"

#include <QFileInfo>
#include <QStringList>

namespace marvane {

namespace {

const QString ItemSeparator = QStringLiteral("&&");

} // namespace

namespace {

// Why the file cannot be read; empty when it can or is not there (a data folder without a
// server list is a fresh one: the login dialog asks for a server).
QString readProblem(const QString &fileName)
{
    const QString path = platform::localFilePath(fileName);
    if (!QFileInfo::exists(path))
        return {};
    try {
        // The whole file is read only to see whether it faults; the lines are thrown away.
        platform::readTextLines(path);
    } catch (const platform::Fault &fault) {
        return fault.message();
    }
    return {};
}

} // namespace

ServerFile readServerFile(kestro::CFileProcess &files, const QString &fileName)
{
    const QStringList lines = leadingEntries(files, fileName, 3);
    ServerFile file;
    file.problem = readProblem(fileName);
    // A missing file records no problem, so a fresh data folder is not reported as unusable.
    const bool present = QFileInfo::exists(platform::localFilePath(fileName));

    const QString list = lines.value(0);
    // An empty line would split into one empty item and so one empty server; it gives no entries
    // instead.
    const QStringList items = list.isEmpty() ? QStringList() : list.split(ItemSeparator);
    // Rounds up: seven items give three entries, the last with only a description.
    file.entries.reserve((items.size() + 2) / 3);
    for (qsizetype i = 0; i < items.size(); i += 3)
        file.entries.append({items[i], items.value(i + 1).trimmed(), leadingInt32(items.value(i + 2))});
    if (present && file.problem.isEmpty() && items.size() % 3 != 0)
        file.problem = QStringLiteral("its server list on line 1 is not in threes of name, address and port");

    // A line 2 without ":" is all address.
    const QString current = lines.value(1);
    const qsizetype colon = current.indexOf(u':');
    file.currentAddress = (colon < 0 ? current : current.left(colon)).trimmed();
    // "host:80" gives port 80; "host:" or "host:8x" gives none, which leaves port 0 and records a
    // problem.
    const std::optional<qint32> port = colon < 0 ? std::nullopt : strictInt32(QStringView(current).mid(colon + 1));
    file.currentPort = port.value_or(0);
    if (present && file.problem.isEmpty() && (file.currentAddress.isEmpty() || !port))
        file.problem = QStringLiteral("its current server on line 2 is not of the form address:port");

    file.parentDemoAccounts = strictInt32(lines.value(2)).value_or(0);
    files.GetLine(fileName, 4, file.loginUnderwlIDs);
    return file;
}

QString serverListLine(const QList<ServerEntry> &entries)
{
    QStringList items;
    items.reserve(entries.size() * 3);
    for (const ServerEntry &e : entries)
        items << e.description << e.address << platform::numberText(e.port);
    return items.join(ItemSeparator);
}

} // namespace marvane
