#pragma once
// Where a file name given by a caller lands on disk.

#include <QString>

namespace platform {

// An absolute path stays as given. A relative name ("manage\\settings.buf" or
// "manage/settings.buf") lies in the data folder, found whatever its letter case (dataPath).
// A Windows drive-rooted name ("C:\\Trades.log") has no drive here: it goes to the data folder
// under the rest of its path. Empty text stays empty.
QString localFilePath(const QString &name);

} // namespace platform
