// The journal of trapped faults: one line per fault and account, counting its repeats; a line the
// journal no longer shows is written anew.

#include "terminal/app/terminal.h"
#include "terminal/panes/frm_journal.h"
#include "tests/support/terminal/test_terminal.h"

#include <gtest/gtest.h>

namespace {

TEST(FaultJournal, OneLinePerFaultAndAccountCountingItsRepeats)
{
    testsupport::TestTerminal t;
    const marvane::ReportModel &journal = t->frmJournal().lvwJournal;
    const auto lines = [&] {
        QStringList shown;
        for (int row = journal.count(); row >= 1; --row)
            shown << journal.text(row, 1) + ": " + journal.text(row, 2);
        return shown;
    };
    for (const qint32 account : {101, 201, 101, 0, 101})
        t->reportFault("Object variable not set", account);
    t->reportFault("Subscript out of range", 101);
    EXPECT_EQ(lines(), (QStringList{"101: Object variable not set (3 times)", "201: Object variable not set",
                                    "0: Object variable not set", "101: Subscript out of range"}));

    t->Journal().ClearList();
    t->reportFault("Object variable not set", 101);
    t->reportFault("Object variable not set", 101);
    EXPECT_EQ(lines(), QStringList{"101: Object variable not set (2 times)"});
}

} // namespace
