#pragma once
// A data client on a fake connection and a manual clock, logged in on demand, with the wire
// texts a server sends and a log of every event it raises.

#include "client_api/protocol/data_client.h"
#include "client_api/protocol/online_sessions.h"
#include "client_api/protocol/security.h"
#include "general/low_level_tokens.h"
#include "general/process.h"
#include "general/protocol.h"
#include "session_client/session.h"
#include "tests/client_api/api_session.h"
#include "tests/client_api/data_client_log.h"
#include "tests/support/fake_runtime.h"
#include "trading/infrastructure/tokens.h"

#include <gtest/gtest.h>

#include <memory>

namespace orbiton {

// The data client's own session, for tests.
class DataClientProbe
{
public:
    static qdc::CQDClient &session(CDataClient &dc) { return *dc.m_oQDClient; }
};

} // namespace orbiton

namespace apitest {

class DataClientTest : public ::testing::Test
{
public: // reached from the cases of table tests
    DataClientTest()
    {
        conn = fake.connection(0);
        dc->SetFirstIP(QStringLiteral("trade.example"));
        dc->SetServerAddress(QStringLiteral("trade.example"));
        dc->SetServerPort(4401);
        dc->SetLoginUN(QStringLiteral("alice"));
        dc->SetLoginPW(QStringLiteral("s3cret"));
        dc->SetLoginType(QStringLiteral("CLIENTAPI"));
        dc->SecurityRef = security;
        wire.SetTokens(tokens);
    }

    qdc::CQDClient &session() { return orbiton::DataClientProbe::session(*dc); }

    // Logs in as user 12 with session id sid; what was sent and raised so far is forgotten.
    void logIn(qint32 sid = 7)
    {
        dc->Login();
        conn->setState(platform::StateConnected);
        serverSends(qdg::RESULT_TOKEN, {QStringLiteral("OK"), QString::number(sid), QStringLiteral("12"),
                                        QStringLiteral("20000")});
        ASSERT_TRUE(dc->LogedOn());
        conn->sent.clear();
        log.entries.clear();
    }
    void serverSends(qint16 token, const QStringList &params = {}) { deliverMessage(*conn, wire, token, params); }
    qsizetype sentWithToken(qint16 token) const { return apitest::sentWithToken(*conn, wire, token); }
    // After a dropped connection: one reconnect delay later the session logs in again.
    void expectLoginAgain()
    {
        EXPECT_FALSE(dc->LogedOn());
        conn->sent.clear();
        fake.clock().advance(6000);
        conn->setState(platform::StateConnected);
        EXPECT_EQ(sentWithToken(qdg::LOGIN_TOKEN), 1);
    }
    // The parameters of a sent message, from p1 on.
    QStringList sentParameters(qsizetype index) const
    {
        qdg::CProcess parsed;
        parsed.SetTokens(tokens);
        QString message = conn->sent.at(index);
        message.chop(3); // the terminator
        parsed.DefineProcessByCommand(0, message);
        QStringList params;
        for (qint16 i = 1; i <= parsed.Parameters(); ++i)
            params << parsed.ParameterValue(i);
        return params;
    }

    testsupport::FakeRuntime fake;
    std::shared_ptr<kestro::CTokens> tokens = std::make_shared<kestro::CTokens>();
    std::unique_ptr<orbiton::CDataClient> dc = std::make_unique<orbiton::CDataClient>(fake.runtime());
    std::shared_ptr<orbiton::CSecurity> security = std::make_shared<orbiton::CSecurity>();
    testsupport::FakeConnection *conn = nullptr;
    DataClientLog log{*dc};
    qdg::CDataProtocol wire; // writes what the server sends
};

} // namespace apitest
