// Faults in what handles a session's events, over the simulated broker: a fault in the load's
// completion drops its session, saying why once with its account, and the next login completes
// it; a fault on the chain that reports a lost connection stays with that connection, and the
// other sessions go on.

#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_trade.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

#include <stdexcept>

namespace {

using namespace marvane;
using terminale2e::TerminalBrokerFixture;

struct TwoLogins : TerminalBrokerFixture
{
    void logIn()
    {
        alice = login("alice", "ALICE1", 101);
        bob = login("bob", "BOB2", 201);
    }
    // "account: message" of the journal's lines that hold `part`, oldest first.
    QStringList journalLines(const QString &part)
    {
        const ReportModel &journal = t->frmJournal().lvwJournal;
        QStringList lines;
        for (int row = journal.count(); row >= 1; --row) {
            if (journal.text(row, 2).contains(part))
                lines << journal.text(row, 1) + ": " + journal.text(row, 2);
        }
        return lines;
    }
    // The account can be traded: New Position and New Entry Order both list it.
    bool inOrderPanes(const CClientAPIManagers::Session &session)
    {
        return t->frmorder().lvwConClients.position(rowkeys::marketOrderAccount(session->m_lAccount)) != 0 &&
               t->frmlimitorder().lvwConClients.position(rowkeys::entryOrderAccount(session->m_lAccount)) != 0;
    }
    QString tradePrice(qint32 ticket)
    {
        const ReportModel &trade = t->frmTrade().lvwOpenPos;
        const int row = trade.position(QStringLiteral("T%1").arg(ticket));
        return row == 0 ? QString() : trade.text(row, frmTrade::CurrentPriceColumn);
    }

    CClientAPIManagers::Session alice, bob;
};

TEST(HandlerFaultsEndToEnd, AFaultInTheLoadsCompletionIsJournalledOnceWithItsAccountAndItsSessionLogsInAgain)
{
    TwoLogins f;
    // Every login's completion faults where it plays its sound.
    f.t.services().sounds->failOn = "Connect.WAV";
    const QString fault = "No sound device for Connect.WAV";
    const QString line = "Connection dropped: Message refused (" + fault + ")";
    f.logIn();
    // Neither account is left connected without its order panes: both are dropped, and say why.
    const auto bothDropped = [&](int logins) {
        return f.broker.loginsOf("alice") == logins && f.broker.loginsOf("bob") == logins &&
               f.status(f.alice) == "Disconnected" && f.status(f.bob) == "Disconnected" &&
               f.journalLines(fault).size() == 2;
    };
    ASSERT_TRUE(f.waitFor([&] { return bothDropped(1); }));
    EXPECT_EQ(f.journalLines(fault), (QStringList{"101: " + line, "201: " + line}));
    for (const auto &session : {f.alice, f.bob}) {
        EXPECT_EQ(f.notes(session), "Message refused");
        EXPECT_FALSE(f.inOrderPanes(session));
    }

    // The next login faults the same way: the journal keeps its one line per account.
    f.passReconnectDelay();
    ASSERT_TRUE(f.waitFor([&] { return bothDropped(2); }));
    EXPECT_EQ(f.journalLines(fault), (QStringList{"101: " + line, "201: " + line}));

    // The fault gone, the next login completes: each account is in both order panes, and its
    // Notes lose the reason.
    f.t.services().sounds->failOn.clear();
    f.t.clock().advance(60000); // past the growing wait before the next login
    ASSERT_TRUE(f.waitFor([&] {
        return f.loggedIn(f.alice) && f.loggedIn(f.bob) && f.inOrderPanes(f.alice) && f.inOrderPanes(f.bob) &&
               f.notes(f.alice).isEmpty() && f.notes(f.bob).isEmpty();
    }));
    EXPECT_EQ(f.broker.loginsOf("alice"), 3);
    EXPECT_EQ(f.broker.loginsOf("bob"), 3);
    EXPECT_EQ(f.journalLines(fault), (QStringList{"101: " + line, "201: " + line}));
}

TEST(HandlerFaultsEndToEnd, AfterAFaultInTheLoadsCompletionTheAccountIsInBothOrderPanesAfterOneReloginWait)
{
    TwoLogins f;
    f.alice = f.login("alice", "ALICE1", 101);
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(f.alice) && f.inOrderPanes(f.alice); }));
    // bob's first completion faults.
    f.t.services().sounds->failOn = "Connect.WAV";
    f.t->frmMain().SoundTime = true; // the completion plays its sound again
    f.bob = f.login("bob", "BOB2", 201);
    // Until his load completes, bob is either not logged on or in both order panes.
    int disagreements = 0;
    ASSERT_TRUE(f.waitFor([&] {
        disagreements += f.showsLoggedIn(f.bob) && !f.inOrderPanes(f.bob) ? 1 : 0;
        return f.status(f.bob) == "Disconnected" && f.broker.loginsOf("bob") == 1;
    }));
    EXPECT_EQ(f.notes(f.bob), "Message refused");
    EXPECT_FALSE(f.inOrderPanes(f.bob));

    // The fault gone, his next login completes him.
    f.t.services().sounds->failOn.clear();
    f.passReconnectDelay();
    ASSERT_TRUE(f.waitFor([&] {
        disagreements += f.showsLoggedIn(f.bob) && !f.inOrderPanes(f.bob) ? 1 : 0;
        return f.loggedIn(f.bob) && f.inOrderPanes(f.bob);
    }));
    EXPECT_EQ(f.broker.loginsOf("bob"), 2);
    EXPECT_EQ(disagreements, 0);
    EXPECT_TRUE(f.inOrderPanes(f.alice));
}

TEST(HandlerFaultsEndToEnd, AFaultOnTheLostConnectionsChainLeavesTheOtherSessionsAlone)
{
    TwoLogins f;
    f.logIn();
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(f.alice) && f.loggedIn(f.bob) && f.tradePrice(6001) != ""; }));
    // A listener of alice's API object, after her session's handler, that faults on her loss.
    int losses = 0;
    using State = decltype(orbiton::COrbitonClientAPI::ConnectionState);
    State::ScopedConnection faulting(terminale2e::apiObjectOf(*f.alice).ConnectionState.connect([&](bool connected) {
        if (connected)
            return;
        ++losses;
        throw std::runtime_error("lost-connection listener failed");
    }));
    const QString before = f.tradePrice(6001);

    // alice's loss and bob's price arrive together.
    ASSERT_GE(f.broker.close("alice"), 1);
    ASSERT_EQ(f.broker.push("bob", kestro::MARKET_DATA_TOKEN, {"15/12/2026 10:00:01,2,1.2000,1.2003"}), 1);
    ASSERT_TRUE(f.waitFor([&] { return losses == 1 && f.tradePrice(6001) != before; }));
    EXPECT_EQ(f.status(f.alice), "Disconnected");
    EXPECT_EQ(f.status(f.bob), "Connected");

    // alice's reconnect stands.
    f.passReconnectDelay();
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(f.alice); }));
    EXPECT_EQ(f.broker.loginsOf("alice"), 2);
    const QString moved = f.tradePrice(6001);
    ASSERT_EQ(f.broker.push("bob", kestro::MARKET_DATA_TOKEN, {"15/12/2026 10:00:02,2,1.2100,1.2103"}), 1);
    ASSERT_TRUE(f.waitFor([&] { return f.tradePrice(6001) != moved; }));
    EXPECT_EQ(f.broker.loginsOf("bob"), 1);
}

} // namespace
