/*
 * Checks the result-set response against a fake connection. Rows added with AddResult are counted,
 * and Handle sends a count message followed by each row and logs one entry per message sent. Rows
 * reported lost by number are sent again in the order reported. Each fault case makes Handle
 * return false and leaves the response unhandled. Every test starts from a ResponseRig whose
 * connection is connected and tagged with SID 12, and whose event manager's log signal is
 * recorded.
 */
#include "general/response.h"
#include "general/low_level_tokens.h"
#include "tests/support/fake_connection.h"

#include <gtest/gtest.h>

namespace {

// Gives the wire text of row n: the result token's string plus a fixed suffix with n inserted
// twice, so rows differ only in their number.
QString row(int n)
{
    return qdg::lowlevel::wireString(qdg::RESULT_TOKEN).toString() + QStringLiteral("s?<G)_%1G)_r%1").arg(n);
}

// A result set on a connected fake connection, its log lines recorded.
struct ResponseRig
{
    // The connection is made connected and given an SID tag before it is attached, because a tag
    // without SID makes Handle fail (see the fault cases).
    ResponseRig()
    {
        connection->setState(platform::StateConnected);
        connection->setTag(QVariantMap{{QStringLiteral("SID"), 12}});
        response.SetChild(connection);
        response.SetEventManager(events);
        // The slot captures this, so the recorded lines belong to this rig's lists.
        events->AddLogEntry.connect([this](QString &msg, qint16 &level) {
            logLines << msg;
            levels << level;
        });
    }

    // Rows are numbered from 1, the same numbers ResultNotRecieved takes.
    void addRows(int count)
    {
        for (int i = 1; i <= count; ++i)
            response.AddResult(row(i));
    }

    std::shared_ptr<testsupport::FakeConnection> connection = std::make_shared<testsupport::FakeConnection>();
    // The no-event-manager case resets this pointer, after which Handle gets one message out and
    // then fails.
    std::shared_ptr<qdg::CEventManager> events = std::make_shared<qdg::CEventManager>();
    qdg::CResponse response;
    QStringList logLines;
    QList<qint16> levels;
};

// The rig is inherited so that test bodies use its members directly.
class CResponseTest : public ::testing::Test, protected ResponseRig
{
};

TEST_F(CResponseTest, HandleSendsTheCountFirstThenEveryRowAndLogsEachMessage)
{
    addRows(3);
    // The row count is reported as a double.
    EXPECT_EQ(response.Results(), QVariant(3.0));
    EXPECT_TRUE(response.Handle());
    EXPECT_TRUE(response.Handled());
    // The count travels as the first parameter, where the session client reads it.
    const QString count = R"(LYa6T>1wvWP.At0T@HUj9m(Bjns?<G)_3+3!)";
    EXPECT_EQ(connection->sent, QStringList({count, row(1), row(2), row(3)}));
    // Four entries for three rows, because the count message is logged too, all at level 2.
    ASSERT_EQ(logLines.size(), 4);
    EXPECT_EQ(levels, QList<qint16>({2, 2, 2, 2}));
    // Entry 1 belongs to row 1, and its prefix names the peer, its port and the SID taken from the
    // tag.
    EXPECT_EQ(logLines[1], "Dispatcher sends msg to 127.0.0.1(50123) [12]: " + row(1));
}

TEST_F(CResponseTest, HandleWithoutRowsSendsOnlyTheCount)
{
    EXPECT_TRUE(response.Handle());
    EXPECT_EQ(connection->sent, QStringList({R"(LYa6T>1wvWP.At0T@HUj9m(Bjns?<G)_0+3!)"}));
}

TEST_F(CResponseTest, LostRowsAreSentAgainInTheOrderReported)
{
    addRows(5);
    // Rows 3 and 5 are reported lost. The resend sends exactly those, in report order, logs each
    // one and empties the list.
    response.ResultNotRecieved(3);
    response.ResultNotRecieved(5);
    EXPECT_TRUE(response.HasNotRecievedResults());
    EXPECT_TRUE(response.SendNotRecievedResults());
    EXPECT_EQ(connection->sent, QStringList({row(3), row(5)}));
    EXPECT_FALSE(response.HasNotRecievedResults());
    EXPECT_EQ(logLines.size(), 2);
}

TEST_F(CResponseTest, AnUnknownRowNumberStopsTheResendAndKeepsTheRest)
{
    addRows(2);
    // Rows run 1 to 2, so 0 and 3 are both unknown. In each pass, row 1 is sent, the unknown
    // number stops the call with false and is consumed, and row 2 is left for the next call.
    for (double bad : {0.0, 3.0}) {
        SCOPED_TRACE(bad);
        connection->sent.clear();
        response.ResultNotRecieved(1);
        response.ResultNotRecieved(bad);
        response.ResultNotRecieved(2);
        EXPECT_FALSE(response.SendNotRecievedResults());
        EXPECT_EQ(connection->sent, QStringList({row(1)}));
        EXPECT_TRUE(response.HasNotRecievedResults());
        // What is left is the row after the bad one.
        EXPECT_TRUE(response.SendNotRecievedResults());
        EXPECT_EQ(connection->sent, QStringList({row(1), row(2)}));
    }
}

TEST_F(CResponseTest, FaultsMakeHandleReturnFalseWithoutMarkingItHandled)
{
    struct Case
    {
        const char *name;
        std::function<void(ResponseRig &)> arrange;
        int sent;
    };
    // Losing the connection or failing the send gets nothing out. Losing the event manager or the
    // SID gets one message out before Handle fails.
    const Case cases[] = {
        {"no connection", [](ResponseRig &t) { t.response.SetChild(nullptr); }, 0},
        {"failing send", [](ResponseRig &t) { t.connection->setFailSends(true); }, 0},
        {"no event manager", [](ResponseRig &t) { t.events.reset(); }, 1},
        {"tag without SID", [](ResponseRig &t) { t.connection->setTag(QVariant()); }, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig per case keeps one case's arrangement from carrying into the next.
        ResponseRig fresh;
        fresh.addRows(1);
        c.arrange(fresh);
        EXPECT_FALSE(fresh.response.Handle());
        EXPECT_FALSE(fresh.response.Handled());
        EXPECT_EQ(fresh.connection->sent.size(), c.sent);
    }
}

} // namespace
