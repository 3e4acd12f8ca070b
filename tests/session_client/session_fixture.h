#pragma once
// A session on a fake connection and a manual clock, with every event it raises written to a log.

#include "general/itokens.h"
#include "general/low_level_tokens.h"
#include "general/process.h"
#include "session_client/session.h"
#include "tests/support/fake_runtime.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace qdc {

// Reaches the request queue, which the result handlers feed in the running system.
class SessionProbe
{
public:
    static void enqueue(CQDClient &session, qint16 token, const QStringList &params)
    {
        session.EnqueueRequest(token, params);
    }
    // The message object that reads what the connection receives.
    static qdg::CProcess &receiveProcess(CQDClient &session) { return *session.m_oReceiveProcess; }
};

} // namespace qdc

namespace sessiontest {

// Application tokens are "APP<id>" on the wire; everything else is unknown (-1), so the
// framing falls back to its built-in strings.
class TinyTokens : public qdg::ITokens
{
public:
    qint16 TokenID(const QString &desc) const override
    {
        bool ok = false;
        const int id = desc.startsWith(QLatin1String("APP")) ? desc.mid(3).toInt(&ok) : 0;
        return ok ? qint16(id) : qint16(-1);
    }
    QString TokenPublicDescription(qint16 id) const override { return QStringLiteral("T%1").arg(id); }
    QString TokenDescription(qint16 id) const override { return QStringLiteral("APP%1").arg(id); }
};

inline QString wire(qint16 id)
{
    return id >= 100 ? QStringLiteral("APP%1").arg(id) : qdg::lowlevel::wireString(id).toString();
}

// What the server sends: token, "s?<", "G)_" before each parameter, "+3!".
inline QString serverMessage(qint16 token, const QStringList &params = {})
{
    QString text = wire(token) + QStringLiteral("s?<");
    for (const auto &p : params)
        text += QStringLiteral("G)_") + p;
    return text + QStringLiteral("+3!");
}

// What the client sends for a request with session id sid.
inline QString clientRequest(qint16 token, qint32 sid, const QStringList &params = {})
{
    QString text = wire(token) + QStringLiteral("s?<%1&h,").arg(sid);
    for (const auto &p : params)
        text += QStringLiteral("G)_") + p;
    return text + QStringLiteral("+3!");
}

class SessionTest : public ::testing::Test
{
protected:
    SessionTest()
    {
        session = std::make_unique<qdc::CQDClient>(fake.runtime());
        conn = fake.connection(0);
        session->SetTokens(std::make_shared<TinyTokens>());
        session->SetLoginUN(QStringLiteral("alice"));
        session->SetLoginPW(QStringLiteral("s3cret"));
        session->SetLoginType(QStringLiteral("CLIENTAPI"));
        session->SetServerAddress(QStringLiteral("trade.example"));
        session->State.connect([this](bool up) { log << (up ? "State(true)" : "State(false)"); });
        session->LoggedOn.connect([this](qint32 id) { log << QStringLiteral("LoggedOn(%1)").arg(id); });
        session->InvalidUsernamePassword.connect([this] { log << "InvalidUsernamePassword"; });
        session->NotConnected.connect([this] { log << "NotConnected"; });
        session->ServerTime.connect([this](const QString &t) { log << "ServerTime(" + t + ")"; });
        session->DisconnectMessageRecieved.connect(
            [this](qint16 code) { log << QStringLiteral("DisconnectMessageRecieved(%1)").arg(code); });
        session->DisconnectNoHandshakeMsg.connect([this] { log << "DisconnectNoHandshakeMsg"; });
        session->ShowError.connect([this](const QString &t, const QString &m) { log << t + ": " + m; });
        session->WaitingMode.connect([this](qdc::WaitingModeEnum m) { modes << m; });
        session->DataRecieved.connect([this](qint16 token, qint16 n, const QStringList &values) {
            log << QStringLiteral("DataRecieved(%1,%2,%3)").arg(token).arg(n).arg(values.join('|'));
        });
    }

    QString login(qint32 sid = 0) const
    {
        return clientRequest(qdg::LOGIN_TOKEN, sid, {"alice", "s3cret", "CLIENTAPI"});
    }
    void serverSends(qint16 token, const QStringList &params = {}) { conn->deliver(serverMessage(token, params)); }
    void serverCloses() { conn->setState(platform::StateClosed); }
    // Login, connection up, accepted reply.
    void logIn(const QString &sid = "77", const QString &user = "12", const QString &handshake = "20000")
    {
        session->Login();
        conn->setState(platform::StateConnected);
        serverSends(qdg::RESULT_TOKEN, {"OK", sid, user, handshake});
        ASSERT_TRUE(session->LogedOn());
        conn->sent.clear();
        log.clear();
        modes.clear();
    }
    void enqueue(qint16 token, const QStringList &params = {}) { qdc::SessionProbe::enqueue(*session, token, params); }

    testsupport::FakeRuntime fake;
    std::unique_ptr<qdc::CQDClient> session;
    testsupport::FakeConnection *conn = nullptr;
    QStringList log;
    QList<qdc::WaitingModeEnum> modes;
};

} // namespace sessiontest
