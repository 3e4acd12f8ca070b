#pragma once
// The simulated broker as a program of its own, for the benchmarks that log many sessions in
// over real sockets: a generated data file of `users` users with one account each, 50 symbols
// and 20 positions per account, plus one position per account on kWaveSymbol, so that one price
// text on that symbol reaches every account. Cues (such as "push-all ...") go to its standard
// input.
//
// The program is the one built beside the benchmarks (marvane-test-server); the environment
// variable MARVANE_TEST_SERVER names another.

#include "bench/process_figures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTime>

namespace marvanebench {

// The generator's first account id is this plus 1; user i logs in as "user<i>" with "PASS<i>"
// (i written with at least four digits): the passwords are made upper case, as the terminal
// sends them.
constexpr int kAccountBase = 100000;
constexpr int kWaveSymbol = 2;
// Added to every generated deposit (10,000 to 100,000).
constexpr int kDepositAdded = 10000000;
// The token of a pushed price text.
constexpr int kMarketDataToken = 243;

inline QString generatedNumber(int user) { return QString::number(user).rightJustified(4, u'0'); }
inline QString generatedUser(int user) { return QStringLiteral("user") + generatedNumber(user); }
inline QString generatedPassword(int user) { return QStringLiteral("PASS") + generatedNumber(user); }

inline QString serverProgram()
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

// The "push-all" cue of one price text on the wave symbol, quoted `second` seconds after
// 10:30:00.
inline QString wavePriceCue(double bid, double ask, int second = 0)
{
    return QStringLiteral("push-all %1 \"%2,%3,%4,%5\"")
        .arg(kMarketDataToken)
        .arg(QTime(10, 30).addSecs(second).toString(QStringLiteral("HH:mm:ss")))
        .arg(kWaveSymbol)
        .arg(bid, 0, 'f', 5)
        .arg(ask, 0, 'f', 5);
}

// The broker's record of the requests of one token (its "received" cue): how many, and when it
// read the first and the last of them, in CLOCK_MONOTONIC nanoseconds.
struct ReceivedRecord
{
    int count = 0;
    qint64 firstNs = 0;
    qint64 lastNs = 0;
};

// Stopped with the object.
class BrokerProcess
{
public:
    bool start(const QString &folder, int users, QString &error)
    {
        QProcess generate;
        generate.start(serverProgram(), {QStringLiteral("--generate"), QStringLiteral("users=%1").arg(users),
                                         QStringLiteral("symbols=50"), QStringLiteral("positions=20")});
        if (!generate.waitForFinished(60000) || generate.exitCode() != 0) {
            error = QStringLiteral("cannot generate the data file with ") + serverProgram();
            return false;
        }
        QByteArray data = generate.readAllStandardOutput().replace(" password=pass", " password=PASS");
        // Deposits of millions: the generated books lose more than the generated deposits on many
        // accounts, which could then buy nothing (the order fan-out buys for every account).
        {
            QString text = QString::fromLatin1(data);
            const QRegularExpression deposit(QStringLiteral(" deposit=(\\d+)"));
            QString raised;
            qsizetype from = 0;
            for (auto it = deposit.globalMatch(text); it.hasNext();) {
                const auto match = it.next();
                raised += QStringView(text).mid(from, match.capturedStart(1) - from);
                raised += QString::number(match.captured(1).toLongLong() + kDepositAdded);
                from = match.capturedEnd(1);
            }
            raised += QStringView(text).mid(from);
            data = raised.toLatin1();
        }
        // The wave symbol's quote as generated, for putting it back after the waves.
        const QRegularExpression waveSymbol(
            QStringLiteral("^symbol id=%1 .*\\bbid=([0-9.]+) ask=([0-9.]+)").arg(kWaveSymbol),
            QRegularExpression::MultilineOption);
        if (const auto quote = waveSymbol.match(QString::fromLatin1(data)); quote.hasMatch()) {
            waveBid = quote.captured(1).toDouble();
            waveAsk = quote.captured(2).toDouble();
        }
        const QString file = folder + QStringLiteral("/scale.broker");
        QFile out(file);
        for (int u = 1; u <= users; ++u)
            data += QStringLiteral("position ticket=%1 account=%2 symbol=%3 side=1 lots=1 price=1\n")
                        .arg(900000 + u)
                        .arg(kAccountBase + u)
                        .arg(kWaveSymbol)
                        .toLatin1();
        if (!out.open(QIODevice::WriteOnly) || out.write(data) < 0) {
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

    // One cue line on the broker's standard input.
    bool cue(const QString &line)
    {
        return m_process.write((line + QLatin1Char('\n')).toLatin1()) > 0 && m_process.waitForBytesWritten(5000);
    }

    // The record of the requests of token (its number, or a low-level name) read at sinceNs or
    // later. Blocks until the broker answers; false when it does not.
    bool received(const QString &token, qint64 sinceNs, ReceivedRecord &record)
    {
        if (!cue(QStringLiteral("received %1 %2").arg(token).arg(sinceNs)))
            return false;
        const QString head = QStringLiteral("received ") + token + QLatin1Char(' ');
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            if (!m_process.canReadLine()) {
                if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
                    return false;
                continue;
            }
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (!line.startsWith(head))
                continue;
            const QStringList words = line.split(QLatin1Char(' '));
            if (words.size() != 5)
                return false;
            record = {words[2].toInt(), words[3].toLongLong(), words[4].toLongLong()};
            return true;
        }
        return false;
    }

    // The broker program's CPU time so far (processCpuMs), in milliseconds; -1 when unknown.
    double cpuMs() const
    {
        return m_process.state() == QProcess::NotRunning ? -1 : processCpuMs(m_process.processId());
    }

    BrokerProcess() = default;
    BrokerProcess(const BrokerProcess &) = delete;
    BrokerProcess &operator=(const BrokerProcess &) = delete;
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
    // The generated quote of kWaveSymbol (0 when the data did not tell).
    double waveBid = 0;
    double waveAsk = 0;

private:
    QProcess m_process;
};

} // namespace marvanebench
