/*
 * Plays a ServerScript against one TCP client on 127.0.0.1. m_receiver splits the client's bytes
 * into messages. OnMessage logs each message and compares it with the Expect step at m_next. Play
 * then sends every following step up to the next Expect, the end of the script or a failure.
 * m_failure keeps only the first failure, and CheckStopped raises Stopped at most once per loaded
 * script. SendRows steps go out through a CResponse over a DroppingConnection, so chosen rows are
 * lost once and can be sent again when the client reports them lost.
 */
#include "tests/support/test_trading_server.h"

#include "general/framing.h"
#include "general/low_level_tokens.h"
#include "platform/numbers.h"
#include "platform/qt_socket_connection.h"
#include "tests/support/token_names.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>

#include <QHash>

namespace testsupport {

namespace {

// Where a message carries a password: p2 of a login, p8 of a demo-account request, whatever id
// the token table gives their wire strings; -1 for none.
qsizetype passwordIndex(qint16 token, QStringView command)
{
    // The wire text of the command is compared as well, so a token table that gives LOGIN a
    // different id still finds the password. Describe passes an empty command for expected steps:
    // sent is then null, and only the id is compared.
    const QStringView sent = qdg::framing::tokenPart(command);
    const auto is = [&](qint16 lowLevel) { return token == lowLevel || (!sent.isNull() && sent == qdg::lowlevel::wireString(lowLevel)); };
    // Indexes start from 0: 1 is p2 and 7 is p8.
    if (is(qdg::LOGIN_TOKEN))
        return 1;
    if (is(qdg::GENERATE_DEMO_ACCOUNT))
        return 7;
    return -1;
}

// Passes everything to the client connection, except that the first sending of a chosen text
// goes out as its stand-in: the rows a script wants lost on the way.
class DroppingConnection : public platform::ISocketConnection
{
public:
    // dropOnce: text -> stand-in (an empty stand-in sends nothing).
    DroppingConnection(std::shared_ptr<platform::ISocketConnection> inner, QHash<QString, QString> dropOnce)
        : m_inner(std::move(inner)), m_dropOnce(std::move(dropOnce))
    {
        // The inner connection's tag is carried over, so readers of the tag see the client's SID.
        setTag(m_inner->tag());
    }

    void connectTo(const QString &host, int port) override { m_inner->connectTo(host, port); }
    int state() const override { return m_inner->state(); }
    bool blocked() const override { return m_inner->blocked(); }
    QString receive() override { return m_inner->receive(); }
    // Only the first sending of a text is changed. take removes its entry, so when the same row is
    // sent again after a lost-row request it passes through unchanged.
    void send(const QString &text) override
    {
        if (!m_dropOnce.contains(text))
            return m_inner->send(text);
        const QString standIn = m_dropOnce.take(text);
        if (!standIn.isEmpty())
            m_inner->send(standIn);
    }
    int localPort() const override { return m_inner->localPort(); }
    void close() override { m_inner->close(); }
    QString peerAddress() const override { return m_inner->peerAddress(); }
    void setProxy(const platform::ProxySettings &proxy) override { m_inner->setProxy(proxy); }

private:
    std::shared_ptr<platform::ISocketConnection> m_inner;
    QHash<QString, QString> m_dropOnce;
};

} // namespace

TestTradingServer::TestTradingServer(std::shared_ptr<const qdg::ITokens> tokens) : m_tokens(std::move(tokens))
{
    m_receiver.SetTokens(m_tokens);
    m_writer.SetTokens(m_tokens);
    // The listener is the connection's context, so the slot is disconnected when the listener is
    // destroyed.
    QObject::connect(&m_listener, &QTcpServer::newConnection, &m_listener, [this] { OnNewConnection(); });
}

TestTradingServer::~TestTradingServer()
{
    m_listener.close();
}

bool TestTradingServer::listen(quint16 port)
{
    return m_listener.listen(QHostAddress::LocalHost, port);
}

bool TestTradingServer::loadScript(const QString &text)
{
    // Loading resets the position, takes any parse error as the failure, and clears the stop
    // report so Stopped can be raised again for the new script.
    m_script = ServerScript::parse(text, *m_tokens);
    m_next = 0;
    m_failure = m_script.error;
    m_stopReported = false;
    if (!m_failure.isEmpty())
        return false;
    // Play does nothing until a client is connected; OnNewConnection starts it then.
    Play();
    return true;
}

bool TestTradingServer::loadScriptFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_failure = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    return loadScript(QString::fromUtf8(file.readAll()));
}

void TestTradingServer::OnNewConnection()
{
    while (QTcpSocket *accepted = m_listener.nextPendingConnection()) {
        // Accepted sockets are children of the server; removing the parent leaves the unique_ptr
        // below as the socket's only owner.
        accepted->setParent(nullptr);
        // A reconnect closes the previous client, and the script goes on from m_next.
        if (m_client)
            m_client->close();
        ++m_accepted;
        m_client = std::make_shared<platform::QtSocketConnection>(std::unique_ptr<QTcpSocket>(accepted));
        m_client->setTag(QVariantMap{{QStringLiteral("SID"), m_accepted}});
        m_client->received.connect([this] { OnReceived(); });
        // Bytes left from the old client's unfinished message must not be joined to the new
        // client's stream.
        m_receiver.ClearBuffer();
    }
    Play();
}

void TestTradingServer::OnReceived()
{
    QStringList commands;
    // SplitBuffer returns the number of complete messages; an unfinished message stays buffered
    // for the next read.
    const qint32 count = m_receiver.SplitBuffer(m_client->receive(), commands);
    for (qint32 i = 0; i < count; ++i)
        OnMessage(commands[i]);
}

void TestTradingServer::OnMessage(const QString &command)
{
    m_receiver.DefineProcessByCommand(1, command);
    const qint16 token = m_receiver.TokenID();
    QStringList params;
    // Parameters are numbered from 1.
    for (qint16 i = 1; i <= m_receiver.Parameters(); ++i)
        params.append(m_receiver.ParameterValue(i));
    const QString received = Describe(token, params, passwordIndex(token, command));
    m_transcript.append(QStringLiteral("<< ") + received);
    if (stopped())
        return Fail(QStringLiteral("received '%1' after the end of the script").arg(received));
    // stopped() being false means there is no failure and m_next is still inside the script, so
    // the index is in range.
    const ScriptStep &step = m_script.steps[m_next];
    if (step.kind != ScriptStep::Kind::Expect || !matches(step, token, params)) {
        const QString expected = step.kind == ScriptStep::Kind::Expect
                                     ? QStringLiteral("expect ") + Describe(step.token, step.params, passwordIndex(step.token, {}))
                                     : step.text;
        return Fail(QStringLiteral("line %1: expected '%2' but received '%3'").arg(step.line).arg(expected, received));
    }
    ++m_next;
    // A lost row is sent again from the last multi-row result.
    if (token == qdg::RESULT_LOST_TOKEN && m_lastResult) {
        m_lastResult->ResultNotRecieved(platform::leadingNumber(params.value(0)));
        if (!m_lastResult->SendNotRecievedResults())
            return Fail(QStringLiteral("line %1: cannot send row %2 again").arg(step.line).arg(params.value(0)));
    }
    Play();
}

void TestTradingServer::Play()
{
    // The loop stops at an Expect without moving past it; OnMessage moves past it when the
    // matching message arrives.
    while (m_failure.isEmpty() && m_next < m_script.steps.size() && m_client
           && m_client->state() == platform::StateConnected) {
        const ScriptStep &step = m_script.steps[m_next];
        if (step.kind == ScriptStep::Kind::Expect)
            break;
        ++m_next;
        // m_next has already moved on, so a step that throws is not played again; the exception
        // becomes the failure, with its script line.
        try {
            PlayStep(step);
        } catch (const std::exception &e) {
            Fail(QStringLiteral("line %1: %2").arg(step.line).arg(QString::fromLocal8Bit(e.what())));
        }
    }
    CheckStopped();
}

void TestTradingServer::PlayStep(const ScriptStep &step)
{
    switch (step.kind) {
    case ScriptStep::Kind::Send:
        m_transcript.append(QStringLiteral(">> ") + Describe(step.token, step.params, -1));
        m_client->send(m_writer.Response(step.token, step.params));
        break;
    case ScriptStep::Kind::SendRows: {
        QStringList rows;
        for (qsizetype i = 0; i < step.params.size(); ++i)
            rows.append(m_writer.Response(step.token, {QString::number(i + 1), step.params[i]}));
        // A lost row's place goes to a repeat of a neighbouring row, so the client still counts
        // as many row messages as announced: the loss this protocol lets a client notice.
        QHash<QString, QString> dropped;
        for (int row : step.drop)
            dropped.insert(rows[row - 1], rows.size() < 2 ? QString() : rows[row == 1 ? 1 : row - 2]);
        // Each SendRows replaces the last result, so a lost-row request always refers to the
        // latest one.
        m_lastResult = std::make_unique<qdg::CResponse>();
        m_lastResult->SetChild(std::make_shared<DroppingConnection>(m_client, dropped));
        m_lastResult->SetEventManager(m_events);
        for (const QString &row : std::as_const(rows))
            m_lastResult->AddResult(row);
        m_transcript.append(QStringLiteral(">> ") + step.text);
        if (!m_lastResult->Handle())
            Fail(QStringLiteral("line %1: the rows could not be sent").arg(step.line));
        break;
    }
    case ScriptStep::Kind::SendRaw:
        m_transcript.append(QStringLiteral(">> raw ") + step.params.value(0));
        m_client->send(step.params.value(0));
        break;
    case ScriptStep::Kind::Close:
        m_transcript.append(QStringLiteral(">> close"));
        m_client->close();
        break;
    case ScriptStep::Kind::Expect:
        break;
    }
}

void TestTradingServer::Fail(const QString &why)
{
    // A later failure never overwrites the first, which holds the script line of the first
    // mismatch.
    if (m_failure.isEmpty())
        m_failure = why;
    CheckStopped();
}

void TestTradingServer::CheckStopped()
{
    if (stopped() && !m_stopReported) {
        m_stopReported = true;
        Stopped.raise();
    }
}

// Parameters that are empty or contain a space are quoted so each one stays visible. A passwordAt
// of -1 masks nothing.
QString TestTradingServer::Describe(qint16 token, const QStringList &params, qsizetype passwordAt) const
{
    // Transcripts and failures are printed by hand runs: a password is never shown.
    QStringList parts{tokenName(token, *m_tokens)};
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QString &p = params[i];
        if (i == passwordAt)
            parts.append(QStringLiteral("***"));
        else
            parts.append(p.isEmpty() || p.contains(u' ') ? u'"' + p + u'"' : p);
    }
    return parts.join(u' ');
}

} // namespace testsupport
