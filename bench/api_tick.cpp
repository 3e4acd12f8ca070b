// One price text handed to 500 accounts managers in one process, as 500 API objects hold them:
// each with its own symbols manager (50 symbols) and model, one selected account with 20
// positions over those symbols. A wave is the text quoting all 50 symbols, one of them at a new
// price, decoded by every symbols manager and run through every accounts manager (recompute of
// the account, its positions on the symbol, the symbol) to a counting listener.
//
// Prints "api_tick: managers=500 ms_per_wave=<x>"; the goal is under 5 ms on one core. The
// second benchmark hands a text whose prices are all unchanged, for the cost of one key that
// needs no work; the third a text quoting the moved symbol alone, as the wave of bench/api_logins
// does, for what the managers' part of that wave costs; the fourth that text with cold caches.

#include "manager_book.h"
#include "tests/support/symbol_list_row.h"
#include "trading/model/accounts_transactions.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace orbiton;

constexpr int kManagers = 500;
constexpr int kSymbols = 50; // 1 is the account currency, 2..50 are quoted in it
constexpr int kPositions = 20;
constexpr qint32 kChanged = 7; // the symbol whose price moves in every wave

// The account currency quotes at 1.
double bidOf(int id)
{
    return id == 1 ? 1.0 : 1.0 + id / 100.0;
}

double askOf(int id)
{
    return id == 1 ? 1.0 : bidOf(id) + 0.0002;
}

struct Manager
{
    explicit Manager(CDataClient &dc, const std::shared_ptr<CSecurity> &security, const QList<QStringList> &symbolRows,
                     const QString &params, int n)
        : symbols(platform::Runtime::system()), accounts(platform::Runtime::system())
    {
        benchsupport::loginBeforePositions(symbols, accounts, dc, security, symbolRows, params, 1000 + n, n + 1, 10000);
        QList<QStringList> positions;
        for (int j = 0; j < kPositions; ++j) {
            const int symbol = 2 + (n + j) % (kSymbols - 1);
            QStringList row(15);
            row[0] = QString::number(1000 + n);
            row[1] = QString::number(n + 1);
            row[2] = QString::number(j + 1);
            row[3] = QStringLiteral("01/02/2026 10:00:00");
            row[4] = j % 2 ? QStringLiteral("Buy") : QStringLiteral("Sell");
            row[5] = QStringLiteral("1");
            row[6] = QString::number(symbol);
            row[7] = QString::number(bidOf(symbol));
            positions << row;
        }
        accounts.OpenPositionsReceived(false, positions);
        symbols.DealWithChangedSymbolPrices.connect(
            [this](std::shared_ptr<kestro::CSymbol> &s) { accounts.DealWithChangedSymbolPrices(s); });
        accounts.SummariesChanged.connect(
            [this](double &, double &, double &, double &, double &, double &, double &) { ++events; });
        accounts.PosFloatingPLChanged.connect([this](COOpenPosition &) { ++events; });
        accounts.SymbolPricesChanged.connect([this](COSymbol &) { ++events; });
    }

    CSymbolsManager symbols;
    CAccountsManager accounts;
    qint64 events = 0;
};

struct Book
{
    Book()
    {
        QList<QStringList> rows;
        QStringList params;
        for (int id = 1; id <= kSymbols; ++id) {
            testsupport::SymbolListRow r;
            r.id = QString::number(id);
            r.name = QStringLiteral("S%1").arg(id);
            r.refId = QStringLiteral("1");
            r.bid = QString::number(bidOf(id));
            r.ask = QString::number(askOf(id));
            rows << r.cells();
            params << QString::number(id) << QStringLiteral("2") << QStringLiteral("0") << QStringLiteral("5")
                   << QStringLiteral("5") << QStringLiteral("0") << QStringLiteral("100") << QStringLiteral("0.1")
                   << QStringLiteral("0");
        }
        const QString paramText = params.join(u',');
        managers.reserve(kManagers);
        for (int n = 0; n < kManagers; ++n)
            managers.push_back(std::make_unique<Manager>(dc, security, rows, paramText, n));
    }

    // The text quoting every symbol at its price (or kChanged alone), kChanged moved by `step`
    // tenths of a pip.
    static QString priceText(int step, bool changedOnly = false)
    {
        QStringList parts{QStringLiteral("10:00:00")};
        for (int id = 1; id <= kSymbols; ++id) {
            if (changedOnly && id != kChanged)
                continue;
            const double move = id == kChanged ? step * 0.0001 : 0;
            parts << QString::number(id) << QString::number(bidOf(id) + move, 'f', 4)
                  << QString::number(askOf(id) + move, 'f', 4);
        }
        return parts.join(u',');
    }

    qint64 events() const
    {
        qint64 total = 0;
        for (const auto &m : managers)
            total += m->events;
        return total;
    }

    CDataClient dc{platform::Runtime::system()};
    std::shared_ptr<CSecurity> security = std::make_shared<CSecurity>();
    std::vector<std::unique_ptr<Manager>> managers;
};

Book &book()
{
    static Book b;
    return b;
}

double g_msPerWave = 0;

void BM_PriceWaveAcross500Managers(benchmark::State &state)
{
    Book &b = book();
    const QString texts[2] = {Book::priceText(1), Book::priceText(2)};
    const qint64 before = b.events();
    qint64 waves = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        const QString &text = texts[waves % 2];
        for (const auto &m : b.managers)
            m->symbols.MarketDataReceived(text);
        ++waves;
    }
    g_msPerWave = double(clock.nsecsElapsed()) / 1e6 / double(waves);
    state.counters["events_per_wave"] = benchmark::Counter(double(b.events() - before) / double(waves));
}
BENCHMARK(BM_PriceWaveAcross500Managers)->Unit(benchmark::kMillisecond);

// Every key of the text unchanged: what one key costs that needs no work.
void BM_UnchangedKeys(benchmark::State &state)
{
    Book &b = book();
    const QString text = Book::priceText(0);
    for (const auto &m : b.managers)
        m->symbols.MarketDataReceived(text);
    const qint64 before = b.events();
    for (auto _ : state) {
        for (const auto &m : b.managers)
            m->symbols.MarketDataReceived(text);
    }
    state.counters["time_per_unchanged_key"] = benchmark::Counter(
        double(kManagers) * kSymbols * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["events"] = double(b.events() - before);
}
BENCHMARK(BM_UnchangedKeys)->Unit(benchmark::kMillisecond);

// A text quoting the moved symbol alone: decoding, recompute and events for that one symbol.
void BM_MovedSymbolAlone(benchmark::State &state)
{
    Book &b = book();
    const QString texts[2] = {Book::priceText(3, true), Book::priceText(4, true)};
    const qint64 before = b.events();
    qint64 waves = 0;
    for (auto _ : state) {
        const QString &text = texts[waves % 2];
        for (const auto &m : b.managers)
            m->symbols.MarketDataReceived(text);
        ++waves;
    }
    state.counters["events_per_wave"] = benchmark::Counter(double(b.events() - before) / double(waves));
}
BENCHMARK(BM_MovedSymbolAlone)->Unit(benchmark::kMillisecond);

// The same text with the caches cold, as a terminal meets every wave: between two waves (100 ms
// apart) the rest of the program runs, and 500 managers' books do not stay in the caches. The
// caches are flushed, untimed, before each wave by writing a buffer larger than they are.
void BM_MovedSymbolColdCaches(benchmark::State &state)
{
    Book &b = book();
    const QString texts[2] = {Book::priceText(5, true), Book::priceText(6, true)};
    std::vector<char> flush(size_t(256) << 20);
    const qint64 before = b.events();
    qint64 waves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < flush.size(); i += 64)
            flush[i] = char(i + size_t(waves));
        benchmark::ClobberMemory();
        state.ResumeTiming();
        const QString &text = texts[waves % 2];
        for (const auto &m : b.managers)
            m->symbols.MarketDataReceived(text);
        ++waves;
    }
    state.counters["events_per_wave"] = benchmark::Counter(double(b.events() - before) / double(waves));
    state.counters["us_per_manager"] = benchmark::Counter(double(kManagers) * double(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MovedSymbolColdCaches)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("api_tick: managers=%d ms_per_wave=%.3f\n", kManagers, g_msPerWave);
    return 0;
}
