// 500 API objects log in, from one process on the real runtime, to the simulated broker running
// as a program of its own, over a generated data file of 500 users with one account each, 50
// symbols and 20 positions per account. Reports the time from the first Login to the last
// AllDataAreLoaded and the peak resident memory of this process, as the line
//   api_logins: sessions=500 seconds=<s> peak_rss_mb=<m>
//
// The broker program is the one built beside this bench (marvane-test-server); the environment
// variable MARVANE_TEST_SERVER names another.

#include "client_api/facade/client_api.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kSessions = 500;

QString serverProgram()
{
    const QByteArray fromEnv = qgetenv("MARVANE_TEST_SERVER");
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
#ifdef MARVANE_TEST_SERVER
    return QStringLiteral(MARVANE_TEST_SERVER);
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/marvane-test-server");
#endif
}

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The broker program serving a generated file; stopped with the object.
class BrokerProcess
{
public:
    bool start(const QString &folder, QString &error)
    {
        QProcess generate;
        generate.start(serverProgram(), {QStringLiteral("--generate"), QStringLiteral("users=%1").arg(kSessions),
                                         QStringLiteral("symbols=50"), QStringLiteral("positions=20")});
        if (!generate.waitForFinished(60000) || generate.exitCode() != 0) {
            error = QStringLiteral("cannot generate the data file with ") + serverProgram();
            return false;
        }
        const QString file = folder + QStringLiteral("/scale.broker");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(generate.readAllStandardOutput()) < 0) {
            error = QStringLiteral("cannot write ") + file;
            return false;
        }
        out.close();

        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(serverProgram(), {QStringLiteral("--broker"), file, QStringLiteral("--port"), QStringLiteral("0")});
        const QRegularExpression listening(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)"));
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (m_process.canReadLine()) {
                const auto match = listening.match(QString::fromUtf8(m_process.readLine()).trimmed());
                if (match.hasMatch()) {
                    port = match.captured(1).toUShort();
                    return true;
                }
                continue;
            }
            if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
                break;
        }
        error = QStringLiteral("the broker did not report its port");
        return false;
    }

    ~BrokerProcess()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    quint16 port = 0;

private:
    QProcess m_process;
};

void BM_ApiLogins(benchmark::State &state)
{
    QTemporaryDir folder;
    // Anything an API object writes lands here, not beside the program.
    qputenv("MARVANE_HOME", folder.path().toLocal8Bit());
    BrokerProcess broker;
    QString error;
    if (!broker.start(folder.path(), error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }

    for (auto _ : state) {
        std::vector<std::unique_ptr<orbiton::COrbitonClientAPI>> apis;
        int loaded = 0;
        int refused = 0;
        for (int i = 1; i <= kSessions; ++i) {
            auto api = std::make_unique<orbiton::COrbitonClientAPI>(platform::Runtime::system());
            const QString number = QString::number(i).rightJustified(4, u'0');
            api->SetLoginInfo(QStringLiteral("user") + number, QStringLiteral("pass") + number,
                              QStringLiteral("127.0.0.1"), broker.port);
            api->AllDataAreLoaded.connect([&loaded] { ++loaded; });
            api->InvalidUsernamePassword.connect([&refused] { ++refused; });
            apis.push_back(std::move(api));
        }

        QElapsedTimer clock;
        clock.start();
        for (auto &api : apis)
            api->Login();
        const QDeadlineTimer limit(120000);
        while (loaded + refused < kSessions && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);

        const double rss = peakRssMb();
        state.counters["sessions_loaded"] = loaded;
        state.counters["peak_rss_mb"] = rss;
        std::printf("api_logins: sessions=%d seconds=%.3f peak_rss_mb=%.1f\n", loaded, seconds, rss);
        if (loaded != kSessions)
            state.SkipWithError("not every session loaded its data in time");

        for (auto &api : apis)
            api->Disconnect();
        QCoreApplication::processEvents();
    }
}

BENCHMARK(BM_ApiLogins)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
