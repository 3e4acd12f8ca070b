// 5,000 open positions (500 accounts with 10 each, over 20 symbols) added to the Trade pane one
// by one and taken out again, and the same positions loaded per account as one bulk load.
// Each add finds its Trade row and its net rows through the lists' indexes.

#include "listed_api.h"
#include "platform/credential_protector.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

using namespace marvane;
using benchsupport::ListedApi;

constexpr int Accounts = 500;
constexpr int PerAccount = 10;
constexpr int Symbols = 20;

struct Desk
{
    // Declared before the terminal, so the directory exists before the Terminal is made and is
    // removed only after it is destroyed.
    QTemporaryDir home;
    std::unique_ptr<Terminal> terminal;
    std::vector<std::vector<OpenPositionFigures>> positions; // per account

    Desk()
    {
        // Set before the Terminal is made, so the environment already points at the temporary home
        // when it starts.
        qputenv("MARVANE_HOME", home.path().toLocal8Bit());
        std::vector<std::pair<qint32, QString>> symbols;
        for (int s = 1; s <= Symbols; ++s)
            symbols.emplace_back(s, QStringLiteral("SYM%1").arg(s));
        // The API factory captures the symbol list by value, since the lambda outlives this
        // constructor.
        terminal = std::make_unique<Terminal>(
            platform::Runtime::system(),
            std::make_shared<const platform::CredentialProtector>(home.filePath(QStringLiteral("key"))), Services{},
            [symbols](const platform::Runtime &) { return std::make_unique<ListedApi>(0, symbols); });
        // Tickets run on across accounts, 1 to 5,000, so each position has its own ticket.
        qint32 ticket = 1;
        for (int a = 1; a <= Accounts; ++a) {
            // Clients get ids 1001 to 1500 (1000 + a with a from 1), which addAndRemove reaches as
            // 1001 + a with a from 0.
            terminal->frmMain().Clients().Add(QStringLiteral("127.0.0.1"), 4000, QStringLiteral("u%1").arg(a),
                                              QStringLiteral("pw"), false, 1000 + a, QString());
            auto &mine = positions.emplace_back();
            for (int p = 0; p < PerAccount; ++p, ++ticket) {
                OpenPositionFigures f;
                f.ticket = ticket;
                f.side = p % 2 ? kestro::SellType : kestro::BuyType;
                // Lots cycle 0.1 to 0.5 over p: p 0 gives 0.1, p 4 gives 0.5, p 5 gives 0.1 again.
                f.lots = 0.1 * (1 + p % 5);
                // An account's ten positions take ten consecutive symbol ids, shifted by the
                // account: a 1, p 0 gives SYM2; a 19, p 0 gives SYM1.
                f.symbolId = 1 + (a + p) % Symbols;
                f.symbolName = QStringLiteral("SYM%1").arg(f.symbolId);
                f.posTime = QStringLiteral("02/03/2026 10:15:30");
                // ticket % 500 keeps the text between 1.2000 and 1.2499; ticket 1 gives 1.2001.
                f.openPriceText = QStringLiteral("1.%1").arg(2000 + ticket % 500);
                f.closePriceText = f.openPriceText;
                f.commission = -1.5;
                // % binds before *, so ticket 3 gives 3 * 10.25 = 30.75.
                f.profit = ticket % 7 * 10.25;
                mine.push_back(f);
            }
        }
    }
};

void addAndRemove(benchmark::State &state, bool bulk)
{
    Desk desk;
    frmTrade &trade = desk.terminal->frmTrade();
    // Each pass adds all 5,000 positions and removes them all, so every pass starts from empty
    // lists.
    for (auto _ : state) {
        for (int a = 0; a < Accounts; ++a) {
            if (bulk) {
                trade.LoadPositions(desk.positions[size_t(a)], 1001 + a);
            } else {
                for (const OpenPositionFigures &f : desk.positions[size_t(a)])
                    trade.AddPosition(f, 1001 + a);
            }
        }
        for (int a = 0; a < Accounts; ++a) {
            for (const OpenPositionFigures &f : desk.positions[size_t(a)])
                trade.RemovePosition(f.ticket, 1001 + a);
        }
        // Both the Trade list and the net list must be empty after the removals, or the run is
        // marked failed.
        if (trade.lvwOpenPos.count() != 0 || desk.terminal->frmNetTrade().lvwNetPos.count() != 0)
            state.SkipWithError("positions left behind");
    }
    state.SetItemsProcessed(state.iterations() * Accounts * PerAccount);
    // Rate inverted gives seconds per position rather than positions per second.
    state.counters["per_position"] = benchmark::Counter(double(state.iterations() * Accounts * PerAccount),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void oneByOne(benchmark::State &state) { addAndRemove(state, false); }
void perAccountLoad(benchmark::State &state) { addAndRemove(state, true); }

} // namespace

BENCHMARK(oneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK(perAccountLoad)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must be set before QApplication is made, as Qt picks its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
