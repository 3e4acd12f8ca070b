/*
 * AddEntry checks the enabled flag and level, stamps the line with the clock's now, and appends it
 * to the resolved path.
 */
#include "general/log_file.h"

#include "platform/fault.h"
#include "platform/file_names.h"
#include "platform/files.h"

namespace qdg {

// m_clock is declared before m_dateFormatter, so it is already set here and both use the same
// clock.
CLogFile::CLogFile(std::shared_ptr<const platform::Clock> clock)
    : m_clock(clock ? std::move(clock) : std::make_shared<platform::SystemClock>())
    , m_dateFormatter(m_clock)
{
}

bool CLogFile::AddEntry(QString entry, qint16 EntryLevel)
{
    // With the default level 1, entries of levels 0 and 1 are written and level 2 is not.
    if (!m_logEnabled || m_logLevel < EntryLevel)
        return false;
    const QString line = m_dateFormatter.MonthDayYearTime(m_clock->now()) + QStringLiteral(" : ") + entry;
    const QString path = platform::localFilePath(m_fileName);
    if (!path.isEmpty()) {
        try {
            platform::appendTextLine(path, line);
        } catch (const platform::Fault &) {
            // A log that cannot be written must not stop the program that logs.
        }
    }
    return true;
}

} // namespace qdg
