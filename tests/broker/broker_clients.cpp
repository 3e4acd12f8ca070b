/*
 * Lets the simulated broker's tests drive clients and wait for results by spinning the event loop
 * until the awaited event arrives. Recorder stores each one-row or multi-row answer in answers.
 * TestSession connects a session to that recorder and turns the session's signals into log entries
 * and pushes. TestSession::login and ask note how much was recorded before they act, so they wait
 * only for what arrives afterwards. RawClient frames its own requests, keeps each whole message it
 * splits out in m_pending, and decodes them one at a time in next, which its own login builds on.
 */
#include "tests/broker/broker_clients.h"

#include "platform/qt_socket_connection.h"
#include "tests/support/spin.h"
#include "trading/infrastructure/process.h"
#include "trading/infrastructure/tokens.h"

using testsupport::spinUntil;

namespace brokertest {

void Recorder::OneRowResultreceived(qint16 token, qint16, const QStringList &values)
{
    answers.append({token, false, false, values, {}});
}

void Recorder::MultiRowsResultsreceived(qint16 token, bool noRows, const qdc::ResultRows &rows, qint32, qint16)
{
    answers.append({token, true, noRows, {}, rows});
}

TestSession::TestSession(quint16 port, const QString &user, const QString &password)
{
    // The runtime comes from the fake, so timers follow its manual clock, but connections are real
    // Qt sockets, so requests reach the broker over loopback.
    platform::Runtime runtime = fake.runtime();
    runtime.createConnection = [] { return std::make_unique<platform::QtSocketConnection>(); };
    session = std::make_unique<qdc::CQDClient>(runtime);
    session->SetTokens(std::make_shared<kestro::CTokens>());
    session->AddClientServerObject(recorder);
    session->SetLoginUN(user);
    session->SetLoginPW(password);
    session->SetLoginType(QStringLiteral("CLIENTAPI"));
    session->SetServerAddress(QStringLiteral("127.0.0.1"));
    session->SetServerPort(port);
    session->State.connect([this](bool up) { log << (up ? "up" : "down"); });
    session->InvalidUsernamePassword.connect([this] { log << "refused"; });
    session->DisconnectMessageRecieved.connect(
        [this](qint16 code) { log << QStringLiteral("Disconnect(%1)").arg(code); });
    session->ServerTime.connect([this](const QString &t) { log << "ServerTime(" + t + ")"; });
    session->DataRecieved.connect([this](qint16 token, qint16, const QStringList &values) {
        pushes.append({token, false, false, values, {}});
    });
}

bool TestSession::login()
{
    // Only entries added after this point count, so an "up" left over from an earlier login cannot
    // end the wait.
    const qsizetype before = log.size();
    session->Login();
    spinUntil([&] {
        const QStringList since = log.mid(before);
        return since.contains("up") || since.contains("refused");
    });
    // The outcome is read from the session itself, so a timeout and a refusal both give false.
    return session->LogedOn();
}

std::optional<Received> TestSession::ask(qint16 token, const QStringList &params)
{
    const qsizetype before = recorder->answers.size();
    recorder->request(token, params);
    // A timeout leaves answers unchanged and gives nothing; otherwise the newest answer is
    // returned.
    if (!spinUntil([&] { return recorder->answers.size() > before; }))
        return std::nullopt;
    return recorder->answers.last();
}

RawClient::RawClient(quint16 port)
{
    m_framing.SetSid(-1);
    m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    m_socket.waitForConnected(5000);
}

void RawClient::send(qint16 token, const QStringList &params, qint32 sid)
{
    // The sid is set on every send, so a caller can send -1 before any login or a wrong id on
    // purpose.
    m_framing.SetSid(sid);
    sendText(m_framing.Request(token, params));
}

void RawClient::sendText(const QString &text)
{
    m_socket.write(text.toLatin1());
    m_socket.flush();
}

std::optional<RawClient::Message> RawClient::next()
{
    spinUntil([&] {
        if (m_socket.bytesAvailable() > 0) {
            QStringList rows;
            // SplitBuffer returns a count n, and only the first n rows it produces are queued.
            const qint32 n = m_framing.SplitBuffer(QString::fromLatin1(m_socket.readAll()), rows);
            m_pending += rows.mid(0, n);
        }
        // The wait also ends once the socket leaves the connected state, so a closed connection
        // gives nothing at once instead of spinning to the limit.
        return !m_pending.isEmpty() || m_socket.state() != QAbstractSocket::ConnectedState;
    });
    if (m_pending.isEmpty())
        return std::nullopt;
    kestro::CProcess message;
    message.DefineProcessByCommand(1, m_pending.takeFirst());
    Message out{qint16(message.TokenID()), {}};
    for (qint16 i = 1; i <= message.Parameters(); ++i)
        out.params.append(message.ParameterValue(i));
    return out;
}

std::optional<qint32> RawClient::login(const QString &user, const QString &password)
{
    send(kestro::LOGIN_TOKEN, {user, password, QStringLiteral("CLIENTAPI")}, -1);
    const auto reply = next();
    // A missing reply, or a first parameter other than OK, counts as refused; an accepted login
    // carries the session id in its second parameter.
    if (!reply || reply->params.value(0) != QLatin1String("OK"))
        return std::nullopt;
    return reply->params.value(1).toInt();
}

bool RawClient::waitClosed()
{
    return spinUntil([&] {
        // Incoming bytes are read and dropped while waiting for the socket to become unconnected.
        m_socket.readAll();
        return m_socket.state() == QAbstractSocket::UnconnectedState;
    });
}

} // namespace brokertest
