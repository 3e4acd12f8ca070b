// Decoding price texts: a text of 100 groups (width 3) and one of 1,000 groups, over a table of
// 300 symbols in use; half of the groups change their symbol's prices at every text. Reports the
// time per group and the heap allocations per text. The decoder is meant to be linear in the
// groups and to allocate the same few buffers whatever the text's length.

#include "client_api/facade/symbols_manager.h"
#include "platform/runtime.h"
#include "tests/support/symbol_list_row.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <atomic>
#include <cstddef>

namespace {

// Heap allocations made by this process. Qt's containers call malloc directly, so the C
// allocator is wrapped (operator new goes through it as well).
std::atomic<long long> g_allocations{0};

} // namespace

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *p, std::size_t size);
void __libc_free(void *p);

void *malloc(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void *realloc(void *p, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void free(void *p)
{
    __libc_free(p);
}
}

namespace {

constexpr int kSymbols = 300;

std::unique_ptr<orbiton::CSymbolsManager> makeManager(long long &changes)
{
    QList<QStringList> rows;
    for (int s = 0; s < kSymbols; ++s) {
        testsupport::SymbolListRow r;
        r.id = QString::number(100 + s);
        r.name = QStringLiteral("SYM%1").arg(s);
        r.bid = QStringLiteral("1.1");
        r.ask = QStringLiteral("1.1002");
        rows << r.cells();
    }
    auto manager = std::make_unique<orbiton::CSymbolsManager>(platform::Runtime::system());
    manager->SymbolsRecieved(false, rows, qint32(rows.size()), 35);
    manager->setGWPricesStep(3);
    manager->DealWithChangedSymbolPrices.connect([&changes](std::shared_ptr<kestro::CSymbol> &) { ++changes; });
    return manager;
}

// Group g quotes symbol g % 300. Symbols of even groups get a new price at every occurrence
// (it moves with the occurrence and with the text), those of odd groups keep theirs.
QString priceText(int groups, int variant)
{
    QStringList fields{QStringLiteral("12:00:%1").arg(variant, 2, 10, QLatin1Char('0'))};
    for (int g = 0; g < groups; ++g) {
        const int symbol = g % kSymbols;
        double bid = 1.1;
        if (g % 2 == 0)
            bid = 1.2 + 0.0001 * (g / kSymbols + 1) + 0.001 * variant;
        fields << QString::number(100 + symbol) << QString::number(bid, 'f', 4)
               << QString::number(bid + 0.0002, 'f', 4);
    }
    return fields.join(QLatin1Char(','));
}

void BM_PriceText(benchmark::State &state)
{
    const int groups = int(state.range(0));
    long long changes = 0;
    const auto manager = makeManager(changes);
    const QString texts[2] = {priceText(groups, 0), priceText(groups, 1)};
    manager->MarketDataReceived(texts[1]);
    changes = 0;

    const long long allocationsBefore = g_allocations;
    long long n = 0;
    for (auto _ : state)
        manager->MarketDataReceived(texts[n++ % 2]);
    const double texts_decoded = double(state.iterations());

    // Seconds per group, printed with its SI prefix ("350ns").
    state.counters["time_per_group"] = benchmark::Counter(
        double(groups), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_text"] = double(g_allocations - allocationsBefore) / texts_decoded;
    state.counters["changed_per_text"] = double(changes) / texts_decoded;
}
BENCHMARK(BM_PriceText)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
