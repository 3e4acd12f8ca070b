/*
 * Points the data-folder environment variable at a fresh temporary folder while the object lives,
 * and on destruction restores the earlier value or unsets it. write and read give tests byte
 * access to files under that folder.
 */
#include "tests/support/temp_data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

// The old value and whether the variable existed at all are captured before the body overwrites
// it. This lets the destructor tell an unset variable from an empty one.
TempDataFolder::TempDataFolder()
    : m_oldHome(qgetenv("MARVANE_HOME"))
    , m_hadHome(qEnvironmentVariableIsSet("MARVANE_HOME"))
{
    qputenv("MARVANE_HOME", m_dir.path().toLocal8Bit());
}

TempDataFolder::~TempDataFolder()
{
    if (m_hadHome)
        qputenv("MARVANE_HOME", m_oldHome);
    else
        qunsetenv("MARVANE_HOME");
}

void TempDataFolder::write(const QString &name, const QByteArray &bytes) const
{
    const QString path = filePath(name);
    // Parent folders are made first, so a name like "a/b.txt" works. A failed open writes nothing
    // and reports nothing.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray TempDataFolder::read(const QString &name) const
{
    QFile file(filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace testsupport
