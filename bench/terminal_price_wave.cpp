// One price tick over 500 logged-on sessions with the generated book's sizes: 21 positions per
// account, of which 1.4 on average in the ticking symbol (one each, a second one in two sessions
// of five), and summaries that change with every tick. The price, profit and summary events of
// every session go through the sessions' handlers, and the batch ends, in which the lists
// announce their changes and the entry-order conditions are recomputed. Goal: under 16 ms on
// one core.

#include "bench/listed_api.h"
#include "platform/credential_protector.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

using namespace marvane;
using benchsupport::ListedApi;

constexpr int kPositions = 21;
constexpr int kOtherSymbols = 20;

// The ticking symbol first, then the others the book holds.
std::vector<std::pair<qint32, QString>> bookSymbols()
{
    std::vector<std::pair<qint32, QString>> symbols{{ListedApi::SymbolId, QStringLiteral("EURUSD")}};
    for (int k = 1; k <= kOtherSymbols; ++k)
        symbols.emplace_back(100 + k, QStringLiteral("SYM%1").arg(100 + k));
    return symbols;
}

void priceWave(benchmark::State &state)
{
    const int sessions = int(state.range(0));
    QTemporaryDir home;
    qputenv("MARVANE_HOME", home.path().toLocal8Bit());
    std::vector<ListedApi *> apis;
    const auto symbols = bookSymbols();
    Terminal terminal(platform::Runtime::system(),
                      std::make_shared<const platform::CredentialProtector>(home.filePath(QStringLiteral("key"))),
                      Services{}, [&apis, &symbols](const platform::Runtime &) {
                          auto api = std::make_unique<ListedApi>(0, symbols);
                          apis.push_back(api.get());
                          return api;
                      });
    CClientAPIManagers &clients = terminal.frmMain().Clients();
    ReportModel &accounts = terminal.frmMain().lvwClients;
    ReportModel &trade = terminal.frmTrade().lvwOpenPos;
    // Per session, its positions in the ticking symbol: the ones whose profit changes.
    std::vector<std::vector<orbiton::COOpenPosition>> ticking;
    for (int i = 1; i <= sessions; ++i) {
        const qint32 account = 1000 + i;
        auto session = clients.Add(QStringLiteral("127.0.0.1"), 4000, QStringLiteral("u%1").arg(i),
                                   QStringLiteral("pw"), false, account, QString());
        accounts.setText(accounts.position(QStringLiteral("C%1").arg(i)), 2, QStringLiteral("Connected"));
        ListedApi &api = *apis.back();
        const int inTicking = i % 5 < 2 ? 2 : 1;
        std::vector<orbiton::COOpenPosition> own;
        for (qint32 k = 0; k < kPositions; ++k) {
            const qint32 ticket = account * 100 + k;
            const size_t symbol = k < inTicking ? 0 : size_t(1 + (i + k) % kOtherSymbols);
            const orbiton::COOpenPosition position = api.addPosition(ticket, 1, 1.1, symbol);
            if (symbol == 0)
                own.push_back(position);
            trade.add(QStringLiteral("T%1").arg(ticket), QString::number(ticket));
            terminal.NetPos().PositionAdded(api.symbol(symbol), 1, 1, 1.1, 0, 0, 0, account);
        }
        ticking.push_back(std::move(own));
    }
    terminal.frmMW().lvmw.add(QStringLiteral("S%1").arg(ListedApi::SymbolId), QStringLiteral("EURUSD"));
    terminal.refresh().runBatch();

    double bid = 1.2;
    for (auto _ : state) {
        bid = bid > 1.3 ? 1.2 : bid + 0.0001;
        for (ListedApi *api : apis) {
            api->model().setBid(bid);
            api->model().setAsk(bid + 0.0002);
        }
        // The figures move with the price: every summary changes every tick.
        const double floating = (bid - 1.1) * 100000;
        for (size_t s = 0; s < apis.size(); ++s) {
            ListedApi &api = *apis[s];
            api.raise().SymbolPricesChanged(api.symbol());
            for (const auto &pos : ticking[s])
                api.raise().PosFloatingPLChanged(pos);
            const double equity = 1000 + floating * double(ticking[s].size());
            api.raise().SummariesChanged(1000, floating * double(ticking[s].size()), 0, equity, 100, equity / 100,
                                 equity - 100);
        }
        terminal.refresh().runBatch();
    }
    state.SetItemsProcessed(state.iterations() * sessions);
}

} // namespace

BENCHMARK(priceWave)->Arg(500)->ArgName("sessions")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
