// Results: one-row and multi-row results, lost-row recovery, and their dispatch to handlers.

#include "general/protocol.h"
#include "tests/session_client/result_handler.h"
#include "tests/session_client/session_fixture.h"

using namespace sessiontest;

namespace {

// Two handlers are registered before login, so every test starts logged in with session id 77 and
// empty logs.
class ResultsTest : public SessionTest
{
protected:
    ResultsTest()
    {
        session->AddClientServerObject(first);
        session->AddClientServerObject(second);
        // This listener runs after the fixture's own State listener, so a dropped connection adds
        // "lost" after "State(false)".
        session->State.connect([this](bool up) {
            if (!up)
                log << "lost";
        });
        // logIn clears the log, the sent messages and the modes, so the tests see only what they
        // cause themselves.
        logIn();
    }

    // Uses session id 77, the id logIn grants, so the result matches what the session sends once
    // logged in.
    QString lost(int row) const { return clientRequest(qdg::RESULT_LOST_TOKEN, 77, {QString::number(row)}); }
    QString ok() const { return clientRequest(qdg::RESULT_OK_TOKEN, 77); }
    // Each "index:text" entry splits on ':' into parameters, so "1:a" gives {"1","a"} and "1:"
    // gives {"1",""}, an empty row text.
    void rows(const QStringList &indexAndText)
    {
        for (const QString &entry : indexAndText)
            serverSends(qdg::RESULT_TOKEN, entry.split(':'));
    }

    // Both handlers claim 104, so that token tests which of them wins; 105 belongs to first alone
    // and 106 to second alone.
    std::shared_ptr<RecordingHandler> first = std::make_shared<RecordingHandler>(std::set<qint16>{104, 105}, "first");
    std::shared_ptr<RecordingHandler> second = std::make_shared<RecordingHandler>(std::set<qint16>{104, 106}, "second");
};

TEST_F(ResultsTest, OneRowResultsGoToTheFirstHandlerClaimingTheWaitingToken)
{
    first->request(104, {"a"});
    EXPECT_EQ(conn->sent, QStringList{clientRequest(104, 77, {"a"})});
    second->request(106);
    second->request(107);
    // The two requests from second wait in the queue until the 104 request is answered.
    EXPECT_EQ(conn->sent.size(), 1); // one request on the wire at a time

    serverSends(qdg::MESSAGE_TOKEN, {"hello", ""});     // a push, not the answer
    // Three values with an empty middle one; the expected text shows them as x||z with a count of
    // 3.
    serverSends(qdg::RESULT_TOKEN, {"x", "", "z"});     // answers 104: both claim it, the first wins
    serverSends(qdg::RESULT_TOKEN);                     // answers 106
    serverSends(qdg::RESULT_TOKEN, {"dropped"});        // answers 107: nobody claims it
    EXPECT_EQ(first->results, QStringList{"first one(104,3,x||z)"});
    EXPECT_EQ(second->results, QStringList{"second one(106,0,)"});
    EXPECT_EQ(log, QStringList{"DataRecieved(9,2,hello|)"});
    // Each answer releases the next queued request, so all three have gone out by the end.
    EXPECT_EQ(conn->sent, QStringList({clientRequest(104, 77, {"a"}), clientRequest(106, 77),
                                       clientRequest(107, 77)}));
    EXPECT_EQ(modes.last(), qdc::NormalMode);
}

TEST_F(ResultsTest, MultiRowResultsAskForLostRowsInOrderAndAcknowledgeOnceComplete)
{
    struct Case
    {
        const char *name;
        QStringList arrivals; // "count", then "index:text" rows
        QStringList sent;     // what the session sends in reply, in order
        QString delivered;
    };
    // Joins cells inside one row text, to build rows that have several cells.
    const QString c = qdg::CRow::CellDelimiter();
    // In the first case, the repeated row 3 means row 2 is missing, so lost(2) goes out; when 2:b
    // arrives every row is present and ok() follows. Each repeat asks for one missing row, in
    // ascending order.
    const Case cases[] = {
        {"repeat in place of a lost row", {"3", "1:a", "3:c", "3:c", "2:b"}, {lost(2), ok()},
         "first multi(105,0,3,1,a;b;c)"},
        {"rows in any order", {"2", "2:b", "1:a"}, {ok()}, "first multi(105,0,2,1,a;b)"},
        {"two lost rows asked in ascending order", {"4", "4:d", "4:d", "4:d", "4:d", "1:a", "3:c", "2:b"},
         {lost(1), lost(2), lost(3), ok()}, "first multi(105,0,4,1,a;b;c;d)"},
        {"an empty row arrived and is not lost", {"2", "1:", "2:b"}, {ok()}, "first multi(105,0,2,1,;b)"},
        {"more repeats than rows never hang", {"2", "1:a", "1:a", "1:a", "2:b"}, {lost(2), lost(2), ok()},
         "first multi(105,0,2,1,a;b)"},
        {"short rows are padded to the first row's width",
         {"3", "1:a" + c + "b" + c + "c", "2:d" + c + "e", "3:f" + c + "g" + c + "h"}, {ok()},
         "first multi(105,0,3,3,a|b|c;d|e|;f|g|h)"},
        {"a count below 1 is an empty result", {"0"}, {ok()}, "first multi(105,1,0,0,)"},
        {"a negative count too", {"-2"}, {ok()}, "first multi(105,1,0,0,)"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        first->results.clear();
        first->request(105);
        // Cleared after the request so that only the replies to the rows are compared.
        conn->sent.clear();
        serverSends(qdg::RESULT_COUNT_TOKEN, {k.arrivals.first()});
        rows(k.arrivals.mid(1));
        EXPECT_EQ(conn->sent, k.sent);
        EXPECT_EQ(first->results, QStringList{k.delivered});
        // The request completed: the next result is a one-row result again.
        first->request(105);
        serverSends(qdg::RESULT_TOKEN, {"one"});
        EXPECT_EQ(first->results.last(), "first one(105,1,one)");
        EXPECT_TRUE(session->LogedOn());
    }
}

TEST_F(ResultsTest, NoRowsDeliversAnEmptyResultWithoutAcknowledging)
{
    first->request(105);
    conn->sent.clear();
    serverSends(qdg::RESULT_COUNT_TOKEN, {"3"});
    rows({"1:a"});
    // NO_ROWS ends the result while rows are still pending: the row already received is discarded
    // and no ok() is sent.
    serverSends(qdg::NO_ROWS_TOKEN);
    EXPECT_EQ(first->results, QStringList{"first multi(105,1,0,0,)"});
    EXPECT_TRUE(conn->sent.isEmpty());
}

TEST_F(ResultsTest, MalformedRowsDropTheConnectionAndLogInAgain)
{
    const QString c = qdg::CRow::CellDelimiter();
    const QList<QStringList> cases = {
        {"2", "1:a", "2:b" + c + "c"}, // more cells than the first row
        {"2", "3:a"},                   // no such row
        {"2", "x:a"},                   // no row number
        {"2000000"},                    // a count no result has
        {"1e12"},                       // beyond 32 bits
    };
    for (const QStringList &arrivals : cases) {
        SCOPED_TRACE(arrivals.join(' ').toStdString());
        // The previous case dropped the connection, so every case logs in again on a fresh state.
        logIn();
        first->request(105);
        serverSends(qdg::RESULT_COUNT_TOKEN, {arrivals.first()});
        rows(arrivals.mid(1));
        // A malformed stream delivers no partial result.
        EXPECT_TRUE(first->results.isEmpty());
        EXPECT_EQ(log.last(), "lost");
        conn->setState(platform::StateConnected); // the re-login goes out on the new connection
        // The re-login carries session id 77, the one granted by logIn.
        EXPECT_EQ(conn->sent.last(), login(77));
    }
}

} // namespace
