/*
 * Locates the data folder and reads and writes Latin-1 text files, raising Fault(File) when input
 * or output fails. dataPath puts a relative name under dataFolder through resolvePath, which
 * matches existing components in any letter case. readTextLines passes a file's bytes to
 * splitTextLines. writeTextLines replaces a whole file through QSaveFile, while appendTextLine
 * adds one line in place; both end each line with CR LF through encodeLine.
 */
#include "platform/files.h"

#include "platform/fault.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

// Read and write for the owner only (0600), used when FileAccess::OwnerOnly is asked for.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QByteArray encodeLine(const QString &line)
{
    QByteArray bytes = line.toLatin1();
    bytes.append("\r\n");
    return bytes;
}

} // namespace

QString dataFolder()
{
    // An empty MARVANE_HOME counts as unset; a relative value is resolved against the current
    // directory.
    const QString home = qEnvironmentVariable("MARVANE_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    // Without a QCoreApplication the executable's folder cannot be queried, so the working
    // directory is used.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString resolvePath(const QString &base, const QString &relative)
{
    QString path = base;
    // Both separators are accepted, and empty components are dropped: "a//b", "/a/b" and "a\b" all
    // take two steps.
    const QStringList parts = QString(relative).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QDir dir(path);
        QString match = part;
        // An exact name wins. Otherwise the first listed entry that matches ignoring case is used,
        // and with no match the component is kept as given, so the path may name something not yet
        // on disk.
        if (!dir.exists(part)) {
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString &e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    match = e;
                    break;
                }
            }
        }
        path = dir.filePath(match);
    }
    return path;
}

QString dataPath(const QString &relative)
{
    return resolvePath(dataFolder(), relative);
}

QStringList splitTextLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        // "a\r\nb\rc\n" gives "a", "b", "c", because CR LF counts as one break; "\n\n" gives two
        // empty lines.
        if (c == '\r' || c == '\n') {
            lines.append(QString::fromLatin1(bytes.constData() + start, i - start));
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // Text after the last break becomes a final line. A trailing break adds nothing, and empty
    // input gives an empty list.
    if (start < n)
        lines.append(QString::fromLatin1(bytes.constData() + start, n - start));
    return lines;
}

QStringList readTextLines(const QString &path)
{
    QFile file(path);
    // A folder is refused before open, with its own message.
    if (QFileInfo(path).isDir())
        throw Fault(FaultKind::File, QStringLiteral("'%1' is a folder, not a file").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Fault(FaultKind::File, QStringLiteral("cannot read '%1': %2").arg(path, file.errorString()));
    return splitTextLines(file.readAll());
}

void writeTextLines(const QString &path, const QStringList &lines, FileAccess access)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Fault(FaultKind::File, QStringLiteral("cannot write '%1': %2").arg(path, file.errorString()));
    if (access == FileAccess::OwnerOnly)
        file.setPermissions(kOwnerOnly);
    bool written = true;
    for (const QString &line : lines) {
        if (file.write(encodeLine(line)) < 0) {
            written = false;
            break;
        }
    }
    // A short write (disk full, file size limit) surfaces only when the buffer is flushed, and
    // QSaveFile would commit the truncated file anyway: flush first and give up on failure.
    if (!written || !file.flush())
        file.cancelWriting();
    if (!file.commit())
        throw Fault(FaultKind::File, QStringLiteral("cannot write '%1': %2").arg(path, file.errorString()));
}

void appendTextLine(const QString &path, const QString &line, FileAccess access)
{
    QFile file(path);
    // Checked before open, because open creates the file. Permissions are set only on a newly
    // created file, leaving an existing file's mode alone.
    const bool existed = file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Fault(FaultKind::File, QStringLiteral("cannot append to '%1': %2").arg(path, file.errorString()));
    if (!existed && access == FileAccess::OwnerOnly)
        file.setPermissions(kOwnerOnly);
    // flush pushes the buffered bytes now, so a failed write raises a Fault here instead of being
    // lost when the file closes.
    if (file.write(encodeLine(line)) < 0 || !file.flush())
        throw Fault(FaultKind::File, QStringLiteral("cannot append to '%1': %2").arg(path, file.errorString()));
}

} // namespace platform
