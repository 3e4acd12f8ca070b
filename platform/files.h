#pragma once
// The data folder and its text files. Text files are Latin-1, written with CR LF and read
// with CR LF, LF or CR. A rewrite goes to a temporary file that replaces the old one, so a
// crash never leaves half a file.

#include <QString>
#include <QStringList>

namespace platform {

// MARVANE_HOME when set, otherwise the folder of the executable.
QString dataFolder();

// The path of `relative` (components separated by "/") under `base`: each component that
// exists in any letter case is taken with its spelling on disk, the rest as given.
QString resolvePath(const QString &base, const QString &relative);
// resolvePath(dataFolder(), relative).
QString dataPath(const QString &relative);

enum class FileAccess { Normal, OwnerOnly }; // OwnerOnly: 0600, for files holding credentials

// Reads all lines; a Fault (File) when the file cannot be read.
QStringList readTextLines(const QString &path);
// Splits text into lines at CR LF, LF or CR; a final line end adds no empty line.
QStringList splitTextLines(const QByteArray &bytes);
// Replaces the file with these lines (each followed by CR LF); a Fault (File) on failure,
// in which case the old file is untouched.
void writeTextLines(const QString &path, const QStringList &lines, FileAccess access = FileAccess::Normal);
// Appends one line with CR LF, creating the file when missing.
void appendTextLine(const QString &path, const QString &line, FileAccess access = FileAccess::Normal);

} // namespace platform
