// The loopback test trading server, driven by a raw socket client.

#include "general/low_level_tokens.h"
#include "general/protocol.h"
#include "tests/general/sample_tokens.h"
#include "tests/support/spin.h"
#include "tests/support/test_trading_server.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpSocket>

using testsupport::spinUntil;
using testsupport::TestTradingServer;

namespace {

// The server and the client-side protocol share one token table, so both sides map token names and
// ids the same way. Client requests carry SID 7.
class TestTradingServerTest : public ::testing::Test
{
protected:
    TestTradingServerTest()
    {
        protocol.SetTokens(tokens);
        protocol.SetSID(7);
        // A nonzero port shows that listen bound a socket.
        EXPECT_TRUE(server.listen());
        EXPECT_NE(server.port(), 0);
    }

    void connectClient()
    {
        client.connectToHost(QHostAddress::LocalHost, server.port());
        // Waits for the server to accept, so that later writes reach a live connection.
        ASSERT_TRUE(spinUntil([&] { return server.connectionsAccepted() > 0; }));
    }
    void clientSends(qint16 token, const QStringList &params = {})
    {
        client.write(protocol.Request(token, params).toLatin1());
    }
    // The messages the client received, once n of them are in.
    QStringList clientReceives(int n)
    {
        // Each poll splits whatever has arrived. A partial message stays buffered in the protocol
        // between polls, and the trailing empty entry that SplitBuffer adds is not collected.
        spinUntil([&] {
            const QString text = QString::fromLatin1(client.readAll());
            protocol.SplitBuffer(text, received);
            collected += received.mid(0, received.size() - 1);
            return collected.size() >= n;
        });
        // The spin result is ignored. On timeout the caller's comparison fails on the short list.
        return collected;
    }
    QString response(qint16 token, const QStringList &params = {}) const
    {
        QString text = protocol.Response(token, params);
        // The three characters removed are the terminator.
        text.chop(3); // the split messages carry no terminator
        return text;
    }

    std::shared_ptr<testsupport::SampleTokens> tokens = std::make_shared<testsupport::SampleTokens>();
    TestTradingServer server{tokens};
    qdg::CDataProtocol protocol;
    QTcpSocket client;
    QStringList received;
    QStringList collected;
};

TEST_F(TestTradingServerTest, PlaysTheScriptAndSendsLostRowsAgain)
{
    // "*" accepts any value in the password field. send-rows sends a count followed by the rows,
    // and "drop 2" loses row 2 on its first sending. close ends the connection once the last
    // expect has been met.
    ASSERT_TRUE(server.loadScript(R"(
        # a login, then three rows of which the second is lost once
        expect LOGIN_TOKEN alice * CLIENTAPI
        send RESULT_TOKEN OK 77 12 0
        expect PRICES "two words" ""
        send-rows RESULT_TOKEN a|1 b|2 c|3 drop 2
        expect RESULT_LOST_TOKEN 2
        expect RESULT_OK_TOKEN
        close
    )"));
    connectClient();
    clientSends(qdg::LOGIN_TOKEN, {"alice", "secret", "CLIENTAPI"});
    EXPECT_EQ(clientReceives(1).last(), response(qdg::RESULT_TOKEN, {"OK", "77", "12", "0"}));

    clientSends(testsupport::SampleTokens::Prices, {"two words", ""});
    const QString cells = qdg::CRow::CellDelimiter();
    const QString row1 = response(qdg::RESULT_TOKEN, {"1", "a" + cells + "1"});
    // mid(1) skips the login reply. Where row 2 was dropped, row 1 arrives a second time.
    EXPECT_EQ(clientReceives(5).mid(1), QStringList({response(qdg::RESULT_COUNT_TOKEN, {"3"}), row1, row1,
                                                     response(qdg::RESULT_TOKEN, {"3", "c" + cells + "3"})}));
    clientSends(qdg::RESULT_LOST_TOKEN, {"2"});
    // Reporting row 2 lost makes the server send it.
    EXPECT_EQ(clientReceives(6).last(), response(qdg::RESULT_TOKEN, {"2", "b" + cells + "2"}));
    EXPECT_FALSE(server.stopped());
    clientSends(qdg::RESULT_OK_TOKEN);
    ASSERT_TRUE(spinUntil([&] { return server.stopped(); }));
    // finished holds only when the script ran to its end. Otherwise the failure text is printed.
    EXPECT_TRUE(server.finished()) << server.failure().toStdString();
    EXPECT_TRUE(spinUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(TestTradingServerTest, AMismatchNamesTheLineAndBothTextsWithoutPasswords)
{
    ASSERT_TRUE(server.loadScript("expect LOGIN_TOKEN alice\n\nexpect LOGIN_TOKEN bob s3cret\n"));
    connectClient();
    clientSends(qdg::LOGIN_TOKEN, {"alice"});
    clientSends(qdg::LOGIN_TOKEN, {"carol", "hunter2", "CLIENTAPI"});
    ASSERT_TRUE(spinUntil([&] { return server.stopped(); }));
    EXPECT_EQ(server.failure(),
              "line 3: expected 'expect LOGIN_TOKEN bob ***' but received 'LOGIN_TOKEN carol *** CLIENTAPI'");

    // The same server and connection run a second script. The password parameter is masked while
    // the values on either side stay readable.
    ASSERT_TRUE(server.loadScript("expect GENERATE_DEMO_ACCOUNT 8 a e n m c 100 s3cret -1\n"));
    clientSends(qdg::GENERATE_DEMO_ACCOUNT, {"8", "a", "e", "n", "m", "c", "100", "hunter2", "-1"});
    ASSERT_TRUE(spinUntil([&] { return server.stopped(); }));
    const QString printed = server.failure() + server.transcript().join(u'\n');
    EXPECT_TRUE(printed.contains(QStringLiteral("100 *** -1"))) << printed.toStdString();
    // Neither the failure text nor the transcript may contain either password.
    EXPECT_FALSE(printed.contains(QStringLiteral("hunter2")) || printed.contains(QStringLiteral("s3cret")))
        << printed.toStdString();
}

TEST_F(TestTradingServerTest, ScriptErrorsNameTheirLine)
{
    struct Case
    {
        const char *script;
        const char *failure;
    };
    // Each load error names its line and quotes that line's text, and loadScript returns false.
    const Case cases[] = {
        {"send NOPE 1", "line 1: unknown token \"NOPE\": send NOPE 1"},
        {"close\nwait 5", "line 2: unknown command: wait 5"},
        {"send-rows RESULT_TOKEN a drop 2", "line 1: no row \"2\" to drop: send-rows RESULT_TOKEN a drop 2"},
        {"expect \"LOGIN_TOKEN", "line 1: unterminated quote: expect \"LOGIN_TOKEN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_FALSE(server.loadScript(c.script));
        EXPECT_EQ(server.failure(), c.failure);
    }
}

} // namespace
