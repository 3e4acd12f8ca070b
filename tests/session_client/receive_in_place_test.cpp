// The session reads each message where it arrived: messages cut across receipts at any point,
// what listeners keep once the receipt is gone, and a receipt that comes in while a listener
// still handles the one before.

#include "general/message_reader.h"
#include "general/process.h"
#include "session_client/tcp_client.h"
#include "tests/session_client/result_handler.h"
#include "tests/session_client/session_fixture.h"

#include <functional>
#include <utility>

using namespace sessiontest;

namespace {

class ReceiveInPlaceTest : public SessionTest
{
protected:
    ReceiveInPlaceTest()
    {
        session->AddClientServerObject(handler);
        logIn();
    }

    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>(std::set<qint16>{104, 105});
};

TEST_F(ReceiveInPlaceTest, MessagesCutAcrossReceiptsAtAnyPointReadAsWhole)
{
    const QString cells = QStringLiteral("a") + qdg::CRow::CellDelimiter() + QStringLiteral("b");
    // A one-row result, a push, a multi-row result in two rows and the server time: every
    // marker and terminator of it gets cut somewhere.
    const QString stream = serverMessage(qdg::RESULT_TOKEN, {"x", "", "z"})
        + serverMessage(qdg::MESSAGE_TOKEN, {"hello", "there"}) + serverMessage(qdg::RESULT_COUNT_TOKEN, {"2"})
        + serverMessage(qdg::RESULT_TOKEN, {"2", "c"}) + serverMessage(qdg::RESULT_TOKEN, {"1", cells})
        + serverMessage(qdg::TIME_TOKEN, {"12:00"});
    const QStringList expectedResults{"h one(104,3,x||z)", "h multi(105,0,2,1,a|b;c|)"};
    const QStringList expectedLog{"DataRecieved(9,2,hello|there)", "ServerTime(12:00)"};

    const auto run = [&](const QList<qsizetype> &cuts) {
        handler->results.clear();
        log.clear();
        handler->request(104);
        handler->request(105);
        qsizetype from = 0;
        for (const qsizetype cut : cuts) {
            conn->deliver(stream.sliced(from, cut - from));
            from = cut;
        }
        conn->deliver(stream.sliced(from));
        EXPECT_EQ(handler->results, expectedResults);
        EXPECT_EQ(log, expectedLog);
        EXPECT_TRUE(session->LogedOn());
    };
    for (qsizetype cut = 1; cut < stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        run({cut});
    }
    SCOPED_TRACE("one character a receipt");
    QList<qsizetype> every;
    for (qsizetype cut = 1; cut < stream.size(); ++cut)
        every << cut;
    run(every);
}

TEST_F(ReceiveInPlaceTest, ListenersKeepWhatTheyTakeAfterTheReceiptIsGone)
{
    QList<QStringList> kept;
    session->DataRecieved.connect([&](qint16, qint16, const QStringList &values) { kept << values; });
    QStringList time;
    session->ServerTime.connect([&](const QString &t) { time << t; });

    // A row cut in two: its first half waits in a buffer of its own.
    const QString row = serverMessage(qdg::MESSAGE_TOKEN, {"first", "row"});
    conn->deliver(row.first(10));
    conn->deliver(row.sliced(10) + serverMessage(qdg::TIME_TOKEN, {"09:30"}));
    // Later receipts of the same size take over the memory the earlier ones held.
    for (int i = 0; i < 8; ++i)
        conn->deliver(serverMessage(qdg::MESSAGE_TOKEN, {"XXXXX", "YYY"}).replace('X', QChar(u'0' + i)));

    ASSERT_EQ(kept.size(), 9);
    EXPECT_EQ(kept.first(), QStringList({"first", "row"}));
    EXPECT_EQ(kept.at(1), QStringList({"00000", "YYY"}));
    EXPECT_EQ(kept.last(), QStringList({"77777", "YYY"}));
    EXPECT_EQ(time, QStringList{"09:30"});
}

// A connection on its own, connected, whose handler records each message and then runs
// onMessage (where a test brings receipts in or drops the connection).
class ConnectionInHand : public ::testing::Test
{
protected:
    ConnectionInHand()
    {
        client.SetProcess(&process);
        client.SetMessageHandler([this](const qdg::framing::ReadMessage &message) {
            const QString text = message.text.toString();
            handled << text;
            onMessage(text);
            EXPECT_EQ(message.text.toString(), text); // the text in hand stays whole
        });
        client.Connect();
        conn->setState(platform::StateConnected);
    }

    testsupport::FakeRuntime fake;
    qdg::CProcess process;
    qdc::CTcpClient client{fake.runtime()};
    testsupport::FakeConnection *conn = fake.connection(0);
    std::function<void(const QString &)> onMessage = [](const QString &) {};
    QStringList handled;
};

TEST_F(ConnectionInHand, AReceiptThatArrivesWhileAMessageIsHandledGoesFirst)
{
    // A listener that runs an event loop may bring the next receipt in while it handles a
    // message: the new receipt's messages are handed out at once, then the rest of the receipt
    // in hand, as when each receipt was split whole before its messages went out (the handler
    // in the place of the listener connected first).
    QStringList received;
    client.Receive.connect([&](const QString &m) { received << m; });
    onMessage = [&](const QString &text) {
        if (text == u"one")
            conn->deliver(QStringLiteral("three+3!fo"));
        else if (text == u"three") // and again, one level down
            conn->deliver(QStringLiteral("ur+3!five+3!si"));
    };
    conn->deliver(QStringLiteral("one+3!two+3!"));
    conn->deliver(QStringLiteral("x+3!"));
    EXPECT_EQ(handled, QStringList({"one", "three", "four", "five", "two", "six"}));
    EXPECT_EQ(received, QStringList({"four", "five", "three", "one", "two", "six"}));
}

TEST_F(ConnectionInHand, AListenerThatDropsTheConnectionEndsTheReceiptsInHand)
{
    // The rest of each receipt in hand belongs to a connection that is gone.
    onMessage = [&](const QString &text) {
        if (text == u"b")
            conn->deliver(QStringLiteral("c+3!drop+3!d+3!"));
        else if (text == u"drop")
            conn->setState(platform::StateClosed);
    };
    conn->deliver(QStringLiteral("a+3!b+3!e+3!"));
    EXPECT_EQ(handled, QStringList({"a", "b", "c", "drop"}));
}

TEST_F(ConnectionInHand, AReceiptThatLeavesAnOverlongMessageDropsTheConnectionBeforeItsMessages)
{
    // The receipt is refused as a whole, as when it was split before its first message went
    // out: none of its complete messages is handed out.
    conn->deliver(QStringLiteral("a+3!b+3!") + QString(qdg::framing::MaxMessageLength + 1, u'x'));
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(conn->closeCalls, 1);
    EXPECT_TRUE(process.Reader().pending().isEmpty());

    // The connection comes back on a clean stream.
    conn->setState(platform::StateClosed);
    conn->setState(platform::StateConnected);
    conn->deliver(QStringLiteral("c+3!"));
    EXPECT_EQ(handled, QStringList{"c"});
}

} // namespace
