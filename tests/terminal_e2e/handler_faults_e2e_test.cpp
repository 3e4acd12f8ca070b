// Faults in what handles a session's events, over the simulated broker: a terminal handler's
// fault is journalled once with its account and its session stays up; a fault on the chain that
// reports a lost connection stays with that connection, and the other sessions go on.

#include "terminal/panes/frm_journal.h"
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
    QString tradePrice(qint32 ticket)
    {
        const ReportModel &trade = t->frmTrade().lvwOpenPos;
        const int row = trade.position(QStringLiteral("T%1").arg(ticket));
        return row == 0 ? QString() : trade.text(row, frmTrade::CurrentPriceColumn);
    }

    CClientAPIManagers::Session alice, bob;
};

TEST(HandlerFaultsEndToEnd, AHandlersFaultIsJournalledOnceWithItsAccountAndItsSessionStaysUp)
{
    TwoLogins f;
    // Every login's completion faults where it plays its sound.
    f.t.services().sounds->failOn = "Connect.WAV";
    const QString fault = "No sound device for Connect.WAV";
    f.logIn();
    ASSERT_TRUE(f.waitFor([&] { return f.journalLines(fault).size() == 2; }));
    EXPECT_EQ(f.journalLines(fault), (QStringList{"101: " + fault, "201: " + fault}));

    // Neither connection was dropped for it.
    f.settle();
    f.passReconnectDelay();
    f.settle();
    EXPECT_EQ(f.broker.loginsOf("alice"), 1);
    EXPECT_EQ(f.broker.loginsOf("bob"), 1);
    EXPECT_TRUE(f.loggedIn(f.alice));
    EXPECT_TRUE(f.loggedIn(f.bob));

    // alice's next login faults the same way: her line counts it and moves to the top.
    ASSERT_GE(f.broker.close("alice"), 1);
    ASSERT_TRUE(f.waitFor([&] { return f.status(f.alice) == "Disconnected"; }));
    f.passReconnectDelay();
    ASSERT_TRUE(f.waitFor([&] { return f.journalLines(fault).contains("101: " + fault + " (2 times)"); }));
    EXPECT_EQ(f.journalLines(fault), (QStringList{"201: " + fault, "101: " + fault + " (2 times)"}));
    EXPECT_EQ(f.broker.loginsOf("alice"), 2);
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
