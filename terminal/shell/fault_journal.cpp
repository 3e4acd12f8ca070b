#include "terminal/shell/fault_journal.h"

#include <utility>

namespace marvane {

FaultJournal::FaultJournal(std::function<JournalLines &()> journal) : m_journal(std::move(journal)) {}

void FaultJournal::report(const QString &fault, qint32 account, const QString &kind)
{
    JournalLines &journal = m_journal();
    Line &seen = m_lines[{account, kind.isEmpty() ? fault : kind}];
    // A repeat moves the line to the top with its time, as a new line would stand; a line the
    // journal no longer shows (its list was emptied) is written anew.
    if (seen.count > 0) {
        if (const std::optional<qint64> renewed = journal.Renew(seen.line, lineText(fault, seen.count + 1))) {
            seen.line = *renewed;
            ++seen.count;
            return;
        }
    }
    seen.line = journal.Add(fault, account, true);
    seen.count = 1;
}

QString FaultJournal::lineText(const QString &fault, int count)
{
    if (count <= 1)
        return fault;
    return fault + QStringLiteral(" (") + QString::number(count) + QStringLiteral(" times)");
}

} // namespace marvane
