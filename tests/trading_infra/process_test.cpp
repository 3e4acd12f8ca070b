// The trading library's message object: definition, parsing, sending, row cells and the row
// splitters it forwards.

#include "trading/infrastructure/process.h"

#include "tests/support/fake_connection.h"

#include "test_helpers.h"

#include <QVariantMap>

using namespace kestro;

namespace {

// The process's session members read the session id from a map stored as the connection's tag
// under "sid". The connection is also marked connected so that sending is allowed.
std::shared_ptr<testsupport::FakeConnection> connectedWithSid(int sid)
{
    auto connection = std::make_shared<testsupport::FakeConnection>();
    connection->setState(platform::StateConnected);
    connection->setTag(QVariantMap{{"sid", sid}});
    return connection;
}

} // namespace

// A fresh object has no token, -100 as its session id, no parameters, process log level 1 and
// system log level 0. Its description is an empty quoted name followed by a space.
TEST(Process, NewObject)
{
    CProcess p;
    EXPECT_EQ(p.TokenID(), UNDEFINED);
    EXPECT_EQ(p.CommandSID(), -100);
    EXPECT_EQ(p.Parameters(), 0);
    EXPECT_EQ(p.ProcessLogLevel(), 1);
    EXPECT_EQ(p.SystemLogLevel(), 0);
    EXPECT_EQ(p.ProcessDescription(), "'' ");
    EXPECT_FALSE(p.MustBeLogedOn());
    EXPECT_EQ(p.SentBytes(), 0);
    EXPECT_EQ(p.ParameterDefaultValue(), "!&NS&!");
    EXPECT_EQ(p.RowStringDelimiter(), "R,@");
}

TEST(Process, ParsesACommand)
{
    CDataProtocol writer;
    writer.SetSid(9);
    // chopped(3) removes the three-character message terminator, so the process receives the
    // command as it is after framing.
    const QString cmd = writer.Request(NEW_ORDER_TOKEN, {"12", "abc"}).chopped(3);

    CProcess p;
    // Raising the system log level to 1 makes the level-1 definition below parse its parameters
    // and build the description. At the default level 0 neither happens.
    p.SetSystemLogLevel(1);
    p.DefineProcessByCommand(1, cmd);
    EXPECT_EQ(p.TokenID(), NEW_ORDER_TOKEN);
    EXPECT_EQ(p.CommandSID(), 9);
    EXPECT_EQ(p.Parameters(), 2);
    EXPECT_EQ(p.ParameterValue(2), "abc");
    // Parameters are numbered from 1. Past the end, a marker text is returned, unless the second
    // argument asks for the given default instead.
    EXPECT_EQ(p.ParameterValue(3), "%$#InVaLID");
    EXPECT_EQ(p.ParameterValue(3, true, "dflt"), "dflt");
    // Index 0 is below the first parameter and raises a Subscript fault.
    EXPECT_FAULT(p.ParameterValue(0), platform::FaultKind::Subscript);
    EXPECT_EQ(p.ProcessDescription(), "'New market order' P1=(12) , P2=(abc)");
    // SentBytes counts the characters of the command text that defined the process.
    EXPECT_EQ(p.SentBytes(), cmd.size());

    // An unknown token reads no parameters and keeps the old description.
    p.DefineProcessByCommand(1, "unknown s?<G)_x");
    // An unknown token resets the token id, the parameters and the session id to their defaults,
    // but leaves the description from the previous command.
    EXPECT_EQ(p.TokenID(), UNDEFINED);
    EXPECT_EQ(p.Parameters(), 0);
    EXPECT_EQ(p.CommandSID(), -100);
    EXPECT_EQ(p.ProcessDescription(), "'New market order' P1=(12) , P2=(abc)");
}

TEST(Process, RequestKeepsParametersAndDescription)
{
    CProcess p;
    // A request defined by token records its token and log level (5). It does not fill the
    // parameter list or the description, even though parameters are supplied.
    p.DefineRequestByToken(4, 5, GET_PRIVS_TOKEN, {"a", "b"});
    EXPECT_EQ(p.TokenID(), GET_PRIVS_TOKEN);
    EXPECT_EQ(p.ProcessLogLevel(), 5);
    EXPECT_EQ(p.Parameters(), 0);
    EXPECT_EQ(p.ProcessDescription(), "'' ");

    auto connection = connectedWithSid(4);
    EXPECT_EQ(p.Send(connection.get()), SendResultEnum::SentSuccessfully);
    ASSERT_EQ(connection->sent.size(), 1);
    // The request is built only at send time. It carries the connection's session id 4 and both
    // parameters after the token's text, and ends with the same three-character terminator.
    EXPECT_EQ(connection->sent[0], CDataProtocol().TokenDescription(GET_PRIVS_TOKEN) + "s?<4&h,G)_aG)_b+3!");
    EXPECT_EQ(p.SentBytes(), connection->sent[0].size());
}

TEST(Process, ResponseIsParsedOnlyWhenLoggingIsDue)
{
    CProcess p;
    // At system log level 0 a level-1 response is not parsed, so no parameters are recorded.
    p.DefineResponseByToken(1, RESULT_TOKEN, {"x", "y", "z"}); // system level 0 < 1
    EXPECT_EQ(p.Parameters(), 0);

    p.SetSystemLogLevel(1);
    p.DefineResponseByToken(1, RESULT_TOKEN, {"x", "y", "z"});
    EXPECT_EQ(p.Parameters(), 3);
    EXPECT_EQ(p.ParameterValue(3), "z");
    EXPECT_EQ(p.ProcessDescription(), "'Result' P1=(x) , P2=(y) , P3=(z)");

    // A level-2 response is above the system level 1, so the three parameters from before remain.
    p.DefineResponseByToken(2, RESULT_TOKEN, {"only"}); // level 2 is above the system level
    EXPECT_EQ(p.Parameters(), 3);
}

TEST(Process, SendResults)
{
    CProcess p;
    // A process defined from a received command sends that exact text back, without re-encoding
    // it.
    p.DefineProcessByCommand(1, "anything");
    auto connection = connectedWithSid(1);
    EXPECT_EQ(p.Send(connection.get()), SendResultEnum::SentSuccessfully);
    EXPECT_EQ(connection->sent, QStringList({"anything"})); // the received command goes out again

    // A connection whose local port is 0 counts as closed, and nothing is sent to it.
    testsupport::FakeConnection closed; // local port 0
    EXPECT_EQ(p.Send(&closed), SendResultEnum::SentFailedZeroPort);
    EXPECT_TRUE(closed.sent.isEmpty());

    connection->setFailSends(true);
    EXPECT_EQ(p.Send(connection.get()), SendResultEnum::SentFailedError);
    // A connection that refuses to send and a null connection both report SentFailedError.
    EXPECT_EQ(p.Send(nullptr), SendResultEnum::SentFailedError);
}

TEST(Process, SessionMembersReadTheTag)
{
    CDataProtocol writer;
    writer.SetSid(7);
    CProcess p;
    // Without a child connection there is no tag to read, so session validation raises an Object
    // fault.
    EXPECT_FAULT(p.ValidateSID(), platform::FaultKind::Object); // no connection
    p.SetChild(connectedWithSid(7));
    p.DefineProcessByCommand(1, writer.Request(LOGIN_TOKEN).chopped(3));
    EXPECT_TRUE(p.ValidateSID());
    EXPECT_EQ(p.IQueueNode_ID(), "7");
    EXPECT_EQ(p.ID(), "7");
    EXPECT_EQ(p.toString(), "From: 127.0.0.1 Process:'' ");
    // The session text combines the tag's sid with the fake connection's peer address and port.
    EXPECT_EQ(p.SessionDescription(*p.Child()), "<7> 127.0.0.1(50123)");

    // A session id of -1 in both the command and the tag fails validation, even though the two
    // match.
    writer.SetSid(-1);
    p.SetChild(connectedWithSid(-1));
    p.DefineProcessByCommand(1, writer.Request(LOGIN_TOKEN).chopped(3));
    EXPECT_FALSE(p.ValidateSID());
    // A response carries no session id, so validation fails.
    p.DefineProcessByCommand(1, writer.Response(LOGIN_TOKEN).chopped(3)); // no session id
    EXPECT_FALSE(p.ValidateSID());
}

TEST(Process, RowCells)
{
    CProcess p;
    // "R,@" separates cells, so two separators in a row give an empty middle cell. Cells are
    // numbered from 1.
    p.AddRowString("aR,@R,@c");
    EXPECT_EQ(p.RowCellsCount(), 3);
    EXPECT_EQ(p.RowCell(1), "a");
    EXPECT_EQ(p.RowCell(2), "");
    EXPECT_EQ(p.RowCell(3), "c");
    EXPECT_FAULT(p.RowCell(4), platform::FaultKind::Subscript);
    // Accepts the login token's text as a valid first command.
    EXPECT_TRUE(p.IsValidFirstCommand(CDataProtocol().TokenDescription(LOGIN_TOKEN)));
}

TEST(Process, OrderAuditRowFromAPushedMessage)
{
    CGenerals generals;
    // The row is built by the library's own encoder, so the split is checked against what the
    // sending side really produces.
    const QString row = generals.OrdersAuditRowString(7, 12, LimitOrdersType, 345, 3, QVariant(88), QVariant(),
                                                      "1.2345", "1.2340", "2", "5", "1.2", "1.1", SellType,
                                                      "note");
    CDataProtocol server;
    // The row is wrapped as the only parameter of a server response, the way it would arrive over
    // the wire.
    const QString message = server.Response(ORDER_AUDIT_TOKEN, {row}).chopped(3);

    CProcess p;
    p.DefineProcessByCommand(1, message);
    ASSERT_EQ(p.TokenID(), ORDER_AUDIT_TOKEN);
    QString cells[16];
    p.SplitOrderAuditRow(p.ParameterValue(1), cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], cells[6],
                         cells[7], cells[8], cells[9], cells[10], cells[11], cells[12], cells[13], cells[14],
                         cells[15]);
    EXPECT_EQ(cells[0], "7");
    EXPECT_EQ(cells[2], "2");
    EXPECT_EQ(cells[3], "345");
    EXPECT_EQ(cells[5], "88");
    // The empty QVariant given to the builder comes back from the split as "0".
    EXPECT_EQ(cells[6], "0");
    EXPECT_EQ(cells[11], "5");
    EXPECT_EQ(cells[14], "-1");
    EXPECT_EQ(cells[15], "note");

    // A short row fills what it has, then faults.
    EXPECT_FAULT(p.SplitOrderAuditRow("1R,@2", cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], cells[6],
                                      cells[7], cells[8], cells[9], cells[10], cells[11], cells[12], cells[13],
                                      cells[14], cells[15]),
                 platform::FaultKind::Subscript);
    EXPECT_EQ(cells[1], "2");
}

TEST(Process, PositionAndOrderRows)
{
    CGenerals generals;
    // A position row built by the library's encoder. The split below writes each cell into a typed
    // variable, converting numbers and the trade side.
    const QString pos = generals.PosRowString(7, 12, 345, "01/02/2024 10:00:00", 1.5, 1.2345, 3, 1.2, QVariant(),
                                              -1, 0, 1.5, "EURUSD", 0, "", "");
    CProcess p;
    qint32 client = 0, account = 0, ticket = 0, symbol = 0;
    QString time, sl, tp, name, method, note;
    OperationTypeEnum side = BuyType;
    double lots = 0, price = 0, original = 0, interest = 0;
    qint16 checked = 1;
    p.SplitPosRow(pos, client, account, ticket, time, side, lots, symbol, price, sl, tp, checked, original, name,
                  interest, method, note);
    EXPECT_EQ(client, 7);
    EXPECT_EQ(ticket, 345);
    EXPECT_EQ(side, SellType);
    EXPECT_DOUBLE_EQ(price, 1.2345);
    EXPECT_EQ(sl, "M");
    EXPECT_EQ(tp, "");
    EXPECT_EQ(name, "EURUSD");

    const QString order = generals.OrderRowString(9, "t", 1, 2, 3, "1.5", "LO", 345, "", "", 0, "n");
    QString c[12];
    // Order rows split into twelve text cells. Only the first, seventh and last cells are checked.
    p.SplitOrderRow(order, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
    EXPECT_EQ(c[0], "9");
    EXPECT_EQ(c[6], "LO");
    EXPECT_EQ(c[11], "n");
}
