// The price road at scale: N engines (one per logged-in account, each with its own symbol table
// of 50 symbols, as the client API keeps them), 20 open positions each. One price change of one
// symbol is written into every engine's table and run through every engine's road.
//
//   bench_price_road [engines] [benchmark options]     engines: 50, 500 (default), 2000, ...
//
// Prints the time per price change (median of the timed changes) and per account refreshed, and
// the memory one engine takes. About 20 of 49 symbols are held by each account, so a change
// refreshes about 41% of the engines' accounts.

#include "trading/model/accounts_transactions.h"
#include "trading/model/client.h"
#include "trading/model/symbols.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kestro;

constexpr int kSymbols = 50; // id 1 is the account currency, 2..50 are pairs quoted in it
constexpr int kPositions = 20;

struct Session
{
    std::shared_ptr<CSymbols> symbols = std::make_shared<CSymbols>();
    std::unique_ptr<CAccountsTransactions> engine = std::make_unique<CAccountsTransactions>();
    qint64 updates = 0;
};

using Sessions = std::vector<std::unique_ptr<Session>>;

QString fullParamList()
{
    QStringList values;
    for (int id = 1; id <= kSymbols; ++id)
        values << QString::number(id) << QStringLiteral("2") << QStringLiteral("0") << QStringLiteral("0")
               << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("100") << QStringLiteral("0.1")
               << QStringLiteral("0");
    return values.join(QLatin1Char(','));
}

std::unique_ptr<Session> makeSession(int n, const QString &params)
{
    auto s = std::make_unique<Session>();
    CAccountsTransactions &e = *s->engine;
    e.InitializeNeededData(s->symbols, CLIENT_SIDE_EXECUTION);
    const QString day = QStringLiteral("SUNDAY");
    const QString t = QStringLiteral("00:00");
    for (int id = 1; id <= kSymbols; ++id) {
        const double bid = 1.0 + id / 100.0;
        e.NewSymbol(1, 1, 1, 100000, QStringLiteral("01/01/2024 00:00:00"), 0, 0, bid, bid + 0.0002, true, true,
                    1, -4, symbol_type, QStringLiteral("S%1").arg(id), id, day, t, day, t, t, t, t, t, t, t,
                    false, QString(), false, 1, 1, false, false, 0, 0, QString(), false, 60, FromBidSpread,
                    QString(), 0, 0);
    }
    const qint32 client = 1000 + n;
    e.AddNewClient(client, params, QVariant::fromValue(nullptr), CLIENT_TYPE, false, EQUITY_LIQUIDATION, 0,
                   QStringLiteral("F"), QString(), QString(), QStringLiteral("L"), QStringLiteral("u"), 1,
                   ON_OPEN_TYPE)
        ->setParamsLoaded(true);
    e.AddNewAccount(client, n, 1, 0, 0, 500, 0, 10000, 100, 0, 0, 0, false, false, true);
    for (int j = 0; j < kPositions; ++j) {
        const int symbol = 2 + (n + j) % (kSymbols - 1);
        e.AddNewOpenPosition(client, n, j + 1, symbol, 1, 1.0 + symbol / 100.0, j % 2 ? 1 : -1, 0, QString(),
                             QString(), true);
    }
    Session *raw = s.get();
    e.UpdateListView.connect([raw](qint32 &, qint32 &, double &, double &, double &, double &, double &,
                                   double &, double &, qint32 &) { ++raw->updates; });
    return s;
}

Sessions makeSessions(int engines)
{
    const QString params = fullParamList();
    Sessions sessions;
    sessions.reserve(size_t(engines));
    for (int n = 0; n < engines; ++n)
        sessions.push_back(makeSession(n, params));
    return sessions;
}

qint64 updatesSoFar(const Sessions &sessions)
{
    qint64 updates = 0;
    for (const auto &s : sessions)
        updates += s->updates;
    return updates;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + qsizetype(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// This thread's CPU time: on a loaded machine the wall clock also counts other programs' turns,
// while memory stalls still count as CPU time.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// What every timed loop gathers: the time of each price change and the accounts refreshed.
struct Timings
{
    std::vector<double> perChange;    // wall clock, seconds
    std::vector<double> perChangeCpu; // thread CPU time, seconds
    qint64 accounts = 0;

    double accountsPerChange() const { return perChange.empty() ? 0 : double(accounts) / double(perChange.size()); }
};

struct Run
{
    int engines = 500;
    Sessions sessions;
    Timings priceChange; // quotes written and the road run
    Timings road;        // the engines' share alone
};

Run &run()
{
    static Run r;
    return r;
}

const Sessions &sharedSessions()
{
    Run &r = run();
    if (r.sessions.empty())
        r.sessions = makeSessions(r.engines);
    return r.sessions;
}

template <typename Change>
void timeChanges(benchmark::State &state, Timings &timings, Change change)
{
    const Sessions &sessions = sharedSessions();
    const qint64 before = updatesSoFar(sessions);
    int step = 0;
    for (auto _ : state) {
        const double cpuStart = threadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        change(sessions, step++);
        timings.perChange.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        timings.perChangeCpu.push_back(threadCpuSeconds() - cpuStart);
    }
    const qint64 refreshed = updatesSoFar(sessions) - before;
    timings.accounts += refreshed;
    state.counters["accounts_refreshed_per_change"] = benchmark::Counter(double(refreshed) / double(state.iterations()));
}

// What the owner does for one price push: write the quote into every session's symbol, then
// run that session's engine road.
void BM_PriceChange(benchmark::State &state)
{
    timeChanges(state, run().priceChange, [](const Sessions &sessions, int step) {
        const qint32 id = 2 + step % (kSymbols - 1);
        const QString key = QString::number(id);
        const double bid = 1.0 + id / 100.0 + (step % 7) * 0.0001;
        for (const auto &s : sessions) {
            const auto symbol = s->symbols->Item(key);
            symbol->setBid(bid);
            symbol->setAsk(bid + 0.0002);
            s->engine->DealWithChangedSymbolPrices(symbol);
        }
    });
}

// The engines' share alone: the road of one symbol through all engines.
void BM_Road(benchmark::State &state)
{
    timeChanges(state, run().road, [](const Sessions &sessions, int step) {
        const QString key = QString::number(2 + step % (kSymbols - 1));
        for (const auto &s : sessions)
            s->engine->DealWithChangedSymbolPrices(s->symbols->Item(key));
    });
}

void BM_MemoryPerEngine(benchmark::State &state)
{
    const int engines = run().engines;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        auto sessions = makeSessions(engines);
        const size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_engine"] = double(after - before) / engines;
        state.PauseTiming();
        sessions.clear();
        state.ResumeTiming();
    }
}

void printSummary(const char *what, const Timings &t, int engines)
{
    if (t.perChange.empty())
        return;
    const double accounts = t.accountsPerChange();
    const auto perAccount = [accounts](double seconds) { return accounts > 0 ? seconds / accounts * 1e6 : 0.0; };
    const double wall = median(t.perChange);
    const double cpu = median(t.perChangeCpu);
    std::cout << what << " over " << engines << " engines, " << accounts << " accounts refreshed a change: median "
              << wall * 1e3 << " ms per price change, " << perAccount(wall) << " us per account refreshed (CPU time "
              << cpu * 1e3 << " ms, " << perAccount(cpu) << " us)\n";
}

// The engine count, when the first argument is a number; taken out of the arguments.
int takeEngineCount(int &argc, char **argv, int fallback)
{
    if (argc < 2 || argv[1][0] < '0' || argv[1][0] > '9')
        return fallback;
    const int engines = std::max(1, std::atoi(argv[1]));
    for (int i = 1; i + 1 < argc; ++i)
        argv[i] = argv[i + 1];
    --argc;
    return engines;
}

} // namespace

int main(int argc, char **argv)
{
    Run &r = run();
    r.engines = takeEngineCount(argc, argv, r.engines);
    benchmark::Initialize(&argc, argv);
    const std::string suffix = "/engines:" + std::to_string(r.engines);
    benchmark::RegisterBenchmark(("BM_PriceChange" + suffix).c_str(), BM_PriceChange)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_Road" + suffix).c_str(), BM_Road)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_MemoryPerEngine" + suffix).c_str(), BM_MemoryPerEngine)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    printSummary("Price change (quotes written, road run)", r.priceChange, r.engines);
    printSummary("Road alone", r.road, r.engines);
    benchmark::Shutdown();
    return 0;
}
