#pragma once
// An append-only text log: each entry that is due becomes one time-stamped line
// "dd-mm-yy hh:mm:ss : entry". The file is opened for every entry and closed at once, so
// several logs, or other programs, may append to the same file in turn.

#include "general/generals.h"
#include "platform/clock.h"

#include <QString>

#include <memory>

namespace qdg {

class CLogFile
{
public:
    // The clock stamps the lines; the system clock when none.
    explicit CLogFile(std::shared_ptr<const platform::Clock> clock = {});

    // Writes the entry when the log is enabled and EntryLevel is at most LogLevel. The result says
    // the entry was due, not that it reached the file: a file that cannot be opened or written
    // (an empty name, a missing folder, no access) is passed over in silence.
    bool AddEntry(QString entry, qint16 EntryLevel);

    // The log file: a relative name lies in the data folder.
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    bool LogEnabled() const { return m_logEnabled; }
    void setLogEnabled(bool enabled) { m_logEnabled = enabled; }
    // The highest entry level that is written.
    qint16 LogLevel() const { return m_logLevel; }
    void setLogLevel(qint16 level) { m_logLevel = level; }

private:
    std::shared_ptr<const platform::Clock> m_clock;
    QString m_fileName;
    CGenerals m_dateFormatter;
    bool m_logEnabled = true;
    qint16 m_logLevel = 1;
};

} // namespace qdg
