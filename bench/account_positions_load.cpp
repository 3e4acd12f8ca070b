// One account's open positions loaded as a login loads them: 1,000, 5,000 and 10,000 positions
// over 49 symbols, handed to the accounts manager as the positions answer of the account's
// selection (the road of every login and re-login), and the same rows added to the accounts
// engine alone as a bulk load. Each iteration loads into a fresh manager; only the load is timed.
//
// The goal: the time per position at 10,000 stays within twice that at 1,000 (the counter
// per_position), so a load costs a constant per position whatever the account holds.
//
// Then a client-parameters push to an account holding 1,000 and 10,000 positions, and the price
// after it: what the push's check costs beside the work the push brings.

#include "manager_book.h"
#include "tests/support/symbol_list_row.h"
#include "trading/model/account.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/open_position.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <memory>

namespace {

using namespace orbiton;

constexpr int kSymbols = 50; // 1 is the account currency, 2..50 are quoted in it
constexpr qint32 kClient = 1000;
constexpr qint32 kAccount = 1;

double bidOf(int id)
{
    return id == 1 ? 1.0 : 1.0 + id / 100.0;
}

struct Rows
{
    Rows()
    {
        QStringList params;
        for (int id = 1; id <= kSymbols; ++id) {
            testsupport::SymbolListRow r;
            r.id = QString::number(id);
            r.name = QStringLiteral("S%1").arg(id);
            r.refId = QStringLiteral("1");
            r.bid = QString::number(bidOf(id));
            r.ask = QString::number(bidOf(id) + (id == 1 ? 0 : 0.0002));
            symbols << r.cells();
            params << QString::number(id) << QStringLiteral("2") << QStringLiteral("0") << QStringLiteral("5")
                   << QStringLiteral("5") << QStringLiteral("-1.5") << QStringLiteral("100")
                   << QStringLiteral("0.1") << QStringLiteral("0");
        }
        paramText = params.join(u',');
    }

    // The positions answer: ticket t on symbol 2 + t % 49, a tenth of a lot to one lot, buys and
    // sells, a little away from the price.
    static QList<QStringList> positions(int count)
    {
        QList<QStringList> rows;
        rows.reserve(count);
        for (int t = 1; t <= count; ++t) {
            const int symbol = 2 + t % (kSymbols - 1);
            QStringList row(15);
            row[0] = QString::number(kClient);
            row[1] = QString::number(kAccount);
            row[2] = QString::number(t);
            row[3] = QStringLiteral("01/02/2026 10:00:00");
            row[4] = t % 2 ? QStringLiteral("Buy") : QStringLiteral("Sell");
            row[5] = QString::number(0.1 * (1 + t % 10));
            row[6] = QString::number(symbol);
            row[7] = QString::number(bidOf(symbol) - 0.001 * (t % 7), 'f', 4);
            row[13] = QStringLiteral("0");
            rows << row;
        }
        return rows;
    }

    QList<QStringList> symbols;
    QString paramText;
};

const Rows &rows()
{
    static const Rows r;
    return r;
}

// A logged-in manager with its account selected and its parameters loaded: what the positions
// answer meets.
struct Manager
{
    Manager() : symbols(platform::Runtime::system()), accounts(platform::Runtime::system())
    {
        const Rows &r = rows();
        benchsupport::loginBeforePositions(symbols, accounts, dc, security, r.symbols, r.paramText, kClient, kAccount,
                                           100000);
    }

    CDataClient dc{platform::Runtime::system()};
    std::shared_ptr<CSecurity> security = std::make_shared<CSecurity>();
    CSymbolsManager symbols;
    CAccountsManager accounts;
};

template <typename Load>
void timeLoads(benchmark::State &state, Load load)
{
    const int count = int(state.range(0));
    const QList<QStringList> answer = Rows::positions(count);
    for (auto _ : state) {
        Manager m;
        QElapsedTimer clock;
        clock.start();
        load(m, answer);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        const auto account = m.accounts.AccountsTransactions()->Account(kClient, kAccount);
        if (!account || account->OpenPositions()->Count() != count)
            state.SkipWithError("the load did not keep every position");
    }
    state.counters["per_position"] = benchmark::Counter(double(state.iterations()) * count,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The positions answer of the account's selection, as every login and re-login hands it over.
void BM_PositionsAnswer(benchmark::State &state)
{
    timeLoads(state, [](Manager &m, const QList<QStringList> &answer) {
        m.accounts.OpenPositionsReceived(false, answer);
    });
}
BENCHMARK(BM_PositionsAnswer)->Arg(1000)->Arg(5000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same rows added to the accounts engine alone as a bulk load, the account's figures checked
// and refreshed once at its end.
void BM_EngineBulkLoad(benchmark::State &state)
{
    timeLoads(state, [](Manager &m, const QList<QStringList> &answer) {
        kestro::CAccountsTransactions &engine = *m.accounts.AccountsTransactions();
        for (const QStringList &row : answer)
            engine.AddNewOpenPosition(row[0], row[1], row[2], row[6], row[5], row[7],
                                      row[4] == QLatin1String("Buy") ? kestro::BuyType : kestro::SellType, row[13],
                                      row[3], row[14], /*Loading*/ true);
        engine.OpenPositionsLoaded(engine.Account(kClient, kAccount));
    });
}
BENCHMARK(BM_EngineBulkLoad)->Arg(1000)->Arg(5000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A client-parameters push naming every symbol, one spread changed, to the client of an account
// holding the positions: the push alone, and the next price of a held symbol after it, which
// prices every position of the account anew with the new parameters (the work a push brings).
struct Pushed
{
    explicit Pushed(int count)
    {
        m.accounts.OpenPositionsReceived(false, Rows::positions(count));
        m.symbols.DealWithChangedSymbolPrices.connect(
            [this](std::shared_ptr<kestro::CSymbol> &s) { m.accounts.DealWithChangedSymbolPrices(s); });
        QStringList params = rows().paramText.split(u',');
        for (int spread = 0; spread < 2; ++spread) {
            params[9 + 1] = QString::number(2 + spread); // symbol 2's spread
            lists[spread] = params.join(u',');
        }
    }
    void push(qint64 i) { m.accounts.AccountsTransactions()->ClientParametersChanged(kClient, lists[i % 2], 1); }
    void price(qint64 i)
    {
        m.symbols.MarketDataReceived(QStringLiteral("10:00:00,3,%1,%2").arg(1.03 + (i % 2) * 0.0001, 0, 'f', 4)
                                         .arg(1.0302 + (i % 2) * 0.0001, 0, 'f', 4));
    }

    Manager m;
    QString lists[2];
};

// Each push follows a price, as pushes come between the prices of a trading day.
void BM_ParametersPush(benchmark::State &state)
{
    Pushed p(int(state.range(0)));
    qint64 i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.price(i);
        state.ResumeTiming();
        p.push(i++);
    }
    state.counters["per_position"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParametersPush)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PriceAfterParametersPush(benchmark::State &state)
{
    Pushed p(int(state.range(0)));
    qint64 i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.push(i);
        state.ResumeTiming();
        p.price(i++);
    }
    state.counters["per_position"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PriceAfterParametersPush)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
