/*
 * Adds a file problem to the journal, skipping it while the journal still shows the same text or
 * the path.
 */
#include "terminal/sessions/file_problems.h"

#include "platform/fault.h"
#include "terminal/app/terminal.h"
#include "terminal/shell/journal_lines.h"

namespace marvane {

namespace {

QString sentence(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

void SayFileProblem(Terminal &terminal, const QString &text)
{
    if (!terminal.journalLines().Shows(text))
        terminal.journalLines().Add(text, 0, true);
}

void SayFileProblem(Terminal &terminal, const QString &path, const platform::Fault &fault)
{
    // An empty path cannot be matched, so the fault is always added.
    if (path.isEmpty() || !terminal.journalLines().Shows(path))
        terminal.journalLines().Add(sentence(fault.message()), 0, true);
}

} // namespace marvane
