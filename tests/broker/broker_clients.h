#pragma once
// Clients of the simulated broker for its tests, over real loopback TCP: a session of the
// session library with a recorder of its answers and pushes, and a raw socket that frames its
// own requests for what a well-behaved session never sends.

#include "session_client/client_server.h"
#include "session_client/session.h"
#include "tests/support/fake_runtime.h"
#include "trading/infrastructure/data_protocol.h"

#include <QStringList>
#include <QTcpSocket>

#include <memory>
#include <optional>

namespace brokertest {

// One answer or push as the client received it.
struct Received
{
    qint16 token = 0;
    bool rows = false; // a row answer
    bool noRows = false;
    QStringList values; // one-row answer or push
    qdc::ResultRows table;
};

// Takes every answer of the requests it sends and records it.
class Recorder : public qdc::IClientServer
{
public:
    void OneRowResultreceived(qint16 token, qint16, const QStringList &values) override;
    void MultiRowsResultsreceived(qint16 token, bool noRows, const qdc::ResultRows &rows, qint32, qint16) override;
    bool HasThisToken(qint16) override { return true; }
    void SetEventManager(std::shared_ptr<qdg::CEventManager> events) override { m_relay = std::move(events); }

    void request(qint16 token, const QStringList &params) { m_relay->RequestFromServer(token, params); }

    QList<Received> answers;

private:
    std::shared_ptr<qdg::CEventManager> m_relay;
};

// A session with the trading library's tokens. Timers run on a manual clock; the socket is real.
class TestSession
{
public:
    TestSession(quint16 port, const QString &user, const QString &password);

    // Logs in and waits for the outcome: true once logged on.
    bool login();
    // Sends a request and waits for its answer.
    std::optional<Received> ask(qint16 token, const QStringList &params = {});

    testsupport::FakeRuntime fake;
    std::unique_ptr<qdc::CQDClient> session;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    QList<Received> pushes;
    // "up", "down", "refused", "Disconnect(<n>)", "ServerTime(<t>)"
    QStringList log;
};

// A bare socket that speaks the framing itself.
class RawClient
{
public:
    struct Message
    {
        qint16 token = 0;
        QStringList params;
    };

    explicit RawClient(quint16 port);

    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void send(qint16 token, const QStringList &params, qint32 sid);
    void sendText(const QString &text);
    // The next message from the broker; nothing when none came in time.
    std::optional<Message> next();
    // Logs in and returns the session id of an accepted login.
    std::optional<qint32> login(const QString &user, const QString &password);
    // True once the broker has closed the connection.
    bool waitClosed();

private:
    QTcpSocket m_socket;
    kestro::CDataProtocol m_framing;
    QStringList m_pending;
};

} // namespace brokertest
