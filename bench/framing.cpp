// Splitting and parsing a recorded 100 MB stream of server messages (prices, result rows,
// handshakes, row counts), against a plain memchr scan of the same text for the terminator.
// The stream arrives as text receipts of 8 KB (16-bit characters, as the socket component hands
// them over); every throughput counts stream bytes (one per character).
// Prints both throughputs and their ratio after the Google Benchmark table.

#include "general/framing.h"
#include "general/process.h"
#include "tests/general/sample_tokens.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QStringList>

#include <cstring>
#include <iostream>
#include <map>
#include <random>

namespace {

constexpr qsizetype StreamBytes = 100 * 1024 * 1024;
constexpr qsizetype ReceiptBytes = 8 * 1024; // one socket read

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
const QStringList &receipts()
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

// The baseline: memchr over the same text receipts the splitter reads, looking for '+' and
// checking the two characters after it.
void BM_MemchrScan(benchmark::State &state)
{
    const QStringList &input = receipts();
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
    state.SetBytesProcessed(state.iterations() * streamBytes().size());
}

// The session's path: SplitBuffer on the receive message, DefineProcessByCommand per message.
void BM_SplitAndParse(benchmark::State &state)
{
    const QStringList &input = receipts();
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
    state.SetBytesProcessed(state.iterations() * streamBytes().size());
}

// The framing layer alone: splitter and readers over views, no copies.
void BM_SplitAndReadViews(benchmark::State &state)
{
    const QStringList &input = receipts();
    for (auto _ : state) {
        qdg::framing::FrameSplitter splitter;
        qint64 checksum = 0;
        QStringView message;
        for (const QString &receipt : input) {
            splitter.append(receipt);
            while (splitter.next(message)) {
                checksum += qdg::lowlevel::idOfString(qdg::framing::tokenPart(message));
                checksum += qdg::framing::sessionIdOf(message);
                qdg::framing::forEachParameter(message, [&](QStringView value) {
                    checksum += value.size();
                    return true;
                });
            }
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.SetBytesProcessed(state.iterations() * streamBytes().size());
}

BENCHMARK(BM_MemchrScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SplitAndParse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SplitAndReadViews)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's throughput for the summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && run.real_accumulated_time > 0)
                throughput[run.benchmark_name()] =
                    double(streamBytes().size()) * double(run.iterations) / run.real_accumulated_time;
        }
    }
    std::map<std::string, double> throughput; // bytes per second
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto mb = [](double bytesPerSecond) { return bytesPerSecond / (1024.0 * 1024.0); };
    const double scan = reporter.throughput["BM_MemchrScan/real_time"];
    for (const char *name : {"BM_SplitAndParse/real_time", "BM_SplitAndReadViews/real_time"}) {
        const double rate = reporter.throughput[name];
        if (scan > 0 && rate > 0)
            std::cout << name << ": " << mb(rate) << " MiB/s, memchr " << mb(scan) << " MiB/s, ratio "
                      << 100.0 * rate / scan << "%\n";
    }
    benchmark::Shutdown();
    return 0;
}
