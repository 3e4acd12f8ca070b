/*
 * Exercises CProcess, which builds requests and responses through its framing, parses incoming
 * commands into token id, session id and parameters, keeps row cells and sends its text over a
 * child connection. The fixture gives it the sample token table and a fake connection that is
 * connected and tagged with session id 12. sentText() clears the fake's record, sends, and returns
 * the first text sent. In the frames, s?< comes before the session id, &h, after it, G)_ before
 * each parameter and +3! at the end.
 */
#include "general/process.h"
#include "platform/fault.h"
#include "tests/general/sample_tokens.h"
#include "tests/support/fake_connection.h"

#include <gtest/gtest.h>

#include <QObject>

using qdg::CProcess;
using qdg::SendResultEnum;

namespace {

// Wire text of a built-in token id, used to build expected frames.
QString wire(qint16 id)
{
    return qdg::lowlevel::wireString(id).toString();
}

class CProcessTest : public ::testing::Test
{
protected:
    CProcessTest()
    {
        // Lets application ids such as SampleTokens::Prices map to their strings.
        process.SetTokens(std::make_shared<testsupport::SampleTokens>());
        connection->setState(platform::StateConnected);
        // ValidateSID and SessionDescriptions later read the session id from this tag.
        connection->setTag(QVariantMap{{QStringLiteral("SID"), 12}});
        process.SetChild(connection);
    }

    // The text the message puts on the wire.
    QString sentText()
    {
        connection->sent.clear();
        EXPECT_EQ(process.Send(connection.get()), SendResultEnum::SentSuccessfully);
        return connection->sent.value(0);
    }

    std::shared_ptr<testsupport::FakeConnection> connection = std::make_shared<testsupport::FakeConnection>();
    CProcess process;
};

} // namespace

TEST_F(CProcessTest, NewMessage)
{
    CProcess fresh;
    EXPECT_EQ(fresh.TokenID(), 0);
    // A fresh message has no command session id, shown as -100, and a session id of -1.
    EXPECT_EQ(fresh.CommandSID(), -100);
    EXPECT_EQ(fresh.SID(), -1);
    EXPECT_EQ(fresh.Parameters(), 0);
    EXPECT_TRUE(fresh.HasTheseParameters(0));
    EXPECT_EQ(fresh.ProcessDescription(), "'' ");
    EXPECT_EQ(fresh.Child(), nullptr);
    EXPECT_EQ(CProcess::ParameterDefaultValue(), "!&NS&!");
}

TEST_F(CProcessTest, DefinesRequestsUpToTheFirstNotSpecified)
{
    // The list stops at the fourth value, the not-specified marker, so the fifth is never written.
    // As a result Parameters() is 3 and ParameterValue(4) returns the invalid-parameter text.
    process.DefineRequestByToken(12, 5, qdg::RESULT_LOST_TOKEN, {"1", "2", "3", "!&NS&!", "5"});
    EXPECT_EQ(process.SID(), 12);
    EXPECT_EQ(process.TokenID(), qdg::RESULT_LOST_TOKEN);
    EXPECT_EQ(process.Parameters(), 3);
    EXPECT_EQ(process.ParameterValue(3), "3");
    EXPECT_EQ(process.ParameterValue(4), "%$#InVaLID");
    EXPECT_EQ(sentText(), wire(2) + "s?<12&h,G)_1G)_2G)_3+3!");

    process.DefineRequestByToken(7, 5, testsupport::SampleTokens::Prices, {"!&NS&!", "x"});
    EXPECT_EQ(process.Parameters(), 0);
    // A leading not-specified value leaves no parameters, so the frame is just the token string,
    // s?<7&h, and the terminator.
    EXPECT_EQ(sentText(), "Pq7&w(2Lr;9dZ^x]Vb=Yt4nM_es?<7&h,+3!");

    process.DefineResponseByToken(1, qdg::TIME_TOKEN, {"09:30"});
    EXPECT_EQ(process.SID(), 7); // a response leaves the session id alone
    // A response frame has no session id, so s?< is followed directly by the first G)_.
    EXPECT_EQ(sentText(), wire(13) + "s?<G)_09:30+3!");
}

TEST_F(CProcessTest, RefusedRequestLeavesTheMessageAsItWas)
{
    process.DefineRequestByToken(3, 5, qdg::LOGIN_TOKEN, {"user", "pw"});
    const QString before = sentText();
    // Values holding the terminator or the parameter marker, and a list of 51 values, make both
    // Define calls throw. The last checks show that the earlier request is kept unchanged.
    for (const QString bad : {"pw+3!", "a G)_ b"}) {
        EXPECT_THROW(process.DefineRequestByToken(9, 5, qdg::RESULT_OK_TOKEN, {"user", bad}), platform::Fault);
        EXPECT_THROW(process.DefineResponseByToken(5, qdg::RESULT_TOKEN, {bad}), platform::Fault);
    }
    EXPECT_THROW(process.DefineRequestByToken(9, 5, qdg::LOGIN_TOKEN, QStringList(51, "p")), platform::Fault);
    EXPECT_EQ(process.SID(), 3);
    EXPECT_EQ(process.TokenID(), qdg::LOGIN_TOKEN);
    EXPECT_EQ(process.Parameters(), 2);
    EXPECT_EQ(sentText(), before);
}

TEST_F(CProcessTest, ParsesCommands)
{
    // The token is read from the text before s?<, the session id from between s?< and &h,, and the
    // parameters from after each G)_. An empty value still counts, and R,@ inside a value is kept.
    process.DefineProcessByCommand(1, wire(4) + "s?<44&h,G)_12G)_abcG)_G)_R,@x");
    EXPECT_EQ(process.TokenID(), qdg::RESULT_TOKEN);
    EXPECT_EQ(process.CommandSID(), 44);
    EXPECT_EQ(process.Parameters(), 4);
    EXPECT_TRUE(process.HasTheseParameters(4));
    EXPECT_EQ(process.ParameterValue(1), "12");
    EXPECT_EQ(process.ParameterValue(3), "");
    EXPECT_EQ(process.ParameterValue(4), "R,@x");
    // Parameters are numbered from 1, and index 0 throws.
    EXPECT_THROW(process.ParameterValue(0), platform::Fault);

    // A parameter holding the missing-parameter marker ends the list.
    process.DefineProcessByCommand(1, wire(4) + "s?<G)_aG)_%$#InVaLIDG)_c");
    EXPECT_EQ(process.Parameters(), 1);
    // There is no &h, here, so the command session id falls back to -100.
    EXPECT_EQ(process.CommandSID(), -100);

    // An unknown token: no parameters are read.
    process.DefineProcessByCommand(1, "unknowns?<5&h,G)_a");
    EXPECT_EQ(process.TokenID(), 0);
    EXPECT_EQ(process.CommandSID(), 5);
    EXPECT_EQ(process.Parameters(), 0);
    // An index past the count returns the invalid-parameter text rather than throwing.
    EXPECT_EQ(process.ParameterValue(1), "%$#InVaLID");
}

TEST_F(CProcessTest, DescribesWhenTheSystemLevelReachesTheMessageLevel)
{
    // A description is built only when the message level, the first argument, is at most the
    // system level of 5. Otherwise the previous description stays.
    process.SetSystemLogLevel(5);
    process.DefineProcessByCommand(5, wire(4) + "s?<G)_12G)_abc");
    EXPECT_EQ(process.ProcessDescription(), "'LOW4' P1=(12) , P2=(abc)");
    process.DefineRequestByToken(1, 6, qdg::LOGIN_TOKEN, {"u"});
    EXPECT_EQ(process.ProcessDescription(), "'LOW4' P1=(12) , P2=(abc)"); // level 6 is not described
    process.DefineRequestByToken(1, 4, qdg::LOGIN_TOKEN, {"u"});
    EXPECT_EQ(process.ProcessDescription(), "'LOW1' P1=(u)");
}

TEST_F(CProcessTest, SendResults)
{
    process.DefineResponseByToken(1, qdg::RESULT_TOKEN, {"x"});
    // A missing connection and a failing send both give SentFailedError. A closed connection gives
    // SentFailedZeroPort and puts nothing on the wire.
    EXPECT_EQ(process.Send(nullptr), SendResultEnum::SentFailedError);
    connection->setFailSends(true);
    EXPECT_EQ(process.Send(connection.get()), SendResultEnum::SentFailedError);
    connection->setFailSends(false);
    connection->setState(platform::StateClosed); // local port 0
    EXPECT_EQ(process.Send(connection.get()), SendResultEnum::SentFailedZeroPort);
    EXPECT_TRUE(connection->sent.isEmpty());
    EXPECT_EQ(int(SendResultEnum::SentFailedZeroPort), 2);
    EXPECT_EQ(int(SendResultEnum::SentFailedError), 2);
}

TEST_F(CProcessTest, SendResultGoesOverTheOwnConnection)
{
    // SendResult builds a RESULT_TOKEN response and sends it over the child set in the fixture.
    // Even 31 values throw, fewer than the 51 that the Define calls refuse.
    process.SendResult({"a", "b", "c"});
    ASSERT_EQ(connection->sent.size(), 1);
    EXPECT_EQ(connection->sent[0], wire(4) + "s?<G)_aG)_bG)_c+3!");
    EXPECT_EQ(process.TokenID(), qdg::RESULT_TOKEN);
    EXPECT_THROW(process.SendResult(QStringList(31, "v")), platform::Fault);
}

TEST_F(CProcessTest, RowCells)
{
    // Cells are split on R,@, so two delimiters in a row give an empty middle cell. Cells are
    // numbered from 1 to the count, indexes outside that range throw, and a later DifineRow
    // replaces every cell.
    process.DifineRow("aR,@R,@c");
    EXPECT_EQ(process.RowCellsCount(), 3);
    EXPECT_EQ(process.RowCell(1), "a");
    EXPECT_EQ(process.RowCell(2), "");
    EXPECT_EQ(process.RowCell(3), "c");
    EXPECT_THROW(process.RowCell(0), platform::Fault);
    EXPECT_THROW(process.RowCell(4), platform::Fault);
    process.DifineRow("z");
    EXPECT_EQ(process.RowCellsCount(), 1);
    EXPECT_EQ(process.RowCell(1), "z");
}

TEST_F(CProcessTest, SessionChecksAndConnectionTexts)
{
    process.DefineProcessByCommand(1, wire(4) + "s?<12&h,G)_x");
    // ValidateSID compares the command's session id with the SID in the connection tag, which may
    // be a map entry or a QObject property. A missing id or -1 on both sides fails. An empty tag
    // or a message without a child throws.
    EXPECT_TRUE(process.ValidateSID());
    EXPECT_EQ(process.IQueueNode_ID(), "12");
    EXPECT_EQ(process.IQueueNode_toString(), "From:127.0.0.1 Process:" + wire(4) + "s?<12&h,G)_x");
    // The session text is the tag's id in angle brackets followed by the peer address and port;
    // with no tag or no connection it is empty.
    EXPECT_EQ(CProcess::SessionDescriptions(connection.get()), "<12> 127.0.0.1(50123)");

    process.DefineProcessByCommand(1, wire(4) + "s?<G)_x"); // no session id
    EXPECT_FALSE(process.ValidateSID());
    connection->setTag(QVariantMap{{QStringLiteral("SID"), -1}});
    process.DefineProcessByCommand(1, wire(4) + "s?<-1&h,G)_x");
    EXPECT_FALSE(process.ValidateSID());

    QObject session; // the tag may also hold an object with a SID property
    session.setProperty("SID", 12);
    connection->setTag(QVariant::fromValue(&session));
    process.DefineProcessByCommand(1, wire(4) + "s?<12&h,G)_x");
    EXPECT_TRUE(process.ValidateSID());

    connection->setTag(QVariant());
    EXPECT_THROW(process.ValidateSID(), platform::Fault);
    EXPECT_EQ(CProcess::SessionDescriptions(connection.get()), "");
    CProcess unconnected;
    EXPECT_THROW(unconnected.ValidateSID(), platform::Fault);
    EXPECT_THROW(unconnected.ID(), platform::Fault);
    EXPECT_EQ(CProcess::SessionDescriptions(nullptr), "");
}

TEST_F(CProcessTest, SplitsThroughItsFraming)
{
    QStringList rows;
    // SplitBuffer returns the number of complete frames and refills rows. ClearBuffer drops the
    // leftover "b", so it does not lead the next frame.
    EXPECT_EQ(process.SplitBuffer("a+3!b", rows), 1);
    process.ClearBuffer();
    EXPECT_EQ(process.SplitBuffer("c+3!", rows), 1);
    EXPECT_EQ(rows.first(), "c");
}
