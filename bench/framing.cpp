// Splitting and parsing a recorded stream of server messages (prices, result rows, handshakes,
// row counts), 10 MB and 100 MB of it, against a plain memchr scan of the same text for the
// terminator.
// The stream arrives as text receipts of 8 KB (16-bit characters, as the socket component hands
// them over); every throughput counts stream bytes (one per character).
// Prints the throughputs and their ratio to the memchr scan after the Google Benchmark table, by
// CPU time and by wall clock.

#include "fuzz/loop_runtime.h"
#include "general/framing.h"
#include "general/message_reader.h"
#include "general/process.h"
#include "general/protocol.h"
#include "session_client/tcp_client.h"
#include "tests/general/sample_tokens.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QStringList>

#include <cstring>
#include <iostream>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr qsizetype StreamBytes = 100 * 1024 * 1024;
constexpr qsizetype ReceiptBytes = 8 * 1024; // one socket read
constexpr qsizetype MiB = 1024 * 1024;

QByteArray recordedStream()
{
    using namespace qdg;
    const QString prices = testsupport::SampleTokens().TokenDescription(testsupport::SampleTokens::Prices);
    const char *symbols[] = {"EURUSD", "GBPUSD", "USDJPY", "XAUUSD", "USDCHF", "AUDUSD"};
    std::mt19937 rng(7);
    QString text;
    text.reserve(StreamBytes + 4096);
    while (text.size() < StreamBytes) {
        const unsigned kind = rng() % 20;
        if (kind < 12) { // price
            text += prices + "s?<G)_" + QLatin1String(symbols[rng() % 6]) + "G)_1."
                + QString::number(8000 + rng() % 999) + "G)_1." + QString::number(8000 + rng() % 999)
                + "G)_2024/05/0" + QString::number(1 + rng() % 9) + " 10:" + QString::number(10 + rng() % 50);
        } else if (kind < 17) { // one row of a result
            text += lowlevel::wireString(RESULT_TOKEN).toString() + "s?<G)_" + QString::number(rng() % 500) + "G)_";
            for (int cell = 0; cell < 14; ++cell)
                text += QString(cell ? "R,@" : "") + QString::number(rng() % 100000) + ".25";
        } else if (kind < 19) {
            text += lowlevel::wireString(CONNECT_HANDCHAKE_TOKEN).toString() + "s?<";
        } else {
            text += lowlevel::wireString(RESULT_COUNT_TOKEN).toString() + "s?<G)_" + QString::number(rng() % 300);
        }
        text += framing::MessageEnd;
    }
    return text.toLatin1();
}

const QByteArray &streamBytes()
{
    static const QByteArray bytes = recordedStream();
    return bytes;
}

// What the socket component hands over: text receipts.
const QStringList &allReceipts()
{
    static const QStringList list = [] {
        QStringList out;
        const QByteArray &bytes = streamBytes();
        for (qsizetype at = 0; at < bytes.size(); at += ReceiptBytes)
            out.append(QString::fromLatin1(bytes.mid(at, ReceiptBytes)));
        return out;
    }();
    return list;
}

// The receipts of the first `mb` MB of the stream.
QList<QString> receiptsOf(qint64 mb)
{
    return allReceipts().first(std::min(allReceipts().size(), qsizetype(mb) * MiB / ReceiptBytes));
}

QList<QString> receipts(const benchmark::State &state)
{
    return receiptsOf(state.range(0));
}

qint64 bytesOf(const QList<QString> &input)
{
    qint64 bytes = 0;
    for (const QString &receipt : input)
        bytes += receipt.size();
    return bytes;
}

// The baseline: memchr over the same text receipts the splitter reads, looking for '+' and
// checking the two characters after it.
void BM_MemchrScan(benchmark::State &state)
{
    const QList<QString> input = receipts(state);
    for (auto _ : state) {
        qint64 terminators = 0;
        for (const QString &receipt : input) {
            const char *begin = reinterpret_cast<const char *>(receipt.utf16());
            const char *end = begin + receipt.size() * 2;
            const char *p = begin;
            while ((p = static_cast<const char *>(std::memchr(p, '+', size_t(end - p)))) != nullptr) {
                const auto *c = reinterpret_cast<const char16_t *>(p);
                if ((p - begin) % 2 == 0 && end - p >= 6 && c[1] == u'3' && c[2] == u'!')
                    ++terminators;
                ++p;
            }
        }
        benchmark::DoNotOptimize(terminators);
    }
    state.SetBytesProcessed(state.iterations() * bytesOf(input));
}

// The one pass over the receipts that finds every terminator and marker, alone: the floor under
// the session's receive path.
void BM_MarkScan(benchmark::State &state)
{
    const QList<QString> input = receipts(state);
    std::vector<std::uint32_t> marks(128);
    for (auto _ : state) {
        qint64 checksum = 0;
        for (const QString &receipt : input) {
            std::ptrdiff_t from = 0;
            while (const std::ptrdiff_t n = qdg::framing::kernel::scanStream(
                       QStringView(receipt).utf16(), receipt.size(), from, marks.data(), qsizetype(marks.size())))
                checksum += n + marks[size_t(n - 1)];
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.SetBytesProcessed(state.iterations() * bytesOf(input));
}

// The session's path: SplitBuffer on the receive message, DefineProcessByCommand per message.
void BM_SplitAndParse(benchmark::State &state)
{
    const QList<QString> input = receipts(state);
    const auto tokens = std::make_shared<testsupport::SampleTokens>();
    for (auto _ : state) {
        qdg::CProcess receiver;
        qdg::CProcess parser;
        receiver.SetTokens(tokens);
        parser.SetTokens(tokens);
        QStringList rows;
        qint64 checksum = 0;
        for (const QString &receipt : input) {
            const qint32 n = receiver.SplitBuffer(receipt, rows);
            for (qint32 i = 0; i < n; ++i) {
                parser.DefineProcessByCommand(1, rows[i]);
                checksum += parser.TokenID() + parser.Parameters();
            }
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.SetBytesProcessed(state.iterations() * bytesOf(input));
}

// The framing layer alone: the same reading over views of the receipts, without the row copies
// SplitBuffer hands out and without the message object.
void BM_SplitAndReadViews(benchmark::State &state)
{
    const QList<QString> input = receipts(state);
    qdg::CDataProtocol protocol;
    protocol.SetTokens(std::make_shared<testsupport::SampleTokens>());
    for (auto _ : state) {
        qdg::framing::FrameSplitter splitter;
        qint64 checksum = 0;
        QStringView message;
        for (const QString &receipt : input) {
            splitter.append(receipt);
            while (splitter.next(message)) {
                qsizetype parameters = 0;
                const auto marks = qdg::framing::scanMessage(message, [&](qsizetype) { ++parameters; });
                checksum += protocol.TokenID(message, marks.tokenEnd) + qdg::framing::sessionIdOf(message, marks)
                    + parameters;
            }
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.SetBytesProcessed(state.iterations() * bytesOf(input));
}

// The session's own receive path: the connection object reads each receipt in place through
// the receive message object's reader and hands every message to its handler as a view, which
// parses it into the message object without a copy (as the session's handling does).
void BM_SessionReceive(benchmark::State &state)
{
    const QList<QString> input = receipts(state);
    const auto tokens = std::make_shared<testsupport::SampleTokens>();
    for (auto _ : state) {
        fuzzsupport::LoopConnection *connection = nullptr;
        qdc::CTcpClient client(fuzzsupport::loopRuntime(connection));
        qdg::CProcess receiver;
        receiver.SetTokens(tokens);
        client.SetProcess(&receiver);
        qint64 checksum = 0;
        client.SetMessageHandler([&](const qdg::framing::ReadMessage &message) {
            receiver.DefineProcessByMessage(1, message);
            checksum += receiver.TokenID() + receiver.Parameters();
        });
        client.Connect();
        for (const QString &receipt : input)
            connection->deliver(receipt);
        benchmark::DoNotOptimize(checksum);
    }
    state.SetBytesProcessed(state.iterations() * bytesOf(input));
}

// Each loop over the first 10 MB and over all 100 MB of the stream: the time per MB shows
// whether it stays linear.
#define FRAMING_BENCHMARK(name) BENCHMARK(name)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()
FRAMING_BENCHMARK(BM_MemchrScan);
FRAMING_BENCHMARK(BM_MarkScan);
FRAMING_BENCHMARK(BM_SplitAndParse);
FRAMING_BENCHMARK(BM_SplitAndReadViews);
FRAMING_BENCHMARK(BM_SessionReceive);

// Keeps each benchmark's throughput for the summary, by wall-clock and by CPU time (all of them
// run on one thread, so CPU time is the work done, whatever else loads the machine).
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    struct Rates
    {
        double real = 0; // bytes per second
        double cpu = 0;
    };

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.real_accumulated_time <= 0 || run.cpu_accumulated_time <= 0)
                continue;
            const double bytes = double(bytesOf(receiptsOf(std::stoll(run.run_name.args)))) * double(run.iterations);
            throughput[run.benchmark_name()] = {bytes / run.real_accumulated_time, bytes / run.cpu_accumulated_time};
        }
    }
    std::map<std::string, Rates> throughput;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto mb = [](double bytesPerSecond) { return bytesPerSecond / (1024.0 * 1024.0); };
    std::cout << "memchr scans the same UTF-16 receipts the splitter reads (2 bytes a character); "
                 "MiB/s count stream bytes (1 a character); framing loops: "
              << qdg::framing::kernel::instructionSet() << "\n";
    for (const char *size : {"10", "100"}) {
        const auto key = [&](const char *name) { return std::string(name) + "/" + size + "/real_time"; };
        const SummaryReporter::Rates scan = reporter.throughput[key("BM_MemchrScan")];
        for (const char *name : {"BM_MarkScan", "BM_SplitAndParse", "BM_SplitAndReadViews", "BM_SessionReceive"}) {
            const SummaryReporter::Rates rate = reporter.throughput[key(name)];
            if (scan.cpu > 0 && rate.cpu > 0)
                std::cout << key(name) << ": CPU time " << mb(rate.cpu) << " MiB/s, memchr " << mb(scan.cpu)
                          << " MiB/s, ratio " << 100.0 * rate.cpu / scan.cpu << "%; wall clock " << mb(rate.real)
                          << " MiB/s, memchr " << mb(scan.real) << " MiB/s, ratio " << 100.0 * rate.real / scan.real
                          << "%\n";
        }
    }
    benchmark::Shutdown();
    return 0;
}
