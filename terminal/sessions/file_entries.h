#pragma once
// The first entries of a small text file (the server list, the broker file), read in turn the
// way the trading library's field reader reads them: an entry ends at a comma or at the end of
// a line, blanks before it are dropped, and double quotes protect commas.

#include <QString>
#include <QStringList>

namespace kestro {
class CFileProcess;
}

namespace marvane {

// Up to `count` entries from the start of the file; fewer when the file is missing, cannot be
// read or holds fewer. Never raises, unlike CFileProcess::GetEntry, and reads the file once.
QStringList leadingEntries(kestro::CFileProcess &files, const QString &fileName, int count);

} // namespace marvane
