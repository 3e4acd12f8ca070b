// The terminal against a broker that sends an answer nobody asked for during the load: the
// session logs in again and ends connected with its figures, not connected with none.

#include "tests/terminal_e2e/terminal_broker_fixture.h"

namespace {

using terminale2e::shares;
using terminale2e::TerminalBrokerFixture;
using terminale2e::totals;

TEST(HostileBrokerEndToEnd, AStrayAnswerDuringTheLoadEndsInALoadedSession)
{
    TerminalBrokerFixture f;
    f.broker.setHostile("alice", testsupport::HostileKind::StrayAnswer, 1);
    auto alice = f.login("alice", "ALICE1", 101);
    ASSERT_TRUE(f.waitFor([&] { return f.broker.connectionCount() == 1 && !f.broker.isOpen(0); }));
    f.settle();
    EXPECT_FALSE(f.loggedIn(alice));

    f.passReconnectDelay();
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice); }));
    EXPECT_EQ(f.broker.loginsOf("alice"), 2);
    EXPECT_EQ(f.status(alice), "Connected");
    EXPECT_EQ(f.t->state().TotalBalance, 10250.5);
    EXPECT_EQ(totals(f.t->state()), shares(f.clients()));
}

} // namespace
