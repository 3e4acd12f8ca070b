// One price tick over 500 logged-on sessions, each holding two positions in the ticking
// symbol: the price, profit and summary events of every session through the sessions'
// handlers, and the end of the batch in which the lists announce their changes and the
// entry-order conditions are recomputed. Goal: under 16 ms on one core.

#include "bench/listed_api.h"
#include "platform/credential_protector.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/terminal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

using namespace marvane;
using benchsupport::ListedApi;

void priceWave(benchmark::State &state)
{
    const int sessions = int(state.range(0));
    QTemporaryDir home;
    qputenv("MARVANE_HOME", home.path().toLocal8Bit());
    std::vector<ListedApi *> apis;
    Terminal terminal(platform::Runtime::system(),
                      std::make_shared<const platform::CredentialProtector>(home.filePath(QStringLiteral("key"))),
                      Services{}, [&apis](const platform::Runtime &) {
                          auto api = std::make_unique<ListedApi>(0);
                          apis.push_back(api.get());
                          return api;
                      });
    CClientAPIManagers &clients = terminal.frmMain().Clients();
    ReportModel &accounts = terminal.frmMain().lvwClients;
    ReportModel &trade = terminal.frmTrade().lvwOpenPos;
    std::vector<std::vector<orbiton::COOpenPosition>> positions;
    for (int i = 1; i <= sessions; ++i) {
        const qint32 account = 1000 + i;
        auto session = clients.Add(QStringLiteral("127.0.0.1"), 4000, QStringLiteral("u%1").arg(i),
                                   QStringLiteral("pw"), false, account, QString());
        accounts.setText(accounts.position(QStringLiteral("C%1").arg(i)), 2, QStringLiteral("Connected"));
        ListedApi &api = *apis.back();
        std::vector<orbiton::COOpenPosition> own;
        for (qint32 k = 0; k < 2; ++k) {
            const qint32 ticket = account * 10 + k;
            own.push_back(api.addPosition(ticket, 1, 1.1));
            trade.add(QStringLiteral("T%1").arg(ticket), QString::number(ticket));
            terminal.NetPos().PositionAdded(api.symbol(), 1, 1, 1.1, 0, 0, 0, account);
        }
        positions.push_back(std::move(own));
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
        for (size_t s = 0; s < apis.size(); ++s) {
            ListedApi &api = *apis[s];
            api.SymbolPricesChanged(api.symbol());
            for (const auto &pos : positions[s])
                api.PosFloatingPLChanged(pos);
            api.SummariesChanged(1000, 10, 0, 1010, 100, 10.1, 910);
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
