// One price change applied to a symbol: new bid and ask stored at display precision, the client's
// bid and ask with its spread and offsets, and the floating deal profit of a position converted
// through the reference symbol.

#include "trading/model/symbol.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Market
{
    std::shared_ptr<kestro::CSymbol> usd = std::make_shared<kestro::CSymbol>();
    std::shared_ptr<kestro::CSymbol> sym = std::make_shared<kestro::CSymbol>();

    explicit Market(kestro::SpreadCalTypeEnum method)
    {
        // The reference symbol quotes at pip location -4 with a 2-pip spread.
        usd->setID(3);
        usd->setPipLocation(-4);
        usd->setBid(1.3000);
        usd->setAsk(1.3002);
        usd->setSpread(2);
        // The priced symbol uses pip location -5, with the spread method the benchmark passes in.
        sym->setID(2);
        sym->setPipLocation(-5);
        sym->setSpreadType(method);
        sym->setFactor(100000);
        sym->setPriceCase(1);
        sym->setRefPriceCase(1);
        sym->setPriceOffset(1);
        sym->setRefSymbol(usd);
    }
};

void applyPriceChange(benchmark::State &state, kestro::SpreadCalTypeEnum method, QVariant clientSpread)
{
    Market m(method);
    double bid = 1.20000;
    double sink = 0;
    for (auto _ : state) {
        // Bid climbs 0.00001 a step from 1.2 and wraps at 1.3, so each pass prices a new quote.
        bid = bid < 1.3 ? bid + 0.00001 : 1.2;
        m.sym->setBid(bid);
        m.sym->setAsk(bid + 0.00020);
        const double clientBid = m.sym->BidWithSpread2(clientSpread, 3, 2);
        const double clientAsk = m.sym->AskWithSpread2(clientSpread, 3, 2);
        // The open price stays 1.19000 while the client bid moves, so the profit changes every
        // pass.
        sink += m.sym->DealProfit(1.19000, clientBid, 2, 1 /* buy */, 0, 0, kestro::ON_OPEN_TYPE,
                                  -1, false);
        // Summing into sink and passing it to DoNotOptimize keeps the calls from being dropped.
        sink += clientAsk;
        benchmark::DoNotOptimize(sink);
    }
}

void BM_PriceChange_BidSpread_FixedClientSpread(benchmark::State &state)
{
    applyPriceChange(state, kestro::FromBidSpread, QVariant(3));
}
void BM_PriceChange_AvgSpread_FixedClientSpread(benchmark::State &state)
{
    applyPriceChange(state, kestro::FromAvgSpread, QVariant(3));
}
void BM_PriceChange_AvgSpread_SourcePlus(benchmark::State &state)
{
    // A null QVariant as client spread, against the fixed 3 of the other two cases.
    applyPriceChange(state, kestro::FromAvgSpread, QVariant::fromValue(nullptr));
}

void BM_DisplayPrice(benchmark::State &state)
{
    Market m(kestro::FromBidSpread);
    double p = 1.234567;
    for (auto _ : state) {
        // A new input every pass keeps the call from repeating one value.
        p += 1e-7;
        benchmark::DoNotOptimize(m.sym->DisplayPrice(p));
    }
}

void BM_FormatPriceText(benchmark::State &state)
{
    Market m(kestro::FromBidSpread);
    double p = 1.234567;
    for (auto _ : state) {
        p += 1e-7;
        benchmark::DoNotOptimize(m.sym->FormatPrice(p));
    }
}

} // namespace

BENCHMARK(BM_PriceChange_BidSpread_FixedClientSpread);
BENCHMARK(BM_PriceChange_AvgSpread_FixedClientSpread);
BENCHMARK(BM_PriceChange_AvgSpread_SourcePlus);
BENCHMARK(BM_DisplayPrice);
BENCHMARK(BM_FormatPriceText);
BENCHMARK_MAIN();
