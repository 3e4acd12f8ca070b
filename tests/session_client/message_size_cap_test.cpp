// A message longer than the cap is refused the same way however the stream is cut into reads:
// nothing of it reaches a listener, the connection is dropped with the reason, the session logs
// in again, and the reader gives back the memory the message took.

#include "general/framing.h"
#include "general/message_reader.h"
#include "general/process.h"
#include "tests/session_client/result_handler.h"
#include "tests/session_client/session_fixture.h"

namespace qdg::framing {

class MessageReaderProbe
{
public:
    // Bytes the reader keeps once everything it read is handed out or dropped.
    static qsizetype keptBytes(const MessageReader &r)
    {
        return (r.m_buffer.capacity() + r.m_following.capacity() + r.m_readOut.capacity()) * 2
            + qsizetype(r.m_parameters.capacity() * sizeof(qsizetype));
    }
};

} // namespace qdg::framing

using namespace sessiontest;

namespace {

constexpr qsizetype Size = 17 * 1024 * 1024;

class MessageSizeCap : public SessionTest
{
protected:
    MessageSizeCap()
    {
        session->AddClientServerObject(handler);
        session->DisconnectBadMsg.connect([this](const QString &why) { log << "DisconnectBadMsg(" + why + ")"; });
        logIn();
    }

    // Hands `stream` over in reads of `read` characters until the session drops the connection,
    // then checks the refusal: nothing got through, the reader let go, the session logs in again.
    void deliverAndExpectRefusal(const QString &stream, qsizetype read, int closes, int connects)
    {
        for (qsizetype at = 0; at < stream.size() && conn->state() == platform::StateConnected; at += read)
            conn->deliver(stream.sliced(at, std::min(read, stream.size() - at)));

        EXPECT_EQ(conn->closeCalls, closes + 1);
        QStringList heads; // a message that got through would fill the screen
        for (const QString &entry : std::as_const(log))
            heads << entry.left(80);
        EXPECT_EQ(heads, QStringList({"State(false)", "DisconnectBadMsg(a message longer than 16777216 characters)"}));
        EXPECT_EQ(handler->results.size(), 0);
        const qdg::framing::MessageReader &reader = qdc::SessionProbe::receiveProcess(*session).Reader();
        EXPECT_TRUE(reader.pending().isEmpty());
        EXPECT_LE(qdg::framing::MessageReaderProbe::keptBytes(reader), 64 * 1024);
        fake.clock().advance(60000); // past the growing wait of a session dropped at once
        EXPECT_GT(conn->connectCalls, connects) << "logs in again";
    }

    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>(std::set<qint16>{104});
};

TEST_F(MessageSizeCap, AMessageOverTheCapIsRefusedWhateverTheReadSizes)
{
    // A price push, a message of many parameters without its end, and a row of a row answer.
    const QString prices = QStringLiteral(",2,1.1001,1.1004").repeated(Size / 16);
    const QString price = serverMessage(243, {QStringLiteral("10:00:00") + prices});
    const QString unterminated = serverMessage(243, QStringList(Size / 12, QStringLiteral("1.2345678"))).chopped(3);
    const QString cells = QString(Size, u'7');
    const QString row = serverMessage(qdg::RESULT_COUNT_TOKEN, {"1"}) + serverMessage(qdg::RESULT_TOKEN, {"1", cells});
    constexpr qsizetype Whole = -1;
    const struct
    {
        const char *what;
        const QString &stream;
        qsizetype read;
        qint16 request = 0;
    } cases[] = {
        {"price", price, 4096},
        {"price", price, 1 << 20},
        {"price", price, Whole},
        {"unterminated", unterminated, 4096},
        {"unterminated", unterminated, 1 << 20},
        {"unterminated", unterminated, Whole},
        {"row", row, 4096, 104},
        {"row", row, 1 << 20, 104},
        {"row", row, Whole, 104},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " in reads of " << c.read);
        if (!session->LogedOn())
            logIn();
        if (c.request)
            handler->request(c.request);
        handler->results.clear();
        log.clear();
        const int closes = conn->closeCalls;
        const int connects = conn->connectCalls;

        deliverAndExpectRefusal(c.stream, c.read == Whole ? c.stream.size() : c.read, closes, connects);
    }
}

// A test of its own so that it runs beside the others: seventeen million reads take a while.
TEST_F(MessageSizeCap, AMessageOverTheCapIsRefusedInOneCharacterReads)
{
    const QString price = serverMessage(243, {QStringLiteral("10:00:00") + QStringLiteral(",2,1.1001,1.1004").repeated(Size / 16)});
    log.clear();
    deliverAndExpectRefusal(price, 1, conn->closeCalls, conn->connectCalls);
}

} // namespace
