#pragma once
// The journal of the faults caught at the terminal's traps (the event loop, the end of a refresh
// batch, a session's handlers): a fault is journalled once with its account, however often it
// comes back. A fault that repeats (in every batch, at every price) keeps its one line, which
// counts how often it came and stands at the top with the time it last came.

#include "terminal/shell/journal_lines.h"

#include <QHash>
#include <QPair>
#include <QString>

#include <functional>

namespace marvane {

class FaultJournal
{
public:
    // `journal` gives the journal when a fault is to be written: the pane is made on first use.
    explicit FaultJournal(std::function<JournalLines &()> journal);

    // A fault of that account (0: of none). `kind` names what makes two reports the same fault
    // when their texts differ (a refused price names its value, which may differ at every
    // tick); empty: the text itself. A repeat's line shows the latest text.
    void report(const QString &fault, qint32 account, const QString &kind = {});

    // The message of a fault's line once it came `count` times.
    static QString lineText(const QString &fault, int count);

private:
    struct Line
    {
        qint64 line = 0; // the journal's
        int count = 0;
    };

    std::function<JournalLines &()> m_journal;
    QHash<QPair<qint32, QString>, Line> m_lines;
};

} // namespace marvane
