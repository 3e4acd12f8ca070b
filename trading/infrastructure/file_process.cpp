#include "trading/infrastructure/file_process.h"

#include "platform/fault.h"
#include "platform/file_names.h"

#include <QFile>

namespace kestro {

ReadFileResultEnum CFileProcess::GetLine(QString FileName, qint32 LineNumber, QString &LineVal)
{
    try {
        LineVal = qdg::CFileProcess::GetLine(std::move(FileName), LineNumber);
        return ReadSuccess;
    } catch (const platform::Fault &) {
        return ReadFail;
    }
}

void CFileProcess::RemoveFile(const QString &FileName)
{
    const QString path = platform::localFilePath(FileName);
    if (path.isEmpty())
        return;
    // Removing a name needs no write permission on the file itself: read-only files go too.
    QFile::remove(path);
}

} // namespace kestro
