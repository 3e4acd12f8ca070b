#pragma once
// A session with the trading library's token table on a fake connection and a manual clock,
// with a CClientServer registered as its result handler, and the wire texts a server sends.

#include "client_api/protocol/client_server.h"
#include "general/low_level_tokens.h"
#include "general/protocol.h"
#include "session_client/session.h"
#include "tests/support/fake_runtime.h"
#include "trading/infrastructure/tokens.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral("|")).toStdString() << ']';
}

namespace apitest {

// What a test server sends over a fake connection, written with wire: one message, or a
// multi-row answer (the count, then one message per row: row number, row text).
inline void deliverMessage(testsupport::FakeConnection &conn, const qdg::CDataProtocol &wire, qint16 token,
                           const QStringList &params)
{
    conn.deliver(wire.Response(token, params));
}
inline void deliverRows(testsupport::FakeConnection &conn, const qdg::CDataProtocol &wire,
                        const QList<QStringList> &rows)
{
    deliverMessage(conn, wire, qdg::RESULT_COUNT_TOKEN, {QString::number(rows.size())});
    for (qsizetype i = 0; i < rows.size(); ++i) {
        qdg::CRow row;
        for (const QString &cell : rows[i])
            row.AddCell(cell);
        deliverMessage(conn, wire, qdg::RESULT_TOKEN, {QString::number(i + 1), row.RowVal().toString()});
    }
}
// The messages the client has sent over conn whose token is token.
inline qsizetype sentWithToken(const testsupport::FakeConnection &conn, const qdg::CDataProtocol &wire, qint16 token)
{
    const QString prefix = wire.TokenStringOfId(token) + QStringLiteral("s?<");
    return std::count_if(conn.sent.begin(), conn.sent.end(), [&](const QString &s) { return s.startsWith(prefix); });
}

class ApiSessionTest : public ::testing::Test
{
protected:
    ApiSessionTest()
    {
        session = std::make_unique<qdc::CQDClient>(fake.runtime());
        conn = fake.connection(0);
        session->SetTokens(tokens);
        session->SetLoginUN(QStringLiteral("alice"));
        session->SetLoginPW(QStringLiteral("s3cret"));
        session->SetLoginType(QStringLiteral("CLIENTAPI"));
        session->SetServerAddress(QStringLiteral("trade.example"));
        session->AddClientServerObject(api);
        wire.SetTokens(tokens);
    }

    // Logs in with session id sid; what was sent so far is forgotten.
    void logIn(qint32 sid = 7)
    {
        session->Login();
        conn->setState(platform::StateConnected);
        serverSends(qdg::RESULT_TOKEN, {QStringLiteral("OK"), QString::number(sid), QStringLiteral("12"),
                                        QStringLiteral("20000")});
        ASSERT_TRUE(session->LogedOn());
        conn->sent.clear();
    }
    void serverSends(qint16 token, const QStringList &params = {}) { deliverMessage(*conn, wire, token, params); }
    void serverSendsRows(const QList<QStringList> &rows) { deliverRows(*conn, wire, rows); }
    // The number of login requests sent so far.
    qsizetype loginsSent() const { return sentWithToken(*conn, wire, qdg::LOGIN_TOKEN); }

    testsupport::FakeRuntime fake;
    std::shared_ptr<kestro::CTokens> tokens = std::make_shared<kestro::CTokens>();
    std::shared_ptr<orbiton::CClientServer> api = std::make_shared<orbiton::CClientServer>();
    std::unique_ptr<qdc::CQDClient> session;
    testsupport::FakeConnection *conn = nullptr;
    qdg::CDataProtocol wire; // writes what the server sends
};

} // namespace apitest
