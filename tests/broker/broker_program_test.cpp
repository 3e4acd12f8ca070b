// The test server program in broker mode: checking and generating data files, and serving with
// cues read from its standard input.

#include "tests/broker/broker_clients.h"

#include "tests/support/spin.h"
#include "tests/support/temp_data_folder.h"

#include <QProcess>
#include <QRegularExpression>

#include <time.h>

#include <gtest/gtest.h>

using namespace brokertest;
using testsupport::spinUntil;

namespace {

const QString Sample = QStringLiteral(MARVANE_SOURCE_DIR "/tests/data/sample.broker");

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Seconds and nanoseconds are folded into one 64-bit count of nanoseconds. Casting tv_sec first
// keeps the multiplication in 64 bits.
qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The broker program serving the sample data, with the port it reported.
struct RunningBroker
{
    RunningBroker()
    {
        // Port 0 lets the system choose a free port. The broker reports that port on its first
        // line of output, which is parsed below.
        process.start(QStringLiteral(MARVANE_TEST_SERVER), {"--broker", Sample, "--port", "0"});
        // The checks here are only expected, because a constructor cannot ASSERT. On a failure,
        // port stays 0, and the tests check for that.
        EXPECT_TRUE(spinUntil([&] { return process.canReadLine(); }));
        const QString first = QString::fromUtf8(process.readLine()).trimmed();
        const QRegularExpressionMatch listening =
            QRegularExpression("^listening on 127\\.0\\.0\\.1:(\\d+)$").match(first);
        EXPECT_TRUE(listening.hasMatch()) << first.toStdString();
        port = quint16(listening.captured(1).toUInt());
    }
    ~RunningBroker()
    {
        // It is killed because the end of its input does not stop it; the wait reaps the process
        // before the QProcess is destroyed.
        process.kill();
        process.waitForFinished();
    }
    // The line a cue answers on the standard output.
    QString answer(const QByteArray &cue)
    {
        // Only one line is read, so this suits cues that answer with one line.
        process.write(cue + '\n');
        EXPECT_TRUE(spinUntil([&] { return process.canReadLine(); }));
        return QString::fromUtf8(process.readLine()).trimmed();
    }

    QProcess process;
    quint16 port = 0;
};

ProgramRun run(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(MARVANE_TEST_SERVER), args);
    // Input is closed at once because these runs take no cues; the whole run must end within 30 s.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(BrokerProgram, ChecksADataFile)
{
    testsupport::TempDataFolder folder;
    folder.write("bad.broker", "# fine so far\nclient id=5\naccount id=7 client=5 deposit=much\n");
    struct Case
    {
        QStringList args;
        int exitCode;
        QString out;
        QString err;
    };
    // A sound file prints the summary and exits 0, even when --check follows --broker. Any failure
    // exits 2 with one message on stderr and nothing on stdout.
    const Case cases[] = {
        {{"--check", Sample}, 0, "users 4 clients 4 accounts 3 symbols 4 positions 4 orders 2\n", ""},
        {{"--broker", Sample, "--check"}, 0, "users 4 clients 4 accounts 3 symbols 4 positions 4 orders 2\n", ""},
        {{"--check", folder.filePath("bad.broker")}, 2, "", "line 3: field \"deposit\": \"much\" is not a number\n"},
        // A bad file is never served.
        {{"--broker", folder.filePath("bad.broker")}, 2, "", "line 3: field \"deposit\": \"much\" is not a number\n"},
        {{"--check", folder.filePath("missing.broker")},
         2,
         "",
         "cannot read " + folder.filePath("missing.broker") + "\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(BrokerProgram, GeneratesAFileThatPassesTheCheck)
{
    // The output must match a second run and pass --check. users=4 with positions=3 gives 5
    // clients and 12 positions, and leaving out orders gives 0.
    const ProgramRun generated = run({"--generate", "users=4", "symbols=6", "positions=3"});
    ASSERT_EQ(generated.exitCode, 0) << generated.err.toStdString();
    EXPECT_EQ(run({"--generate", "users=4", "symbols=6", "positions=3"}).out, generated.out);
    testsupport::TempDataFolder folder;
    folder.write("scale.broker", generated.out.toUtf8());
    const ProgramRun check = run({"--check", folder.filePath("scale.broker")});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.out, "users 4 clients 5 accounts 4 symbols 6 positions 12 orders 0\n");

    // accounts=2 is refused: the run exits 2, names the word on stderr and writes nothing on
    // stdout.
    const ProgramRun bad = run({"--generate", "users=4", "accounts=2"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("accounts=2"));
    EXPECT_TRUE(bad.out.isEmpty());
}

TEST(BrokerProgram, ServesAndTakesCuesFromItsInput)
{
    RunningBroker running;
    QProcess &broker = running.process;
    const quint16 port = running.port;
    ASSERT_NE(port, 0);

    TestSession alice(port, "alice", "s3cret");
    TestSession bob(port, "bob", "hunter2");
    ASSERT_TRUE(alice.login());
    ASSERT_TRUE(bob.login());
    // Three cue lines go in one write: a push to alice, a line that is no cue, and a push to every
    // user. Each valid push is delivered, and the bad line only writes to stderr.
    broker.write("push alice TIME_TOKEN \"12:00:01\"\nnot a cue\npush-all TIME_TOKEN 12:00:02\n");
    // alice logs "up" and two server times; bob logs "up" and only the broadcast time.
    ASSERT_TRUE(spinUntil([&] { return alice.log.size() == 3 && bob.log.size() == 2; }));
    EXPECT_EQ(alice.log, QStringList({"up", "ServerTime(12:00:01)", "ServerTime(12:00:02)"}));
    EXPECT_EQ(bob.log, QStringList({"up", "ServerTime(12:00:02)"}));
    QString errors;
    // Standard error is collected until one whole line has arrived.
    ASSERT_TRUE(spinUntil([&] {
        errors += QString::fromUtf8(broker.readAllStandardError());
        return errors.contains('\n');
    }));
    EXPECT_TRUE(errors.startsWith("not a cue: not a cue")) << errors.toStdString();

    // The end of its input changes nothing: it goes on serving.
    broker.closeWriteChannel();
    TestSession carol(port, "carol", "nothing");
    EXPECT_TRUE(carol.login());
    // Sessions that were already open keep getting answers too.
    EXPECT_TRUE(alice.ask(306, {"CLIENTAPI", "10"}));
    EXPECT_EQ(broker.state(), QProcess::Running);
}

// Its record of when each request was read, on the clock this process reads too.
TEST(BrokerProgram, TellsWhenItReadTheRequestsOfAToken)
{
    RunningBroker broker;
    ASSERT_NE(broker.port, 0);
    TestSession alice(broker.port, "alice", "s3cret");
    ASSERT_TRUE(alice.login());
    const qint64 before = monotonicNs();
    ASSERT_TRUE(alice.ask(306, {"CLIENTAPI", "10"}));
    ASSERT_TRUE(alice.ask(306, {"CLIENTAPI", "10"}));
    const qint64 after = monotonicNs();

    // The answer gives the token, the number of requests read after the given time, and the first
    // and last read times in nanoseconds.
    const QStringList both = broker.answer("received 306 " + QByteArray::number(before)).split(' ');
    ASSERT_EQ(both.size(), 5) << both.join(' ').toStdString();
    EXPECT_EQ(both.mid(0, 3), QStringList({"received", "306", "2"}));
    const qint64 first = both[3].toLongLong();
    const qint64 last = both[4].toLongLong();
    EXPECT_LE(before, first);
    EXPECT_LE(first, last);
    EXPECT_LE(last, after);

    // A time after both requests gives a count of 0, and 0 for both times.
    EXPECT_EQ(broker.answer("received 306 " + QByteArray::number(after)), "received 306 0 0 0");
    // Without a time: every request of the token, the login's too.
    EXPECT_TRUE(broker.answer("received LOGIN_TOKEN").startsWith("received LOGIN_TOKEN 1 "));
}

} // namespace
