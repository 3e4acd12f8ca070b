// The journal of trapped faults: one line per fault and account, counting its repeats and moved
// to the top at each; a line the journal no longer shows is written anew.

#include "terminal/app/terminal.h"
#include "terminal/panes/frm_journal.h"
#include "tests/support/terminal/test_terminal.h"

#include <gtest/gtest.h>

namespace {

// A repeat moves the counted line to the top, where new lines go, with the time it last came.
TEST(FaultJournal, OneLinePerFaultAndAccountCountingItsRepeatsAtTheTop)
{
    testsupport::TestTerminal t;
    const marvane::ReportModel &journal = t->frmJournal().lvwJournal;
    const auto lines = [&] {
        QStringList shown;
        for (int row = journal.count(); row >= 1; --row)
            shown << journal.text(row, 1) + ": " + journal.text(row, 2);
        return shown;
    };
    const auto timeOf = [&](const QString &message) {
        for (int row = 1; row <= journal.count(); ++row)
            if (journal.text(row, 2) == message)
                return journal.text(row, 0);
        return QString("none");
    };
    for (const qint32 account : {101, 201, 101, 0, 101}) {
        t.clock().advance(60000);
        t->reportFault("Object variable not set", account);
    }
    t->reportFault("Subscript out of range", 101);
    EXPECT_EQ(lines(), (QStringList{"201: Object variable not set", "0: Object variable not set",
                                    "101: Object variable not set (3 times)", "101: Subscript out of range"}));
    // Written in the same second as the newest line, a minute after the line before it.
    EXPECT_EQ(timeOf("Object variable not set (3 times)"), timeOf("Subscript out of range"));
    EXPECT_NE(timeOf("Object variable not set (3 times)"), journal.text(journal.count() - 1, 0));

    t->Journal().ClearList();
    t->reportFault("Object variable not set", 101);
    t->reportFault("Object variable not set", 101);
    EXPECT_EQ(lines(), QStringList{"101: Object variable not set (2 times)"});
}

} // namespace
