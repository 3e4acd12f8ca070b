// The price road at scale: 500 engines (one per logged-in account, each with its own symbol
// table of 50 symbols, as the client API keeps them), 20 open positions each. One price change
// of one symbol is written into every engine's table and run through every engine's road.
// Reports the time per price change for all 500 engines and the memory one engine takes.

#include "trading/model/accounts_transactions.h"
#include "trading/model/client.h"
#include "trading/model/symbols.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <malloc.h>

#include <memory>
#include <vector>

namespace {

using namespace kestro;

constexpr int kEngines = 500;
constexpr int kSymbols = 50; // id 1 is the account currency, 2..50 are pairs quoted in it
constexpr int kPositions = 20;

struct Session
{
    std::shared_ptr<CSymbols> symbols = std::make_shared<CSymbols>();
    std::unique_ptr<CAccountsTransactions> engine = std::make_unique<CAccountsTransactions>();
    qint64 updates = 0;
};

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

std::vector<std::unique_ptr<Session>> makeSessions()
{
    const QString params = fullParamList();
    std::vector<std::unique_ptr<Session>> sessions;
    sessions.reserve(kEngines);
    for (int n = 0; n < kEngines; ++n)
        sessions.push_back(makeSession(n, params));
    return sessions;
}

// Built once and shared by the timing benchmarks.
const std::vector<std::unique_ptr<Session>> &sharedSessions()
{
    static const auto sessions = makeSessions();
    return sessions;
}

void reportRefreshed(benchmark::State &state, qint64 before)
{
    qint64 updates = 0;
    for (const auto &s : sharedSessions())
        updates += s->updates;
    state.counters["accounts_refreshed_per_change"] =
        benchmark::Counter(double(updates - before) / double(state.iterations()));
}

qint64 updatesSoFar()
{
    qint64 updates = 0;
    for (const auto &s : sharedSessions())
        updates += s->updates;
    return updates;
}

// What the owner does for one price push: write the quote into every session's symbol, then
// run that session's engine road.
void BM_PriceChangeAcross500Engines(benchmark::State &state)
{
    const auto &sessions = sharedSessions();
    const qint64 before = updatesSoFar();
    int step = 0;
    for (auto _ : state) {
        const qint32 id = 2 + step % (kSymbols - 1);
        const QString key = QString::number(id);
        const double bid = 1.0 + id / 100.0 + (step % 7) * 0.0001;
        for (const auto &s : sessions) {
            const auto symbol = s->symbols->Item(key);
            symbol->setBid(bid);
            symbol->setAsk(bid + 0.0002);
            s->engine->DealWithChangedSymbolPrices(symbol);
        }
        ++step;
    }
    reportRefreshed(state, before);
}
BENCHMARK(BM_PriceChangeAcross500Engines)->Unit(benchmark::kMicrosecond);

// The engines' share alone: the road of one symbol through all 500 engines.
void BM_RoadAcross500Engines(benchmark::State &state)
{
    const auto &sessions = sharedSessions();
    const qint64 before = updatesSoFar();
    int step = 0;
    for (auto _ : state) {
        const QString key = QString::number(2 + step % (kSymbols - 1));
        for (const auto &s : sessions)
            s->engine->DealWithChangedSymbolPrices(s->symbols->Item(key));
        ++step;
    }
    reportRefreshed(state, before);
}
BENCHMARK(BM_RoadAcross500Engines)->Unit(benchmark::kMicrosecond);

void BM_MemoryPerEngine(benchmark::State &state)
{
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        auto sessions = makeSessions();
        const size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_engine"] = double(after - before) / kEngines;
        state.PauseTiming();
        sessions.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MemoryPerEngine)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
