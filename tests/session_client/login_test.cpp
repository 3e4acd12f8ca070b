// Login, handshake watchdog, losses and re-login, server orders.

#include "tests/session_client/session_fixture.h"

#include "platform/fault.h"

using namespace sessiontest;

TEST_F(SessionTest, LoginRequestIsByteExactAndWaitsUntilTheSocketIsFree)
{
    EXPECT_EQ(session->LoginUser(), -100);
    session->Login();
    EXPECT_EQ(conn->connectCalls, 1);
    EXPECT_EQ(conn->lastHost, "trade.example");
    EXPECT_EQ(conn->lastPort, 4401);
    EXPECT_EQ(modes.last(), qdc::ConnectingMode);

    conn->setBlocked(true);
    conn->setState(platform::StateConnected);
    fake.clock().advance(1000);
    EXPECT_TRUE(conn->sent.isEmpty());
    conn->setBlocked(false);
    fake.clock().advance(999);
    EXPECT_TRUE(conn->sent.isEmpty());
    fake.clock().advance(1);
    ASSERT_EQ(conn->sent.size(), 1);
    EXPECT_EQ(conn->sent[0], QString(R"(&&fBI++0%_OR4JbcDpb(X_.FD9s?<0&h,G)_aliceG)_s3cretG)_CLIENTAPI+3!)"));
    EXPECT_EQ(modes.last(), qdc::ConnectingMode);
    fake.clock().advance(10000);
    EXPECT_EQ(conn->sent.size(), 1); // polling stopped once the request was queued
}

TEST_F(SessionTest, AcceptedLoginSetsTheSessionAndTheWatchdog)
{
    struct Case { QString handshake; int watchdog; };
    for (const Case &c : {Case{"0", 15000}, Case{"20000", 35000}, Case{"2.5", 15002}}) {
        SCOPED_TRACE(c.handshake.toStdString());
        conn->closeCalls = 0;
        session->Login();
        conn->setState(platform::StateConnected);
        log.clear();
        modes.clear();
        serverSends(qdg::RESULT_TOKEN, {"OK", "77", "12.6abc", c.handshake});
        EXPECT_EQ(log, QStringList({"State(true)", "LoggedOn(13)"}));
        EXPECT_TRUE(session->LogedOn());
        EXPECT_EQ(session->LoginUser(), 12.6);
        EXPECT_EQ(modes.last(), qdc::NormalMode);

        fake.clock().advance(c.watchdog - 1);
        EXPECT_FALSE(log.contains("DisconnectNoHandshakeMsg"));
        fake.clock().advance(1);
        EXPECT_EQ(log.mid(2), QStringList({"DisconnectNoHandshakeMsg", "State(false)"}));
        // The re-login carries the session id of the accepted login.
        conn->setState(platform::StateConnected);
        EXPECT_EQ(conn->sent.last(), login(77));
    }
}

TEST_F(SessionTest, RefusedLoginLogsOffWithoutRetrying)
{
    for (const QString answer : {"ok", " OK", "DENIED"}) {
        session->Login();
        conn->setState(platform::StateConnected);
        log.clear();
        serverSends(qdg::RESULT_TOKEN, {answer, "77", "12", "0"});
        EXPECT_TRUE(log.contains("InvalidUsernamePassword"));
        EXPECT_FALSE(log.contains("State(true)"));
        EXPECT_FALSE(session->LogedOn());
        EXPECT_EQ(session->LoginUser(), -200);
        const int attempts = conn->connectCalls;
        const int sends = conn->sent.size();
        fake.clock().advance(120000);
        EXPECT_EQ(conn->connectCalls, attempts);
        EXPECT_EQ(conn->sent.size(), sends);
    }
}

TEST_F(SessionTest, MalformedLoginNumbersDropTheConnectionAndLogInAgain)
{
    struct Case { QStringList reply; qint32 sidAfter; };
    for (const Case &c : {Case{{"OK", "7x", "12", "0"}, 0}, Case{{"OK", "77", "12", "soon"}, 77}, Case{{"OK"}, 77}}) {
        session->Login();
        conn->setState(platform::StateConnected);
        const int attempts = conn->connectCalls;
        conn->sent.clear();
        serverSends(qdg::RESULT_TOKEN, c.reply);
        EXPECT_FALSE(session->LogedOn());
        // Never logged on: the relogin waits the reconnect delay (3000 to 5999 ms).
        EXPECT_EQ(conn->connectCalls, attempts);
        fake.clock().advance(5999);
        EXPECT_EQ(conn->connectCalls, attempts + 1);
        conn->setState(platform::StateConnected);
        EXPECT_EQ(conn->sent.last(), login(c.sidAfter));
    }
}

TEST_F(SessionTest, AHandshakeIntervalThatIsNoTimerIntervalDropsTheConnection)
{
    // p4 + 15000 ms must be a running 32-bit timer interval.
    for (const char *p4 : {"2147473647", "2147483647", "-15000", "-20000", "1e300"}) {
        SCOPED_TRACE(p4);
        session->Login();
        conn->setState(platform::StateConnected);
        const int attempts = conn->connectCalls;
        serverSends(qdg::RESULT_TOKEN, {"OK", "77", "12", QString::fromLatin1(p4)});
        EXPECT_FALSE(session->LogedOn());
        EXPECT_FALSE(log.contains("LoggedOn(12)"));
        fake.clock().advance(5999);
        EXPECT_EQ(conn->connectCalls, attempts + 1);
    }
    session->Login();
    conn->setState(platform::StateConnected);
    serverSends(qdg::RESULT_TOKEN, {"OK", "77", "12", "2147468647"}); // the longest interval there is
    EXPECT_TRUE(session->LogedOn());
}

TEST_F(SessionTest, AServerThatClosesBeforeTheLoginReplyGetsOneAttemptPerDelay)
{
    session->Login();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(conn->connectCalls, round);
        conn->setState(platform::StateConnected); // accepted ...
        if (round == 2)
            fake.clock().advance(1000); // ... the login went out ...
        serverCloses();                 // ... and closed
        EXPECT_EQ(conn->connectCalls, round);
        EXPECT_EQ(modes.last(), qdc::ConnectingMode);
        fake.clock().advance(5999);
    }
    // An accepted login that is lost after the session stayed up logs in again at once.
    conn->setState(platform::StateConnected);
    serverSends(qdg::RESULT_TOKEN, {"OK", "77", "12", "0"});
    fake.clock().advance(10000);
    const int attempts = conn->connectCalls;
    serverCloses();
    EXPECT_EQ(conn->connectCalls, attempts + 1);
}

TEST_F(SessionTest, HandshakeRestartsTheWatchdog)
{
    logIn("77", "12", "0"); // watchdog 15000 ms
    fake.clock().advance(10000);
    serverSends(qdg::CONNECT_HANDCHAKE_TOKEN);
    fake.clock().advance(14999);
    EXPECT_TRUE(session->LogedOn());
    // Other data is no sign of life.
    serverSends(qdg::TIME_TOKEN, {"09:00:00"});
    fake.clock().advance(1);
    EXPECT_FALSE(session->LogedOn());
    EXPECT_EQ(log.count("DisconnectNoHandshakeMsg"), 1);

    // With DontAutoDisconnect the watchdog runs but never drops the connection.
    logIn();
    session->SetDontAutoDisconnect(true);
    const int closesNow = conn->closeCalls;
    fake.clock().advance(200000);
    EXPECT_EQ(conn->closeCalls, closesNow);
}

TEST_F(SessionTest, LossesDropTheSessionAndLogInAgain)
{
    struct Case { const char *name; std::function<void()> lose; };
    const std::vector<Case> cases = {
        {"watchdog", [&] { fake.clock().advance(25000); }}, // 35 s after the login
        {"server close", [&] { serverCloses(); }},
        {"error -500", [&] { serverSends(qdg::ERROR_TOKEN, {"-500"}); }},
        {"error -501", [&] { serverSends(qdg::ERROR_TOKEN, {"-501"}); }},
        {"error -502", [&] { serverSends(qdg::ERROR_TOKEN, {"-502"}); }},
        {"error without a number", [&] { serverSends(qdg::ERROR_TOKEN, {"bad"}); }},
        {"session Disconnect(true)", [&] { session->Disconnect(true); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        enqueue(101, {"x"});
        fake.clock().advance(10000); // the session stayed up
        const int attempts = conn->connectCalls;
        c.lose();
        EXPECT_EQ(log.count("State(false)"), 1);
        EXPECT_FALSE(session->LogedOn());
        EXPECT_EQ(session->LoginUser(), 12);
        EXPECT_EQ(conn->connectCalls, attempts + 1);
        EXPECT_EQ(modes.last(), qdc::ConnectingMode);
        // The queued request was discarded: after the new login nothing else goes out.
        conn->sent.clear();
        conn->setState(platform::StateConnected);
        serverSends(qdg::RESULT_TOKEN, {"OK", "78", "12", "20000"});
        EXPECT_EQ(conn->sent, QStringList{login(77)});
        EXPECT_TRUE(session->LogedOn());
    }
}

TEST_F(SessionTest, OtherErrorCodesChangeNothing)
{
    logIn();
    enqueue(101);
    serverSends(qdg::ERROR_TOKEN, {"-1"});
    serverSends(qdg::ERROR_TOKEN, {"-503"});
    EXPECT_TRUE(session->LogedOn());
    EXPECT_EQ(modes.last(), qdc::WaitingModeEnum::WaitingMode); // still waiting for its reply
    EXPECT_FALSE(log.contains("State(false)"));
}

TEST_F(SessionTest, DisconnectOrderLogsOffForGood)
{
    logIn();
    bool offAtEvent = false;
    session->DisconnectMessageRecieved.connect([&](qint16) { offAtEvent = session->LoginUser() == -200; });
    const int attempts = conn->connectCalls;
    serverSends(qdg::DISCONNECT_TOKEN, {"3"});
    EXPECT_TRUE(log.contains("DisconnectMessageRecieved(3)"));
    EXPECT_TRUE(offAtEvent);
    EXPECT_FALSE(session->LogedOn());
    fake.clock().advance(120000);
    EXPECT_EQ(conn->connectCalls, attempts);

    // Login starts over at any time.
    session->Login();
    EXPECT_EQ(conn->connectCalls, attempts + 1);
}

TEST_F(SessionTest, ADisconnectOrderWithAReasonBeyond16BitsStillLogsOffForGood)
{
    logIn();
    const int attempts = conn->connectCalls;
    serverSends(qdg::DISCONNECT_TOKEN, {"40000"});
    EXPECT_FALSE(session->LogedOn());
    EXPECT_EQ(session->LoginUser(), -200);
    fake.clock().advance(120000);
    EXPECT_EQ(conn->connectCalls, attempts);
}

TEST_F(SessionTest, ServerTimeAndPushes)
{
    logIn();
    serverSends(qdg::TIME_TOKEN, {"05/01/2026 09:00:01"});
    serverSends(101, {"EURUSD", "1.1", ""});
    serverSends(qdg::MESSAGE_TOKEN, {"hello"});
    EXPECT_EQ(log, QStringList({"ServerTime(05/01/2026 09:00:01)", "DataRecieved(101,3,EURUSD|1.1|)",
                                "DataRecieved(9,1,hello)"}));
}

TEST_F(SessionTest, ListenerFaultInTheReceivePathDropsTheRestAndLogsInAgain)
{
    logIn();
    session->ServerTime.connect([](const QString &) {
        throw platform::Fault(platform::FaultKind::TypeMismatch, QStringLiteral("listener failed"));
    });
    fake.clock().advance(10000); // the session stayed up
    const int attempts = conn->connectCalls;
    conn->deliver(serverMessage(qdg::TIME_TOKEN, {"1"}) + serverMessage(qdg::TIME_TOKEN, {"2"}));
    EXPECT_EQ(log.count("ServerTime(1)"), 1);
    EXPECT_EQ(log.count("ServerTime(2)"), 0);
    EXPECT_EQ(log.count("State(false)"), 1);
    EXPECT_EQ(conn->connectCalls, attempts + 1);
}

TEST_F(SessionTest, DisconnectFalseStopsEverything)
{
    logIn();
    session->Disconnect(false);
    EXPECT_EQ(session->LoginUser(), -200);
    EXPECT_EQ(log, QStringList({"State(false)"}));
    const int attempts = conn->connectCalls;
    fake.clock().advance(120000);
    EXPECT_EQ(conn->connectCalls, attempts);
    EXPECT_EQ(modes.last(), qdc::NormalMode);
}

// A socket that reports its close at once (this fake) has told the loss on the way: it is told
// once. Over real sockets, which report it later and read the new connection's state, the login
// tells it itself (the client API's end-to-end re-route test).
TEST_F(SessionTest, ALoginOverALoggedOnSessionReportsItsLossOnceAndTheNewLoginAfter)
{
    // Not logged on: nothing was lost.
    session->Login();
    EXPECT_FALSE(log.contains("State(false)"));

    logIn();
    const int attempts = conn->connectCalls;
    session->Login(); // as a route push or a summaries answer of -1 does
    EXPECT_EQ(log, QStringList{"State(false)"});
    EXPECT_FALSE(session->LogedOn());
    EXPECT_EQ(conn->connectCalls, attempts + 1);
    // The new connection's state report is the new session's, not a second loss.
    conn->setState(platform::StateConnected);
    serverSends(qdg::RESULT_TOKEN, {"OK", "78", "12", "20000"});
    EXPECT_EQ(log, QStringList({"State(false)", "State(true)", "LoggedOn(12)"}));
    EXPECT_TRUE(session->LogedOn());
}

TEST_F(SessionTest, CredentialsWithAFramingMarkerAreRefusedUnsent)
{
    session->SetLoginPW(QStringLiteral("pa+3!ss"));
    session->Login();
    conn->setState(platform::StateConnected);
    EXPECT_TRUE(conn->sent.isEmpty());
    EXPECT_TRUE(log.contains("InvalidUsernamePassword"));
    EXPECT_EQ(session->LoginUser(), -200);
}

// A time limit that runs out while the thread was busy elsewhere (thousands of sessions logging
// in) first reads what has arrived unread: the handshake or the reply there keeps the session.
TEST_F(SessionTest, TimeLimitsReadWhatHasArrivedBeforeTheyDrop)
{
    constexpr qint64 Watchdog = 20000 + 10000 + 5000; // the login's interval, 10 s and the margin
    constexpr qint64 ReplyTimeout = 60000;
    struct Case
    {
        const char *name;
        QString arrived; // waiting unread when the time runs out
        qint64 limit;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"handshake before the watchdog", serverMessage(qdg::CONNECT_HANDCHAKE_TOKEN), Watchdog, true},
        {"other data before the watchdog", serverMessage(qdg::TIME_TOKEN, {"09:00:00"}), Watchdog, false},
        {"reply before its time-out", serverMessage(qdg::RESULT_TOKEN, {"ok"}), ReplyTimeout, true},
        {"nothing before the time-out", QString(), ReplyTimeout, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        session->SetClientTimeoutTimer(int(ReplyTimeout / 1000));
        session->SetDontAutoDisconnect(c.limit == ReplyTimeout); // the watchdog out of the way
        enqueue(101);
        fake.clock().advance(c.limit - 1000);
        conn->arrive(c.arrived);
        fake.clock().advance(1000);
        EXPECT_EQ(session->LogedOn(), c.kept);
        if (!c.arrived.isEmpty() && !c.kept) {
            EXPECT_TRUE(log.contains("ServerTime(09:00:00)")); // handed on before the drop
        }
        session->SetDontAutoDisconnect(false);
    }
}
