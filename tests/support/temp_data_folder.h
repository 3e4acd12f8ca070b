#pragma once
// A temporary data folder: MARVANE_HOME points at a fresh folder for the object's lifetime.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempDataFolder
{
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder &) = delete;
    TempDataFolder &operator=(const TempDataFolder &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Writes the bytes as they are, creating folders on the way.
    void write(const QString &name, const QByteArray &bytes) const;
    // The file's bytes; empty when it cannot be read.
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    bool m_hadHome;
};

} // namespace testsupport
