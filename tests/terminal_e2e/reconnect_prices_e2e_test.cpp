// What the price panes show while connections drop and come back, over the simulated broker:
// the market watch follows a loaded session while its reference session is away (never one whose
// load stalled), and Net Trade's Current Price is the one Trade shows, at the load and after a
// reload.

#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_trade.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

namespace {

using namespace marvane;
using terminale2e::TerminalBrokerFixture;

constexpr qint32 EURUSD = 2;

// alice (account 101, logged in first: the reference session) and bob (201), with their data.
struct TwoSessions : TerminalBrokerFixture
{
    // `between` adds the sessions listed between alice's and bob's.
    explicit TwoSessions(testsupport::BrokerData data = terminale2e::brokerData(),
                         const std::function<void(TwoSessions &)> &between = {})
        : TerminalBrokerFixture(std::move(data))
    {
        alice = loginLoaded("alice", "ALICE1", 101);
        if (between)
            between(*this);
        bob = login("bob", "BOB2", 201);
        EXPECT_TRUE(waitFor([&] { return loggedIn(alice) && loggedIn(bob) && trade().count() == positions(); }));
    }

    ReportModel &watch() { return t->frmMW().lvmw; }
    ReportModel &trade() { return t->frmTrade().lvwOpenPos; }
    ReportModel &net() { return t->frmNetTrade().lvwNetPos; }
    int positions() { return int(broker.data().positions.size()); }
    QString watchBid()
    {
        const int row = watch().position("S2");
        return row == 0 ? QString() : watch().text(row, 1);
    }
    QString tradePrice(qint32 ticket)
    {
        const int row = trade().position(QStringLiteral("T%1").arg(ticket));
        return row == 0 ? QString() : trade().text(row, frmTrade::CurrentPriceColumn);
    }
    // The reference session's account; 0 without one.
    qint32 reference()
    {
        const auto session = t->state().ReferenceSession.lock();
        return session ? session->m_lAccount : 0;
    }
    // A price of EURUSD for one user's sessions.
    void pushPrice(const QString &user, const QString &bid, const QString &ask)
    {
        ASSERT_EQ(broker.push(user, kestro::MARKET_DATA_TOKEN, {"15/12/2026 10:00:01,2," + bid + "," + ask}), 1);
    }
    void dropConnection(const CClientAPIManagers::Session &session, const QString &user)
    {
        ASSERT_GE(broker.close(user), 1);
        ASSERT_TRUE(waitFor([&] { return status(session) == "Disconnected"; }));
    }
    // Reconnect delays pass until the session is logged in again: one after a plain loss, more
    // after a refused reload, whose next attempt waits longer.
    bool backAfterDelays(const CClientAPIManagers::Session &session)
    {
        for (int delays = 0; delays < 3; ++delays) {
            passReconnectDelay();
            if (testsupport::spinUntil([&] { return loggedIn(session); }, 3000))
                return true;
        }
        return waitFor([&] { return loggedIn(session); });
    }

    CClientAPIManagers::Session alice, bob;
};

TEST(ReconnectPricesEndToEnd, TheMarketWatchFollowsALoggedOnSessionWhileItsReferenceIsAway)
{
    TwoSessions f;
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(f.reference(), 101);
    ASSERT_EQ(f.watchBid(), "1.1000");

    // alice's connection drops and the server refuses her reload.
    int aliceLosses = 0;
    using State = decltype(orbiton::COrbitonClientAPI::ConnectionState);
    State::ScopedConnection losses(terminale2e::apiObjectOf(*f.alice).ConnectionState.connect(
        [&](bool connected) { aliceLosses += connected ? 0 : 1; }));
    f.broker.setHostile("alice", testsupport::HostileKind::DropAfterLogin, 1);
    f.dropConnection(f.alice, "alice");
    EXPECT_EQ(f.reference(), 201);
    f.passReconnectDelay();
    ASSERT_TRUE(f.waitFor([&] { return f.broker.loginsOf("alice") == 2 && aliceLosses == 2; }));

    // bob's prices move his Trade row and the market watch with it.
    for (const QString bid : {"1.3000", "1.3100"}) {
        f.pushPrice("bob", bid, "1.3200");
        ASSERT_TRUE(f.waitFor([&] { return f.watchBid() == bid; })) << bid.toStdString();
    }
    EXPECT_NE(f.tradePrice(6001), "1.1003");

    // alice back: she does not take the reference back by coming back.
    ASSERT_TRUE(f.backAfterDelays(f.alice));
    EXPECT_EQ(f.reference(), 201);
    f.pushPrice("alice", "1.2500", "1.2503");
    ASSERT_TRUE(f.waitFor([&] { return f.tradePrice(5001) == "1.2500"; }));
    EXPECT_NE(f.watchBid(), "1.2500");
    f.pushPrice("bob", "1.3300", "1.3303");
    ASSERT_TRUE(f.waitFor([&] { return f.watchBid() == "1.3300"; }));

    // bob's connection drops: the first logged-on session, alice, takes over, and keeps the
    // reference when bob, who had stayed up, logs in again at once.
    int bobLosses = 0;
    State::ScopedConnection bobWatch(terminale2e::apiObjectOf(*f.bob).ConnectionState.connect(
        [&](bool connected) { bobLosses += connected ? 0 : 1; }));
    ASSERT_GE(f.broker.close("bob"), 1);
    ASSERT_TRUE(f.waitFor([&] { return bobLosses == 1 && f.loggedIn(f.bob); }));
    EXPECT_EQ(f.reference(), 101);
    f.pushPrice("alice", "1.2600", "1.2603");
    ASSERT_TRUE(f.waitFor([&] { return f.watchBid() == "1.2600"; }));
}

// carol (account 301, a third user) besides alice and bob.
testsupport::BrokerData withCarol()
{
    testsupport::BrokerData data = terminale2e::brokerData();
    data.users.append({.name = "carol", .password = "CAROL3", .id = 30, .privs = "1,2"});
    testsupport::BrokerClient client;
    client.id = 30;
    client.parent = 1;
    client.first = "Carol";
    client.user = "carol";
    data.clients.append(client);
    for (testsupport::BrokerParam param : QList<testsupport::BrokerParam>(data.params)) {
        if (param.client == 20) {
            param.client = 30;
            data.params.append(param);
        }
    }
    data.accounts.append({.id = 301, .client = 30, .deposit = 3000});
    return data;
}

TEST(ReconnectPricesEndToEnd, TheMarketWatchFollowsALoadedSessionNotOneWhoseLoadStalled)
{
    // carol, listed between alice and bob, logs on but her load stalls.
    CClientAPIManagers::Session carol;
    TwoSessions f(withCarol(), [&](TwoSessions &s) {
        s.broker.setHostile("carol", testsupport::HostileKind::SilentLoad, 1);
        carol = s.login("carol", "CAROL3", 301);
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(f.waitFor([&] { return carol->ClientAPIF().LogedOn() && f.status(carol) == "Connected"; }));
    ASSERT_EQ(f.reference(), 101);

    // The reference drops: bob, loaded, takes over, and the market watch follows his prices.
    f.broker.setHostile("alice", testsupport::HostileKind::SilentLoad, 1);
    f.dropConnection(f.alice, "alice");
    EXPECT_EQ(f.reference(), 201);
    f.pushPrice("bob", "1.3000", "1.3003");
    ASSERT_TRUE(f.waitFor([&] { return f.watchBid() == "1.3000"; }));

    // bob drops too: no session is loaded, and the first to load again shows the prices. alice
    // comes back before him, and stalls.
    f.dropConnection(f.bob, "bob");
    EXPECT_EQ(f.reference(), 0);
    f.passReconnectDelay();
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(f.bob) && f.alice->ClientAPIF().LogedOn(); }));
    EXPECT_EQ(f.reference(), 201);
    f.pushPrice("bob", "1.3100", "1.3103");
    ASSERT_TRUE(f.waitFor([&] { return f.watchBid() == "1.3100"; }));
    EXPECT_FALSE(carol->dataLoaded());
    EXPECT_FALSE(f.alice->dataLoaded());
}

// Both accounts hold positions on both sides of EURUSD, two of them on alice's buy side, so that
// rows stay while a book reloads position by position; the server's ask is not the bid plus
// the clients' spread, which Trade shows for a sell.
testsupport::BrokerData positionsOnBothSides()
{
    testsupport::BrokerData data = terminale2e::brokerData();
    for (testsupport::BrokerSymbol &symbol : data.symbols) {
        if (symbol.id == EURUSD)
            symbol.row.ask = "1.1010";
    }
    for (testsupport::BrokerParam &param : data.params)
        param.spread = "3";
    data.positions.append({.ticket = 5002, .account = 101, .symbol = EURUSD, .side = 1, .lots = 2, .price = 1.09});
    data.positions.append({.ticket = 5003, .account = 101, .symbol = EURUSD, .side = -1, .lots = 1, .price = 1.1});
    data.positions.append({.ticket = 6002, .account = 201, .symbol = EURUSD, .side = -1, .lots = 0.2, .price = 1.102});
    return data;
}

TEST(ReconnectPricesEndToEnd, NetTradeShowsTradesCurrentPriceAtTheLoadAndAfterAReload)
{
    TwoSessions f(positionsOnBothSides());
    ASSERT_FALSE(HasFatalFailure());
    // For every Trade row: its Current Price, and that of its account's net row and of its total.
    const auto prices = [&] {
        QStringList lines;
        CNetPos &netPos = f.t->NetPos();
        for (int row = 1; row <= f.trade().count(); ++row) {
            const qint32 account = f.trade().text(row, frmTrade::AccountColumn).toInt();
            const qint32 side = f.trade().text(row, frmTrade::TypeColumn) == "Buy" ? 1 : -1;
            const int accountRow = netPos.NetPositionListItem(EURUSD, side, account);
            const int totalRow = netPos.NetPositionListItem(EURUSD, side, CNetPos::TotalRow);
            lines << f.trade().text(row) + ": " + f.trade().text(row, frmTrade::CurrentPriceColumn) + " " +
                         f.net().text(accountRow, frmNetTrade::CurrentPriceColumn) + " " +
                         f.net().text(totalRow, frmNetTrade::CurrentPriceColumn);
        }
        lines.sort();
        return lines;
    };
    EXPECT_EQ(prices(), (QStringList{"5001: 1.1000 1.1000 1.1000", "5002: 1.1000 1.1000 1.1000",
                                     "5003: 1.1003 1.1003 1.1003", "6001: 1.1003 1.1003 1.1003",
                                     "6002: 1.1003 1.1003 1.1003"}));

    // Every connection drops, and comes back to a market that has moved.
    f.dropConnection(f.alice, "alice");
    f.dropConnection(f.bob, "bob");
    for (testsupport::BrokerSymbol &symbol : f.broker.data().symbols) {
        if (symbol.id == EURUSD) {
            symbol.row.bid = "1.2";
            symbol.row.ask = "1.201";
        }
    }
    f.passReconnectDelay();
    ASSERT_TRUE(f.waitFor([&] {
        return f.loggedIn(f.alice) && f.loggedIn(f.bob) && f.tradePrice(5001) == "1.2000" &&
               f.tradePrice(6001) == "1.2003";
    }));
    f.t->refresh().runBatch();
    EXPECT_EQ(prices(), (QStringList{"5001: 1.2000 1.2000 1.2000", "5002: 1.2000 1.2000 1.2000",
                                     "5003: 1.2003 1.2003 1.2003", "6001: 1.2003 1.2003 1.2003",
                                     "6002: 1.2003 1.2003 1.2003"}));
}

} // namespace
