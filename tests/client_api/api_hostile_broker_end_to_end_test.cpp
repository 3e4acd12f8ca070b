// The client API against a broker that misbehaves during the login and the load: an answer
// nobody asked for, a corrupt or missing load answer, and a server that drops every session
// right after accepting its login.

#include "client_api/facade/client_api.h"
#include "tests/client_api/client_api_probe.h"
#include "tests/support/broker/api_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace orbiton;
using testsupport::ApiBrokerFixture;
using testsupport::ApiRoadLog;
using testsupport::HostileKind;

// The road of a session dropped before its load completes: it connects, then disconnects, with no
// load event in between.
const QStringList kRelogin = {"ConnectionState(True)", "ConnectionState(False)"};
// The road of a login whose load completes, in the order the log records it. A relogin test
// expects kRelogin followed by this.
const QStringList kFullRoad = {"ConnectionState(True)", "SymbolsLoaded", "AllDataAreLoaded", "OpenPositionsLoaded",
                               "PendingOrdersLoaded"};

TEST(ApiHostileBroker, AnAnswerOutOfStepWithTheRequestsLogsInAgainAndLoads)
{
    // Each kind hits only alice's first session, so the login after the reconnect delay is served
    // normally and loads whole.
    for (const HostileKind kind : {HostileKind::StrayAnswer, HostileKind::CorruptLoad}) {
        SCOPED_TRACE(int(kind));
        ApiBrokerFixture env;
        env.broker.setHostile("alice", kind, 1);
        auto api = env.makeApi("alice", "s3cret");
        ApiRoadLog road(*api);
        api->Login();
        // The out-of-step answer ends the session before AllDataAreLoaded is ever raised.
        ASSERT_TRUE(env.waitFor([&] { return road.has("ConnectionState(False)"); }));
        EXPECT_FALSE(road.has("AllDataAreLoaded"));

        env.passReconnectDelay();
        ASSERT_TRUE(env.waitFor([&] { return road.has("PendingOrdersLoaded"); }));
        EXPECT_EQ(road.road(), kRelogin + kFullRoad);
        EXPECT_EQ(env.broker.loginsOf("alice"), 2);
        // After the second login an account is selected, so the accounts manager does not keep the
        // broken session's state.
        EXPECT_TRUE(ClientApiProbe::accountsManager(*api).SelectedAccount());
    }
}

TEST(ApiHostileBroker, ALoadAnswerThatNeverComesLogsInAgainAfterTheReplyTimeout)
{
    ApiBrokerFixture env;
    env.broker.setHostile("alice", HostileKind::SilentLoad, 1);
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    api->Login();
    // Once the symbol list has been asked for, the load is under way and the load answer it is
    // waiting for never comes.
    ASSERT_TRUE(env.waitFor([&] {
        const auto requests = env.broker.requestsOf("alice");
        return std::any_of(requests.begin(), requests.end(),
                           [](const testsupport::BrokerRequest &r) { return r.token == kestro::GET_ALL_SYMBOLS_TOKEN; });
    }));
    const qint64 timeout = qint64(ClientApiProbe::dataClient(*api).ClientTimeoutTimer()) * 1000;
    ASSERT_GT(timeout, 0);

    // One second into the wait nothing has dropped, so only the reply time-out can end this
    // session.
    env.fake.clock().advance(1000);
    env.settle();
    EXPECT_EQ(road.road(), QStringList{"ConnectionState(True)"});

    env.fake.clock().advance(timeout);
    ASSERT_TRUE(env.waitFor([&] { return road.has("PendingOrdersLoaded"); }));
    EXPECT_EQ(road.road(), kRelogin + kFullRoad);
    EXPECT_EQ(env.broker.loginsOf("alice"), 2);
}

TEST(ApiHostileBroker, AFirstLoginWhoseLoadStallsWithNothingAskedLogsInAgainAfterOneLoadTimeout)
{
    // The complement data answered with no rows: every request is answered, yet the data are
    // never all loaded. The handshake watchdog is set beyond the load time-out, so that only
    // the load timer can end the session.
    testsupport::BrokerData data = testsupport::sampleBrokerData();
    // At 300 s the handshake watchdog outlasts the 60 s load time-out and cannot end the session
    // first.
    data.variables.handshakeMs = 300000;
    ApiBrokerFixture env(std::move(data));
    // Only the first session gets the empty complement answer. The relogin is answered in full and
    // reaches kFullRoad.
    env.broker.setNoRows("alice", kestro::GET_ACCOUNT_COMPLEMENT_DATA_TOKEN, 1);
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    QStringList reasons;
    const platform::Event<QString &, QString &>::ScopedConnection dropped =
        api->SessionDropped.connect([&](QString &reason, QString &detail) { reasons << reason + ": " + detail; });
    api->Login();
    ASSERT_TRUE(env.waitFor([&] { return road.has("PendingOrdersLoaded"); }));
    const qint64 timeout = qint64(ClientApiProbe::dataClient(*api).ClientTimeoutTimer()) * 1000;
    ASSERT_GT(timeout, 0);

    env.fake.clock().advance(timeout - 1);
    env.settle();
    EXPECT_EQ(env.broker.loginsOf("alice"), 1);
    EXPECT_FALSE(road.has("ConnectionState(False)"));

    env.fake.clock().advance(1);
    ASSERT_TRUE(env.waitFor([&] { return road.count("PendingOrdersLoaded") == 2; }));
    // The stalled load still reports positions and orders, but never SymbolsLoaded or
    // AllDataAreLoaded.
    const QStringList stalled = {"ConnectionState(True)", "OpenPositionsLoaded", "PendingOrdersLoaded",
                                 "ConnectionState(False)"};
    EXPECT_EQ(road.road(), stalled + kFullRoad);
    EXPECT_EQ(env.broker.loginsOf("alice"), 2);
    EXPECT_EQ(reasons, QStringList{"Load timed out: the load did not complete within 60 s"});
}

TEST(ApiHostileBroker, APushThatCannotBeReadDropsTheSessionWithAOneLineReason)
{
    // The last value of a summaries push must be a number: this one quotes 100,000 characters.
    ApiBrokerFixture env;
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    QStringList reasons, details;
    const platform::Event<QString &, QString &>::ScopedConnection dropped =
        api->SessionDropped.connect([&](QString &reason, QString &detail) {
            reasons << reason;
            details << detail;
        });
    ASSERT_TRUE(env.logIn(*api, road));
    // Ten values: the first nine are the usual numbers, and only the last one cannot be read.
    const QStringList values = {"10", "101", "0", "0", "0", "0", "0", "0", "0", QString(100000, u'x')};
    ASSERT_EQ(env.broker.push("alice", kestro::SUMMARIES_CHANGED_TOKEN, values), 1);
    ASSERT_TRUE(env.waitFor([&] { return road.has("ConnectionState(False)"); }));
    EXPECT_EQ(reasons, QStringList{"Message refused"});
    ASSERT_EQ(details.size(), 1);
    // The detail quotes the start of the bad value, but its length is fixed at 203 characters.
    // This keeps a 100,000-character value from flooding the reason.
    EXPECT_TRUE(details[0].startsWith("'xxx")) << details[0].left(80).toStdString();
    EXPECT_EQ(details[0].size(), 203);
}

TEST(ApiHostileBroker, SessionsDroppedRightAfterTheLoginAreLoggedInToAfterAGrowingWait)
{
    ApiBrokerFixture env;
    constexpr int kDrops = 6;
    // Each of the first six sessions is dropped right after its login is accepted. The seventh
    // stays up.
    env.broker.setHostile("alice", HostileKind::DropAfterLogin, kDrops);
    auto api = env.makeApi("alice", "s3cret");
    ApiRoadLog road(*api);
    api->Login();
    ASSERT_TRUE(env.waitFor([&] { return road.count("ConnectionState(False)") == 1; }));

    // The session's own reconnect delay lies between 3 and 6 s; the k-th wait is that doubled
    // k - 1 times, capped at 60 s.
    for (int k = 1; k <= kDrops; ++k) {
        SCOPED_TRACE(k);
        const qint64 shortest = std::min<qint64>(3000LL << (k - 1), 60000);
        const qint64 longest = std::min<qint64>(6000LL << (k - 1), 60000);
        // Just before the shortest possible wait, no new login has come yet.
        env.fake.clock().advance(shortest - 1);
        env.settle(100);
        EXPECT_EQ(env.broker.loginsOf("alice"), k);
        env.fake.clock().advance(longest - shortest + 1);
        ASSERT_TRUE(env.waitFor([&] { return env.broker.loginsOf("alice") == k + 1; }));
        // The seventh session is not dropped, so after the last round there is no drop left to
        // wait for.
        if (k < kDrops) {
            ASSERT_TRUE(env.waitFor([&] { return road.count("ConnectionState(False)") == k + 1; }));
        }
    }
    ASSERT_TRUE(env.waitFor([&] { return road.has("PendingOrdersLoaded"); }));

    // A session that stayed up is logged in to again at once, and the wait starts over.
    env.fake.clock().advance(10000);
    env.broker.close("alice");
    ASSERT_TRUE(env.waitFor([&] { return road.count("PendingOrdersLoaded") == 2; }));
    EXPECT_EQ(env.broker.loginsOf("alice"), kDrops + 2);
    // This session was up for no clock time. Its close gets no immediate login, and only
    // passReconnectDelay brings the next one.
    env.broker.close("alice");
    ASSERT_TRUE(env.waitFor([&] { return road.count("ConnectionState(False)") == kDrops + 2; }));
    env.passReconnectDelay();
    ASSERT_TRUE(env.waitFor([&] { return road.count("PendingOrdersLoaded") == 3; }));
}

} // namespace
