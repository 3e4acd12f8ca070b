#include "terminal/sessions/file_problems.h"

#include "platform/fault.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_journal.h"

namespace marvane {

namespace {

constexpr int MessageColumn = 2;

// Failures are few, so walking the journal costs nothing.
bool journalShows(Terminal &terminal, const QString &part)
{
    const ReportModel &rows = terminal.frmJournal().lvwJournal;
    for (int row = 1; row <= rows.count(); ++row) {
        if (rows.text(row, MessageColumn).contains(part))
            return true;
    }
    return false;
}

QString sentence(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

void SayFileProblem(Terminal &terminal, const QString &text)
{
    if (!journalShows(terminal, text))
        terminal.frmJournal().Add(text, 0, true);
}

void SayFileProblem(Terminal &terminal, const QString &path, const platform::Fault &fault)
{
    if (path.isEmpty() || !journalShows(terminal, path))
        terminal.frmJournal().Add(sentence(fault.message()), 0, true);
}

} // namespace marvane
