// CClientServer registered on a session over a fake connection: the bytes its requests put on
// the wire, and what becomes of the answers.

#include "tests/client_api/api_session.h"
#include "tests/client_api/event_log.h"

#include "trading/infrastructure/tokens_enum.h"

using namespace kestro;

namespace {

class SessionWireTest : public apitest::ApiSessionTest
{
protected:
    apitest::EventLog log{*api};
};

// Frames written by the trading library's token table and the general framing, session id 7.
TEST_F(SessionWireTest, GoldenFrames)
{
    const struct
    {
        std::function<void()> send;
        QByteArray frame;
    } cases[] = {
        {[&] { api->GetAccComplementData(12, 34); }, R"x(.YVlA%M%AH;vAZWO#`<w:A=@5Us?<7&h,G)_ 12G)_34+3!)x"},
        {[&] { api->StartMarket(); }, R"x(ClTrN>m770?!bj9^DhbG'E>_<gs?<7&h,+3!)x"},
        {[&] { api->GetFloatingStatus(0); }, R"x(Iq],%4_m\?57omJ+VUe:=xO=L:s?<7&h,G)_0G)_G)_G)_G)_1+3!)x"},
    };
    for (const auto &c : cases) {
        logIn(7);
        c.send();
        ASSERT_EQ(conn->sent.size(), 1);
        EXPECT_EQ(conn->sent[0].toLatin1(), c.frame);
        session->Disconnect(false);
    }
}

TEST_F(SessionWireTest, AnswersNoHandlerClaimsAreDroppedAndTheQueueMovesOn)
{
    logIn();
    api->BroadcastMessage(5, "hello");
    api->DisconnectSession(CLIENT_USER_TYPE, 77);
    api->GetClients(3);
    serverSends(qdg::RESULT_TOKEN, {"1"});
    serverSends(qdg::RESULT_TOKEN, {"1"});
    serverSendsRows({{"1", "first"}});
    EXPECT_EQ(log.entries, QStringList{"ClientsRecieved(False|[1,first]|1|2)"});
    EXPECT_TRUE(session->LogedOn());
    EXPECT_EQ(conn->sent.size(), 4); // the three requests and the rows' acknowledgement
}

// The session pads a short row to the first row's width; Parameters is the last row's count.
TEST_F(SessionWireTest, RowsAreAsWideAsTheFirst)
{
    logIn();
    api->GetOpenPositions(4, 40);
    serverSendsRows({{"10", "EURUSD", "1.1"}, {"11"}, {"12", "GBPUSD"}});
    EXPECT_EQ(log.entries, QStringList{"OpenPositionsRecieved(False|[10,EURUSD,1.1;11,,;12,GBPUSD,]|3|2)"});
    log.entries.clear();
    api->GetPendingOrders(4, 40);
    serverSends(qdg::NO_ROWS_TOKEN);
    EXPECT_EQ(log.entries, QStringList{"PendingOrdersRecieved(True|[]|0|0)"});
}

// A malformed answer faults inside the result operation; the session's receive path drops the
// connection and logs in again. No event was raised.
TEST_F(SessionWireTest, AMalformedAnswerDisconnectsAndLogsInAgain)
{
    const struct
    {
        const char *what;
        std::function<void(orbiton::CClientServer &)> send;
        QStringList answer;
    } cases[] = {
        {"too short", [](auto &a) { a.NewOrder(1, 2, 3, BuyType, 1, 1.1, 100, 12, "", "", "", ""); },
         {"1", "2", "sys", "1", "1", "1.1"}},
        {"number out of range", [](auto &a) { a.GetAccSummaries(4, 40); }, {"99999", "1", "2", "3", "4", "5", "6", "7"}},
        {"flag not a number", [](auto &a) { a.GetAccComplementData(4, 40); }, {"1", "4", "40", "0", "d", "", "0", "p"}},
    };
    for (const auto &c : cases) {
        logIn();
        c.send(*api);
        ASSERT_EQ(conn->sent.size(), 1) << c.what;
        serverSends(qdg::RESULT_TOKEN, c.answer);
        EXPECT_FALSE(session->LogedOn()) << c.what;
        EXPECT_TRUE(log.entries.isEmpty()) << c.what;
        conn->sent.clear();
        fake.clock().advance(60000); // the reconnect delay
        conn->setState(platform::StateConnected);
        EXPECT_EQ(loginsSent(), 1) << c.what;
        session->Disconnect(false);
    }
}

} // namespace
