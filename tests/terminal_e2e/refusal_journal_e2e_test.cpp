// A price refused again and again, over the simulated broker: however often it comes and whatever
// value it carries, each account has one journal line for the symbol and the reason, which counts
// the refusals and shows the latest value at the top of the journal.

#include "terminal/panes/frm_journal.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

namespace {

using namespace marvane;
using terminale2e::TerminalBrokerFixture;

TEST(RefusalJournalEndToEnd, SixtyDistinctRefusedValuesOfOneSymbolCountOnOneLinePerAccount)
{
    TerminalBrokerFixture f;
    auto alice = f.login("alice", "ALICE1", 101);
    auto bob = f.login("bob", "BOB2", 201);
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice) && f.loggedIn(bob); }));
    const ReportModel &journal = f.t->frmJournal().lvwJournal;
    const auto refusals = [&journal] {
        QStringList lines;
        for (int row = 1; row <= journal.count(); ++row) {
            if (journal.text(row, 2).contains("Price refused"))
                lines << journal.text(row, 1) + ": " + journal.text(row, 2);
        }
        return lines;
    };

    // Each tick's EURUSD bid is beyond the number range, each a different one.
    constexpr int Ticks = 60;
    for (int tick = 1; tick <= Ticks; ++tick) {
        const QString bid = QStringLiteral("1e%1").arg(400 + tick);
        for (const QString user : {"alice", "bob"})
            ASSERT_EQ(f.broker.push(user, kestro::MARKET_DATA_TOKEN, {"15/12/2026 10:00:01,2," + bid + ",1.1003"}), 1);
        ASSERT_TRUE(f.waitFor([&] { return refusals().join('|').count(QStringLiteral("1e%1").arg(400 + tick)) == 2; }))
            << tick;
    }
    // The two sessions' pushes may arrive in either order.
    QStringList lines = refusals();
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"101: Price refused: EURUSD 1e460 (not a finite number) (60 times)",
                                  "201: Price refused: EURUSD 1e460 (not a finite number) (60 times)"}));
    // The newest refusal stands on top.
    EXPECT_TRUE(journal.text(1, 2).contains("Price refused"));
}

} // namespace
