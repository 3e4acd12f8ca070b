// The server file rewritten after a re-route, whatever it held: the edit never crashes, keeps
// the number of lines and of "&&" items, changes only line 1's address items and line 2's
// address, and leaves every line after the second as it was.
#include "terminal/sessions/server_file_edits.h"

#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString OldAddress = QStringLiteral("10.0.0.1");
const QString NewAddress = QStringLiteral("10.9.9.9");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    static const bool home = qputenv("MARVANE_HOME", QFile::encodeName(folder.path())) &&
                             QDir(folder.path()).mkpath(QStringLiteral("manage"));
    if (!home)
        std::abort();
    const QString path = folder.filePath(QStringLiteral("manage/SERVER.BUF"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
    }
    const QStringList before = platform::splitTextLines(bytes);

    if (!marvane::ReplaceInServerFile(OldAddress, NewAddress))
        std::abort();
    const QStringList after = platform::readTextLines(path);

    if (after.size() != before.size())
        std::abort();
    if (!after.isEmpty() && after[0].count(QStringLiteral("&&")) != before[0].count(QStringLiteral("&&")))
        std::abort();
    for (qsizetype i = 0; i < after.size(); ++i) {
        // Lines 1 and 2 differ only where the old address stood.
        QString expected = before[i];
        QString got = after[i];
        if (i < 2) {
            got.replace(NewAddress, OldAddress);
            expected.replace(NewAddress, OldAddress);
        }
        if (got != expected)
            std::abort();
    }
    return 0;
}
