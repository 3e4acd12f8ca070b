// One request on the wire at a time, retries of refused sends, reply time-outs.

#include "tests/session_client/session_fixture.h"

#include "platform/fault.h"

using namespace sessiontest;

TEST_F(SessionTest, OneRequestOnTheWireAtATime)
{
    logIn();
    enqueue(101, {"a"});
    enqueue(102, {"b", "!&NS&!", "dropped"});
    EXPECT_EQ(conn->sent, QStringList{clientRequest(101, 77, {"a"})});
    EXPECT_EQ(modes, QList<qdc::WaitingModeEnum>({qdc::WaitingModeEnum::WaitingMode, qdc::WaitingModeEnum::WaitingMode}));
    serverSends(qdg::RESULT_TOKEN, {"done"});
    EXPECT_EQ(conn->sent, QStringList({clientRequest(101, 77, {"a"}), clientRequest(102, 77, {"b"})}));
    serverSends(qdg::NO_ROWS_TOKEN);
    EXPECT_EQ(modes.last(), qdc::NormalMode);
    // An unasked result on the empty queue is tolerated.
    serverSends(qdg::RESULT_TOKEN, {"late"});
    EXPECT_FALSE(log.join(' ').contains("DoTopRequest"));
    EXPECT_TRUE(session->LogedOn());
}

TEST_F(SessionTest, ParameterWithAFramingMarkerIsRefusedAndTheQueueUnharmed)
{
    logIn();
    enqueue(101, {"a"});
    EXPECT_THROW(enqueue(102, {"x+3!y"}), platform::Fault);
    EXPECT_THROW(session->Send(qdg::RESULT_OK_TOKEN, {"G)_"}), platform::Fault);
    serverSends(qdg::RESULT_TOKEN, {"done"});
    EXPECT_EQ(conn->sent.size(), 1);
    EXPECT_EQ(modes.last(), qdc::NormalMode);
}

TEST_F(SessionTest, RefusedSendIsRetriedEvery500ms)
{
    session->SetAutoRelogin(false); // not logged on, and no reconnect under way
    enqueue(101);
    EXPECT_EQ(log.count("NotConnected"), 1);
    fake.clock().advance(499);
    EXPECT_EQ(log.count("NotConnected"), 1);
    fake.clock().advance(1);
    EXPECT_EQ(log.count("NotConnected"), 2);
    fake.clock().advance(1000);
    EXPECT_EQ(log.count("NotConnected"), 4);
    EXPECT_TRUE(conn->sent.isEmpty());

    // A direct send while not logged on is refused once and never retried.
    log.clear();
    session->Disconnect(true); // resets: the queued request and its retries are gone
    EXPECT_FALSE(session->Send(101, {"x"}));
    fake.clock().advance(5000);
    EXPECT_EQ(log.count("NotConnected"), 1);
    EXPECT_TRUE(conn->sent.isEmpty());
}

TEST_F(SessionTest, RequestQueuedWhileDownDoesNotBlockTheNextLogin)
{
    logIn();
    serverCloses(); // relogin under way
    log.clear();
    conn->sent.clear();
    enqueue(101, {"early"});
    EXPECT_EQ(log, QStringList{"NotConnected"});

    // Up, but the socket still busy: the request is refused and retried meanwhile.
    conn->setBlocked(true);
    conn->setState(platform::StateConnected);
    enqueue(102, {"second"});
    fake.clock().advance(600);
    EXPECT_TRUE(conn->sent.isEmpty());
    conn->setBlocked(false);
    fake.clock().advance(400); // login timer
    ASSERT_EQ(conn->sent, QStringList{login(77)});
    EXPECT_EQ(modes.last(), qdc::ConnectingMode);
    fake.clock().advance(5000);
    EXPECT_EQ(conn->sent.size(), 1); // no retries while the login is on the wire

    serverSends(qdg::RESULT_TOKEN, {"OK", "80", "12", "20000"});
    EXPECT_EQ(conn->sent.mid(1), QStringList{clientRequest(101, 80, {"early"})});
    serverSends(qdg::RESULT_TOKEN, {"r1"});
    EXPECT_EQ(conn->sent.mid(2), QStringList{clientRequest(102, 80, {"second"})});
}

TEST_F(SessionTest, ReplyTimeouts)
{
    struct Case { qint32 base; QString exceptions; qint16 token; qint64 timeout; /* 0: none */ };
    const std::vector<Case> cases = {
        {300, "", 101, 300000},
        {300, "104,121", 104, 3000000},
        {300, "104,121", 121, 3000000},
        {300, "104,121", 10, 300000},
        {300, "104, 121", 121, 300000},   // no trimming
        {300, "1041", 104, 300000},       // exact pieces only
        {300, "0121,+104", 121, 300000},  // a number's own text only
        {300, "0121,+104", 104, 300000},
        {300, "306,132", 306, 300000},
        {300, "306,132", 132, 300000},
        {300, "139", 139, 0},
        {300, "", qdg::RESULT_OK_TOKEN, 0},
        {0, "", 101, 0},
        {-5, "", 101, 0},
        {2, "101", 101, 20000},
        {300000, "101", 101, 2147483647}, // too long for the timer: the longest one
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 [%2] %3").arg(c.base).arg(c.exceptions).arg(c.token).toStdString());
        logIn();
        session->SetDontAutoDisconnect(true); // keep the watchdog out of the way
        session->SetClientTimeoutTimer(c.base);
        session->SetExceptionTokens(c.exceptions);
        const int attempts = conn->connectCalls;
        enqueue(c.token);
        ASSERT_EQ(conn->sent.size(), 1);
        if (c.timeout == 0) {
            fake.clock().advance(40000000);
            EXPECT_EQ(conn->connectCalls, attempts);
        } else {
            fake.clock().advance(c.timeout - 1);
            EXPECT_EQ(conn->connectCalls, attempts);
            fake.clock().advance(1);
            EXPECT_EQ(conn->connectCalls, attempts + 1); // dropped, logging in again
            EXPECT_EQ(log.count("State(false)"), 1);
        }
        session->SetDontAutoDisconnect(false);
    }
}

TEST_F(SessionTest, DirectResultOkLeavesTheRunningTimeoutAlone)
{
    logIn();
    session->SetDontAutoDisconnect(true);
    enqueue(101);
    fake.clock().advance(200000);
    EXPECT_TRUE(session->Send(qdg::RESULT_OK_TOKEN, {}));
    EXPECT_EQ(conn->sent.last(), clientRequest(qdg::RESULT_OK_TOKEN, 77));
    const int attempts = conn->connectCalls;
    fake.clock().advance(100000);
    EXPECT_EQ(conn->connectCalls, attempts + 1);
}

TEST_F(SessionTest, ReplyStopsTheTimeout)
{
    logIn();
    session->SetDontAutoDisconnect(true);
    enqueue(101);
    fake.clock().advance(299999);
    serverSends(qdg::RESULT_TOKEN, {"ok"});
    const int attempts = conn->connectCalls;
    fake.clock().advance(1000000);
    EXPECT_EQ(conn->connectCalls, attempts);
}
