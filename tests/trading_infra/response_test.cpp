// The server-side result set: rows built cell by cell, the count then the rows, lost rows sent
// again, each row logged through the event manager before it leaves.

#include "trading/infrastructure/response.h"

#include "tests/support/fake_connection.h"
#include "tests/trading_infra/test_helpers.h"

#include <QVariantMap>

using kestro::CResponse;

namespace {

const QString Ns = QStringLiteral("!&NS&!");

// A CResponse wired to a fake connection that counts as connected and is tagged with sid 7, plus
// an event manager whose log entries are captured. Each captured entry records the level, the
// message and how many messages the connection had sent by then, so a test can tell whether a row
// was logged before or after its own send.
class ResponseTest : public ::testing::Test
{
protected:
    ResponseTest()
    {
        conn->setState(platform::StateConnected);
        // The sid 7 in this tag is the "<7>" that appears in the row log lines.
        conn->setTag(QVariantMap{{QStringLiteral("sid"), 7}});
        response.SetChild(conn);
        response.SetEventManager(events);
        events->AddLogEntry.connect([this](QString &msg, qint16 &level) {
            // "sent before: 1" on row 1's entry means only the count had gone out, so the row was
            // logged before it was sent.
            log << QStringLiteral("%1|%2|sent before: %3").arg(level).arg(msg).arg(conn->sent.size());
        });
    }

    // AddRow closes the cells added since the last row; a row with no cells faults, as
    // FaultsMakeHandleReturnFalse shows.
    void addRow(const QVariantList &cells)
    {
        for (const QVariant &cell : cells)
            response.AddCell(cell);
        response.AddRow();
    }

    // Builds the expected framed message for a token and its parameters, so the expectations do
    // not hard-code the framing.
    QString wire(qint32 token, const QStringList &params) const { return protocol.Response(token, params) ; }

    std::shared_ptr<testsupport::FakeConnection> conn = std::make_shared<testsupport::FakeConnection>();
    std::shared_ptr<kestro::CEventManager> events = std::make_shared<kestro::CEventManager>();
    CResponse response;
    kestro::CDataProtocol protocol;
    QStringList log;
};

} // namespace

TEST_F(ResponseTest, HandleSendsCountThenRowsEachLoggedBeforeItGoes)
{
    addRow({QStringLiteral("EURUSD"), 1.5, 3});
    addRow({QStringLiteral("GBPUSD"), QString(), -2});
    EXPECT_EQ(response.Results(), 2);

    EXPECT_TRUE(response.Handle());
    EXPECT_TRUE(response.Handled());
    // Cells are joined with "R,@": 1.5 becomes "1.5", 3 becomes "3", and the empty QString becomes
    // an empty cell between two separators.
    const QString row1 = QStringLiteral("EURUSDR,@1.5R,@3");
    const QString row2 = QStringLiteral("GBPUSDR,@R,@-2");
    EXPECT_EQ(conn->sent, (QStringList{wire(kestro::RESULT_COUNT_TOKEN, {"2"}), wire(kestro::RESULT_TOKEN, {"1", row1}),
                                       wire(kestro::RESULT_TOKEN, {"2", row2})}));
    EXPECT_TRUE(conn->sent.at(0).endsWith(QStringLiteral("G)_2+3!"))) << "the count is the only parameter";
    // The count message is not logged; each row's log entry comes before its send.
    EXPECT_EQ(log, (QStringList{"2|Dispatcher sent row 1 <<" + row1 + ">> to <7> 127.0.0.1(50123)|sent before: 1",
                                "2|Dispatcher sent row 2 <<" + row2 + ">> to <7> 127.0.0.1(50123)|sent before: 2"}));
}

TEST_F(ResponseTest, LostRowsAreSentAgainInTheOrderReported)
{
    // Each row holds one cell equal to its own number, so a resent row shows as {"n", "n"}.
    for (int i = 1; i <= 5; ++i)
        addRow({i});
    ASSERT_TRUE(response.Handle());
    conn->sent.clear();

    // Rows are numbered from 1; the reported numbers are resent in the order given, not sorted.
    response.ResultNotRecieved(3);
    response.ResultNotRecieved(5);
    EXPECT_TRUE(response.HasNotRecievedResults());
    EXPECT_TRUE(response.SendNotRecievedResults());
    EXPECT_EQ(conn->sent, (QStringList{wire(kestro::RESULT_TOKEN, {"3", "3"}), wire(kestro::RESULT_TOKEN, {"5", "5"})}));
    EXPECT_FALSE(response.HasNotRecievedResults());
}

TEST_F(ResponseTest, ARowNumberOutsideTheResultStopsTheResendAndKeepsTheRest)
{
    addRow({QStringLiteral("a")});
    addRow({QStringLiteral("b")});
    // Row 2 is valid, 0 is outside rows 1..2, and row 1 is valid.
    for (double id : {2.0, 0.0, 1.0})
        response.ResultNotRecieved(id);
    conn->sent.clear();
    // Row 2 goes out, then the 0 ends the pass with false before row 1 is reached; Handle was
    // never called, and the resend works without it.
    EXPECT_FALSE(response.SendNotRecievedResults());
    EXPECT_EQ(conn->sent, QStringList{wire(kestro::RESULT_TOKEN, {"2", "b"})});
    EXPECT_TRUE(response.HasNotRecievedResults());
    EXPECT_TRUE(response.SendNotRecievedResults()); // row 1 is still listed
    EXPECT_EQ(conn->sent.last(), wire(kestro::RESULT_TOKEN, {"1", "a"}));
}

TEST_F(ResponseTest, FaultsMakeHandleReturnFalse)
{
    // An empty row is refused, both before any row and right after one.
    EXPECT_FAULT(response.AddRow(), platform::FaultKind::InvalidProcedureCall);
    addRow({QStringLiteral("a")});
    EXPECT_FAULT(response.AddRow(), platform::FaultKind::InvalidProcedureCall); // the next row is empty again

    CResponse noConnection;
    // No connection was set, so there is nowhere to send.
    EXPECT_FALSE(noConnection.Handle());

    CResponse noEvents;
    noEvents.SetChild(conn);
    noEvents.AddCell(1);
    noEvents.AddRow();
    EXPECT_FALSE(noEvents.Handle());
    EXPECT_FALSE(noEvents.Handled());

    // A cell that would break the framing never reaches the wire.
    response.AddCell(QStringLiteral("x+3!y"));
    response.AddRow();
    conn->sent.clear();
    EXPECT_FALSE(response.Handle());
    EXPECT_EQ(conn->sent.size(), 2); // the count and row 1 went; the broken row did not

    // Once sends fail, Handle reports false even though every row is now well formed.
    conn->setFailSends(true);
    EXPECT_FALSE(response.Handle());
}

TEST_F(ResponseTest, HandleWithoutRowsSendsTheCountAlone)
{
    // With no rows, only a count of "0" is sent and nothing is logged.
    EXPECT_TRUE(response.Handle());
    EXPECT_EQ(conn->sent, QStringList{wire(kestro::RESULT_COUNT_TOKEN, {"0"})});
    EXPECT_TRUE(log.isEmpty());
}
