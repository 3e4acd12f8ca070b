/*
 * Reads up to count entries from the start of a file, then closes it.
 */
#include "terminal/sessions/file_entries.h"

#include "trading/infrastructure/file_process.h"

namespace marvane {

QStringList leadingEntries(kestro::CFileProcess &files, const QString &fileName, int count)
{
    QStringList entries;
    // A non-empty text from OpenFile means the file did not open: nothing is read or closed.
    if (!files.OpenFile(fileName, kestro::INPUT_TYPE).isEmpty())
        return entries;
    QString entry;
    while (entries.size() < count && files.CurrentEntry(entry) == kestro::ReadSuccess)
        entries.append(entry);
    files.CloseFile();
    return entries;
}

} // namespace marvane
