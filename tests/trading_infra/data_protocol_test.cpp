// The trading library's framing: writing with up to 56 parameters, reading back, the stream
// splitter and the members the general framing does not have.

#include "trading/infrastructure/data_protocol.h"
#include "trading/infrastructure/token_table.h"

#include "test_helpers.h"
#include "tests/support/fake_connection.h"

#include <gtest/gtest.h>

#include <QVariantMap>

using namespace kestro;

namespace {

// Parameter i holds the text of i, so any position can be checked by its value; numbered(3) gives
// "1", "2", "3".
QStringList numbered(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QString::number(i);
    return list;
}

} // namespace

// The expected strings give the layout: token text, then TokenEnd. Requests add the sid and "&h,".
// Each parameter is preceded by "G)_", and "+3!" ends the message. Responses have no sid part.
TEST(DataProtocol, RequestAndResponseLayout)
{
    CDataProtocol p;
    const QString token = p.TokenDescription(RESULT_LOST_TOKEN);
    EXPECT_EQ(p.Request(RESULT_LOST_TOKEN, {"7"}), token + "s?<-1&h,G)_7+3!"); // sid -1 until set
    p.SetSid(12);
    EXPECT_EQ(p.Request(RESULT_LOST_TOKEN, {"7"}), token + "s?<12&h,G)_7+3!");
    // An empty middle parameter still gets its prefix, so two prefixes stand side by side.
    EXPECT_EQ(p.Response(RESULT_LOST_TOKEN, {"a", "", "b"}), token + "s?<G)_aG)_G)_b+3!");
    // The list ends at the first not-specified marker, whatever follows.
    EXPECT_EQ(p.Response(RESULT_TOKEN, {"a", "!&NS&!", "c"}), p.TokenDescription(RESULT_TOKEN) + "s?<G)_a+3!");
    // A marker in first place leaves an empty list, so only the token, TokenEnd and terminator
    // remain.
    EXPECT_EQ(p.Response(RESULT_TOKEN, {"!&NS&!", "c"}), p.TokenDescription(RESULT_TOKEN) + "s?<+3!");
    // Id 15 has no wire string in this table.
    EXPECT_EQ(p.Response(15), "s?<+3!");
}

TEST(DataProtocol, FiftySixParametersRoundTrip)
{
    CDataProtocol p;
    // chopped(3) drops the three-character terminator, so the reading calls below see the message
    // in the same form the splitter gives.
    const QString msg = p.Request(MARKET_DATA_TOKEN, numbered(56)).chopped(3); // as the splitter hands it out
    EXPECT_EQ(p.TokenID(msg), MARKET_DATA_TOKEN);
    EXPECT_EQ(p.RequestSID(msg), -1);
    for (int i = 1; i <= 56; ++i)
        EXPECT_EQ(p.ParameterValue(msg, i), QString::number(i));
    // A position past the last parameter reads as the InvalidParameter marker, 0 reads as empty,
    // and only a negative position faults.
    EXPECT_EQ(p.ParameterValue(msg, 57), "%$#InVaLID");
    EXPECT_EQ(p.ParameterValue(msg, 0), "");
    EXPECT_FAULT(p.ParameterValue(msg, -1), platform::FaultKind::Subscript);
}

TEST(DataProtocol, WritingRefusesWhatWouldBreakTheMessage)
{
    CDataProtocol p;
    // Ids 351 and -1 lie outside the token table and fault with Subscript. Fifty-seven parameters,
    // or text containing the terminator or the parameter prefix, faults with InvalidArgument.
    EXPECT_FAULT(p.Request(351), platform::FaultKind::Subscript);
    EXPECT_FAULT(p.Response(-1), platform::FaultKind::Subscript);
    EXPECT_FAULT(p.Request(LOGIN_TOKEN, numbered(57)), platform::FaultKind::InvalidArgument);
    EXPECT_FAULT(p.Request(LOGIN_TOKEN, {"a+3!b"}), platform::FaultKind::InvalidArgument);
    EXPECT_FAULT(p.Response(LOGIN_TOKEN, {"x", "aG)_b"}), platform::FaultKind::InvalidArgument);
    // A marker after the end of the list is never written, so it does no harm.
    EXPECT_NO_THROW(p.Response(LOGIN_TOKEN, {"!&NS&!", "a+3!"}));
}

TEST(DataProtocol, ReadingMessages)
{
    CDataProtocol p;
    const QString login = p.TokenDescription(LOGIN_TOKEN);
    struct Case
    {
        QString cmd;
        qint32 token;
        qint32 sid;
        QString p1;
    };
    // -100 is what RequestSID gives when no sid is read: a capitalised TokenEnd, an empty sid, a
    // response, or no token. A fractional sid rounds half to even, so 2.5 gives 2 and 3.5 gives 4.
    const Case cases[] = {
        {login + "s?<42&h,G)_u", LOGIN_TOKEN, 42, "u"},
        {login + "S?<42&h,G)_u", LOGIN_TOKEN, -100, "u"},   // token end in any case; sid needs exact case
        {login + "s?<&h,G)_u", LOGIN_TOKEN, -100, "u"},     // empty session id
        {login + "s?<G)_u", LOGIN_TOKEN, -100, "u"},        // a response
        {login + "s?<G)_a&h,b", LOGIN_TOKEN, 0, "a&h,b"},   // "&h," inside a parameter
        {"no marker &h,G)_x", UNDEFINED, -100, "x"},
        {login.toLower() + "s?<1&h,", UNDEFINED, 1, "%$#InVaLID"},
        {login + "s?<2.5&h,", LOGIN_TOKEN, 2, "%$#InVaLID"},
        {login + "s?<3.5&h,G)_", LOGIN_TOKEN, 4, ""},       // ends in an empty parameter
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cmd.toStdString());
        EXPECT_EQ(p.TokenID(c.cmd), c.token);
        EXPECT_EQ(p.RequestSID(c.cmd), c.sid);
        EXPECT_EQ(p.ParameterValue(c.cmd, 1), c.p1);
    }
}

TEST(DataProtocol, SplitBufferKeepsTheTail)
{
    CDataProtocol p;
    QStringList rows;
    // One leading terminator is dropped; a second one right behind it ends an empty message.
    EXPECT_EQ(p.SplitBuffer("+3!+3!a+3!b+3!c", rows), 3);
    EXPECT_EQ(rows, QStringList({"", "a", "b", ""}));
    // "d+" joins the buffered "c", and the lone "+" might begin a terminator, so nothing completes
    // yet.
    EXPECT_EQ(p.SplitBuffer("d+", rows), 0);
    EXPECT_EQ(rows, QStringList({""}));
    // The terminator arrives in two halves.
    EXPECT_EQ(p.SplitBuffer("3!", rows), 1);
    // "cd" shows buffered text carried across three calls until the split terminator completes.
    EXPECT_EQ(rows, QStringList({"cd", ""}));
    EXPECT_EQ(p.SplitBuffer("", rows), 0);

    EXPECT_EQ(p.SplitBuffer("half", rows), 0);
    // ClearBuffer discards the buffered "half", so the next message reads "y" and not "halfy".
    p.ClearBuffer();
    EXPECT_EQ(p.SplitBuffer("y+3!", rows), 1);
    EXPECT_EQ(rows, QStringList({"y", ""}));
}

TEST(DataProtocol, SplitBufferGivesTheSameMessagesHoweverTheStreamIsCut)
{
    CDataProtocol writer;
    writer.SetSid(5);
    const QString stream = writer.Request(LOGIN_TOKEN, {"u", "p"}) + writer.Response(RESULT_TOKEN, {"R,@x"})
                           + writer.Response(NO_ROWS_TOKEN) + "tail";
    // first(n) keeps only the completed messages and drops the trailing entry SplitBuffer leaves
    // in rows.
    auto feed = [](CDataProtocol &p, const QString &text, QStringList &all) {
        QStringList rows;
        const qint32 n = p.SplitBuffer(text, rows);
        all << rows.first(n);
    };
    QStringList whole;
    CDataProtocol one;
    feed(one, stream, whole);
    // "tail" has no terminator, so the stream yields three messages. RESULT_TOKEN being second
    // shows its "R,@x" parameter did not split the message.
    ASSERT_EQ(whole.size(), 3);
    EXPECT_EQ(one.TokenID(whole[1]), RESULT_TOKEN);
    // Every cut from 0 to the full length, including cuts inside a terminator, must give the same
    // messages as the whole stream; the one-character feed below is the extreme case.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        CDataProtocol p;
        QStringList all;
        feed(p, stream.left(cut), all);
        feed(p, stream.mid(cut), all);
        EXPECT_EQ(all, whole) << cut;
    }
    CDataProtocol p;
    QStringList all;
    for (QChar c : stream)
        feed(p, QString(c), all);
    EXPECT_EQ(all, whole);
}

TEST(DataProtocol, IsValidFirstCommand)
{
    CDataProtocol p;
    EXPECT_FALSE(p.IsValidFirstCommand(""));
    // In these cases a first command passes when it starts with the login or demo-account token
    // text; result-token text is refused, and so is lowercase login text.
    EXPECT_FALSE(p.IsValidFirstCommand(p.TokenDescription(RESULT_LOST_TOKEN) + "s?<"));
    EXPECT_TRUE(p.IsValidFirstCommand(p.TokenDescription(LOGIN_TOKEN) + "anything"));
    EXPECT_TRUE(p.IsValidFirstCommand(p.TokenDescription(GENERATE_DEMO_ACCOUNT)));
    EXPECT_FALSE(p.IsValidFirstCommand(p.TokenDescription(LOGIN_TOKEN).toLower()));
}

TEST(DataProtocol, SessionDescriptionReadsTheTag)
{
    CDataProtocol p;
    testsupport::FakeConnection connection;
    connection.setState(platform::StateConnected);
    connection.setTag(QVariantMap{{"SID", 77}});
    // The text is the tag's SID in angle brackets followed by the connection's address and port; a
    // tag that is not a map faults with Object.
    EXPECT_EQ(p.SessionDescription(connection), "<77> 127.0.0.1(50123)");
    connection.setTag(QVariant());
    EXPECT_FAULT(p.SessionDescription(connection), platform::FaultKind::Object);
}

TEST(DataProtocol, ErrorTextsAndMarkers)
{
    CDataProtocol p;
    EXPECT_EQ(p.ErrorMsg(-500), "Invalid session ID");
    EXPECT_EQ(p.ErrorMsg(-501), "Undefined command");
    EXPECT_EQ(p.ErrorMsg(-502), "Invalid paramenter");
    EXPECT_EQ(p.ErrorMsg(0), "");
    EXPECT_EQ(p.InvalidParameter(), "%$#InVaLID");
    EXPECT_EQ(p.ParameterDefaultValue(), "!&NS&!");
    EXPECT_EQ(p.TokenEnd(), "s?<");
}

TEST(DataProtocol, DeallocateReleasesTheRowOnce)
{
    CDataProtocol p;
    // Holding only a weak_ptr lets the test see Deallocate drop the protocol's reference to the
    // row. Afterwards RowString gives null, and a second Deallocate must not throw.
    std::weak_ptr<CRow> row = p.RowString();
    p.Deallocate();
    EXPECT_TRUE(row.expired());
    EXPECT_FALSE(p.RowString());
    p.Deallocate();
}
