/*
 * Starts a real HTTP (tinyproxy) or SOCKS (danted) proxy for tests. It writes a configuration file
 * into a temporary directory, launches the program, and polls a loopback port until the proxy
 * accepts connections. start returns an empty text on success, or a reason the caller can use as a
 * skip message. The destructor stops the proxy, and log reads what the proxy wrote into the same
 * directory. EchoServer is a loopback TCP server that writes back every byte it reads, giving a
 * target to reach through the proxy.
 */
#include "tests/trading_infra/local_proxy.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpSocket>

#include <unistd.h>

namespace proxytest {

namespace {

// Listening on port 0 lets the system choose a free port. The probe server is destroyed on return,
// releasing the port for the proxy to bind.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The search path is tried first, then /usr/sbin and /usr/bin explicitly, because the sbin
// directories are not always on the search path of a test process.
QString findProgram(const QString &name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    return path;
}

// A connection accepted within 200 ms counts as "listening". Each poll of start's wait loop costs
// at most that long.
bool accepts(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return probe.waitForConnected(200);
}

} // namespace

QString LocalProxy::start(Kind kind, const QString &user, const QString &password)
{
    const QString program = findProgram(kind == Kind::Http ? QStringLiteral("tinyproxy") : QStringLiteral("danted"));
    if (program.isEmpty())
        return kind == Kind::Http ? QStringLiteral("tinyproxy is not installed (scripts/setup installs it)")
                                  : QStringLiteral("danted is not installed (scripts/setup installs dante-server)");
    // The port is chosen before the configuration is written, because both proxy configurations
    // embed it.
    m_port = freePort();
    const QString dir = m_dir.path();
    QStringList config;
    QStringList arguments;
    if (kind == Kind::Http) {
        config << QStringLiteral("Port %1").arg(m_port) << "Listen 127.0.0.1" << "Timeout 30" << "Allow 127.0.0.1"
               << "MaxClients 20" << QStringLiteral("LogFile \"%1/proxy.log\"").arg(dir)
               << QStringLiteral("PidFile \"%1/proxy.pid\"").arg(dir);
        // Basic authentication is configured only when a user name is given. The password alone
        // never enables it.
        if (!user.isEmpty())
            config << QStringLiteral("BasicAuth %1 %2").arg(user, password);
        // -d keeps tinyproxy in the foreground, so QProcess tracks the proxy itself rather than a
        // short-lived launcher.
        arguments << "-d" << "-c" << dir + "/proxy.conf";
    } else {
        config << QStringLiteral("logoutput: %1/proxy.log").arg(dir)
               << QStringLiteral("internal: 127.0.0.1 port = %1").arg(m_port) << "external: 127.0.0.1"
               << "clientmethod: none" << "socksmethod: none";
        // When the tests run as root, dante needs explicit privileged and unprivileged users;
        // otherwise these lines are left out.
        if (geteuid() == 0)
            config << "user.privileged: root" << "user.unprivileged: nobody";
        config << "client pass {" << "  from: 127.0.0.1/32 to: 0.0.0.0/0" << "}"
               << "socks pass {" << "  from: 127.0.0.1/32 to: 0.0.0.0/0" << "  command: connect"
               << "  log: connect" << "}";
        // -N 1 runs a single dante process, and -p places the pid file in the temporary directory
        // instead of a system location.
        arguments << "-f" << dir + "/proxy.conf" << "-p" << dir + "/proxy.pid" << "-N" << "1";
    }
    QFile file(dir + "/proxy.conf");
    // The configuration is written as Latin-1 with a newline after every line, including the last.
    if (!file.open(QIODevice::WriteOnly) || file.write((config.join('\n') + '\n').toLatin1()) < 0)
        return QStringLiteral("cannot write the proxy configuration");
    file.close();

    m_process = std::make_unique<QProcess>();
    // Proxy errors go to the test's own stderr, while standard output is discarded.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->start(program, arguments);
    if (!m_process->waitForStarted(5000))
        return program + QStringLiteral(" did not start");
    QElapsedTimer t;
    t.start();
    // Waits until the proxy accepts connections. It fails if the process has exited or more than
    // 10 s have passed since it started.
    while (!accepts(m_port)) {
        if (m_process->state() != QProcess::Running || t.elapsed() > 10000)
            return program + QStringLiteral(" does not listen on its port");
        // Used as a 50 ms pause between polls. It returns at once if the process ends, which the
        // next loop check then reports.
        m_process->waitForFinished(50);
    }
    return {};
}

QString LocalProxy::log() const
{
    QFile file(m_dir.path() + QStringLiteral("/proxy.log"));
    // A missing or unreadable log yields an empty text.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

LocalProxy::~LocalProxy()
{
    // Nothing to stop if start never got as far as launching the process, or the process has
    // already exited.
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    // Asks the proxy to exit, and waits up to 5 s before killing it outright, then waits up to 2 s
    // more for the kill to take effect.
    m_process->terminate();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

EchoServer::EchoServer()
{
    // Port 0 again lets the system choose; port() reports whatever was bound.
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
        // Drains every pending connection, since one newConnection signal can stand for several.
        // Each one is counted in accepted.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++accepted;
            // The socket is both the context and the target, so the echo connection and the
            // socket's own deletion on disconnect die with it.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->write(socket->readAll()); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

} // namespace proxytest
