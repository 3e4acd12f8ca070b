// One account session logging in through the session collection over the real client API
// against the simulated broker: the login completion, a refused login, an account that the
// login does not hold, and a connection the broker closes.

#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/account_list_file.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"

namespace {

using namespace marvane;
using terminale2e::shares;
using terminale2e::TerminalBrokerFixture;
using terminale2e::totals;

TEST(SessionLoginEndToEnd, TheAccountLogsInWithItsFiguresAndTheConnectedLine)
{
    TerminalBrokerFixture f;
    auto alice = f.login("alice", "ALICE1", 101);
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice) && !f.lines("saveconnected.buf").isEmpty(); }));

    EXPECT_EQ(f.cell(alice, 1), "ALICE");
    EXPECT_EQ(f.notes(alice), "");
    EXPECT_EQ(f.lines("saveconnected.buf"), QStringList{"ALICE,101"});
    // The totals are this one account's figures: deposit and net profit.
    EXPECT_EQ(f.t->state().TotalBalance, 10250.5);
    EXPECT_EQ(alice->preBalance, 10250.5);
    EXPECT_EQ(alice->preMarginReq, -400);
    EXPECT_EQ(totals(f.t->state()), shares(f.clients()));
    EXPECT_EQ(f.t->state().LotDecimals, "1");
    f.t->refresh().runBatch(); // the totals line is written at the batch's end
    EXPECT_NE(f.t->frmTrade().lbmSummaries.text(), "");
}

// "id:account" of every row of a pane, in row order.
QStringList ownersOf(const ReportModel &rows, int accountColumn)
{
    QStringList owners;
    for (int row = 1; row <= rows.count(); ++row)
        owners << rows.text(row, 0) + QLatin1Char(':') + rows.text(row, accountColumn);
    return owners;
}

// The login first loads its default account (101), whose positions and orders are answered after
// the session has selected its own account (102): each pane shows the session's account's rows
// only, each under its own account.
TEST(SessionLoginEndToEnd, TheSecondAccountOfALoginShowsOnlyItsOwnRows)
{
    testsupport::BrokerData data = terminale2e::brokerData();
    const auto order = [](qint32 id, qint32 account) {
        return testsupport::BrokerOrder{.id = id, .account = account, .symbol = 2, .lots = 1, .price = 1.05};
    };
    data.orders << order(7001, 101) << order(7002, 102);
    data.positions << testsupport::BrokerPosition{
        .ticket = 5002, .account = 102, .symbol = 3, .side = 1, .lots = 1, .price = 2000};
    TerminalBrokerFixture f(data);
    auto second = f.login("alice", "ALICE1", 102);
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(second) && f.t->frmPending().lvwPending.count() > 0; }));
    f.settle();

    EXPECT_EQ(ownersOf(f.t->frmPending().lvwPending, frmPending::AccountColumn), QStringList{"7002:102"});
    EXPECT_EQ(ownersOf(f.t->frmTrade().lvwOpenPos, frmTrade::AccountColumn), QStringList{"5002:102"});
}

TEST(SessionLoginEndToEnd, AWrongPasswordIsNoted)
{
    TerminalBrokerFixture f;
    auto alice = f.login("alice", "alice1", 101);
    ASSERT_TRUE(f.waitFor([&] { return f.notes(alice) == "Invalid username or password"; }));
    f.settle();
    EXPECT_EQ(f.status(alice), "Disconnected");
    EXPECT_TRUE(f.lines("saveconnected.buf").isEmpty());
}

TEST(SessionLoginEndToEnd, AnAccountTheLoginDoesNotHoldIsLoggedOut)
{
    TerminalBrokerFixture f;
    auto alice = f.login("alice", "ALICE1", 201);
    ASSERT_TRUE(f.waitFor([&] { return f.notes(alice) == "Invalid account ID"; }));
    f.settle();
    EXPECT_EQ(f.status(alice), "Disconnected");
    EXPECT_FALSE(alice->ClientAPIF().LogedOn());
    EXPECT_TRUE(f.lines("saveconnected.buf").isEmpty());
    EXPECT_EQ(totals(f.t->state()), std::vector<double>(7, 0.0));
}

TEST(SessionLoginEndToEnd, AClosedConnectionLogsInAgainAndTheTotalsFollow)
{
    TerminalBrokerFixture f;
    auto alice = f.login("alice", "ALICE1", 101);
    auto bob = f.login("bob", "BOB2", 201);
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice) && f.loggedIn(bob); }));
    EXPECT_EQ(totals(f.t->state()), shares(f.clients()));
    EXPECT_EQ(f.t->state().TotalBalance, 15250.5);

    // What the row and the totals read right after the session has handled each report.
    QStringList seen;
    QList<double> balances;
    bool totalsFollow = true;
    platform::Event<bool &>::ScopedConnection watch(terminale2e::apiObjectOf(*alice).ConnectionState.connect([&](bool) {
        seen << f.status(alice);
        balances << f.t->state().TotalBalance;
        totalsFollow = totalsFollow && totals(f.t->state()) == shares(f.clients());
    }));
    ASSERT_EQ(f.broker.close("alice"), 1);
    ASSERT_TRUE(f.waitFor([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen.first(), "Disconnected");
    EXPECT_EQ(balances.first(), 5000); // bob's share alone

    f.passReconnectDelay();
    ASSERT_TRUE(f.waitFor([&] { return seen.size() >= 2 && f.loggedIn(alice); }));
    EXPECT_EQ(seen, (QStringList{"Disconnected", "Connected"}));
    EXPECT_TRUE(totalsFollow);
    EXPECT_EQ(totals(f.t->state()), shares(f.clients()));
    EXPECT_EQ(f.t->state().TotalBalance, 15250.5);
    EXPECT_EQ(f.status(bob), "Connected");
}

} // namespace
