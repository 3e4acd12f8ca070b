// A session over real loopback TCP against a small server in the test. Short timers (reconnect
// delay, login polling) run a hundred times faster, so a reconnect takes milliseconds; the
// watchdog and the reply time-out keep their real lengths, so a slow machine cannot trip them.

#include "tests/session_client/session_fixture.h"

#include "platform/qt_socket_connection.h"
#include "platform/qt_timer.h"
#include "tests/support/spin.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

using namespace sessiontest;
using testsupport::spinUntil;

namespace {

// Reports back the interval it was given but runs the wrapped Qt timer a hundred times faster, so
// the session's own timing logic is unchanged while the test waits milliseconds.
class FastTimer final : public platform::ITimer
{
public:
    // Re-raises the wrapped timer's tick as this timer's tick, so listeners connected to the
    // interface see the shortened firings.
    FastTimer() { m_inner.tick.connect([this] { tick.raise(); }); }
    int interval() const override { return m_interval; }
    void setInterval(int msec) override
    {
        m_interval = msec;
        // Intervals from 1 to 9999 ms are divided by 100 with a floor of 1: 500 becomes 5 and 50
        // becomes 1. Zero, negative values and 10000 or more pass through unchanged.
        m_inner.setInterval(msec > 0 && msec < 10000 ? std::max(1, msec / 100) : msec);
    }
    bool enabled() const override { return m_inner.enabled(); }
    void setEnabled(bool on) override { m_inner.setEnabled(on); }

private:
    platform::QtTimer m_inner;
    // Kept so interval() returns what the caller set, not the shortened value.
    int m_interval = 0;
};

// Accepts connections, answers every login with "OK", and records what it received.
class LoginServer
{
public:
    LoginServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // Drains every pending connection, so m_current ends up at the newest socket, which is
            // the one send and closeCurrent act on.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                m_current = socket;
                ++accepted;
                // The socket is the context object, so this connection ends when that socket is
                // destroyed.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onRead(socket); });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    void send(const QString &text) { m_current->write(text.toLatin1()); }
    void closeCurrent() { m_current->close(); }

    int accepted = 0;
    QStringList logins;

private:
    // One buffer serves all sockets. Complete messages are cut at each "+3!" and keep that
    // terminator. Only login messages are recorded and answered.
    void onRead(QTcpSocket *socket)
    {
        m_buffer += QString::fromLatin1(socket->readAll());
        qsizetype end;
        while ((end = m_buffer.indexOf(QLatin1String("+3!"))) >= 0) {
            const QString message = m_buffer.left(end + 3);
            m_buffer.remove(0, end + 3);
            if (message.startsWith(wire(qdg::LOGIN_TOKEN))) {
                logins << message;
                // The second field grows with each login: 55 for the first and 56 for the second.
                // The third field, 9, is what LoggedOn reports.
                socket->write(serverMessage(qdg::RESULT_TOKEN, {"OK", QString::number(54 + logins.size()), "9", "100000"})
                                  .toLatin1());
            }
        }
    }

    QTcpServer m_server;
    QPointer<QTcpSocket> m_current;
    QString m_buffer;
};

} // namespace

TEST(SessionLoopback, LogsInKeepsAliveAndLogsInAgainAfterTheServerCloses)
{
    LoginServer server;
    ASSERT_NE(server.port(), 0);
    platform::Runtime runtime = platform::Runtime::system();
    runtime.createTimer = [] { return std::make_unique<FastTimer>(); };
    qdc::CQDClient session(runtime);
    session.SetTokens(std::make_shared<TinyTokens>());
    session.SetLoginUN(QStringLiteral("bob"));
    session.SetLoginPW(QStringLiteral("pw"));
    session.SetLoginType(QStringLiteral("CLIENTAPI"));
    session.SetServerAddress(QStringLiteral("127.0.0.1"));
    session.SetServerPort(server.port());
    QStringList events;
    session.State.connect([&](bool up) { events << (up ? "up" : "down"); });
    session.LoggedOn.connect([&](qint32 id) { events << QStringLiteral("LoggedOn(%1)").arg(id); });
    session.DisconnectNoHandshakeMsg.connect([&] { events << "watchdog"; });

    session.Login();
    ASSERT_TRUE(spinUntil([&] { return session.LogedOn(); }));
    EXPECT_EQ(server.logins, QStringList{clientRequest(qdg::LOGIN_TOKEN, 0, {"bob", "pw", "CLIENTAPI"})});
    EXPECT_EQ(events, QStringList({"up", "LoggedOn(9)"}));
    server.send(serverMessage(qdg::CONNECT_HANDCHAKE_TOKEN));

    // Closing from the server side should make the session report down, then reconnect and log in
    // again on a new socket.
    server.closeCurrent();
    ASSERT_TRUE(spinUntil([&] { return events.contains("down"); }));
    ASSERT_TRUE(spinUntil([&] { return session.LogedOn() && server.logins.size() == 2; }));
    EXPECT_EQ(server.accepted, 2);
    // The relogin carries 55, the value taken from the first reply.
    EXPECT_EQ(server.logins.last(), clientRequest(qdg::LOGIN_TOKEN, 55, {"bob", "pw", "CLIENTAPI"}));
    EXPECT_EQ(events, QStringList({"up", "LoggedOn(9)", "down", "up", "LoggedOn(9)"}));
}
