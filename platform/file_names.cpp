/*
 * Maps a caller's file name to a disk path under the data folder unless it is absolute.
 */
#include "platform/file_names.h"

#include "platform/files.h"

#include <QDir>

namespace platform {

QString localFilePath(const QString &name)
{
    if (name.isEmpty())
        return {};
    // Tested before the absolute-path check: "C:\Trades.log" becomes dataPath("\Trades.log"),
    // whose empty leading component is dropped.
    const bool driveRooted = name.size() >= 2 && name[1] == u':' && name[0].isLetter();
    if (driveRooted)
        return dataPath(name.mid(2));
    if (QDir::isAbsolutePath(name))
        return name;
    return dataPath(name);
}

} // namespace platform
