// The largest limit and stop distance over the entry-order pane's accounts, with 100 and 500
// logged-on sessions and as many listed rows. The account index keeps each walk linear in the
// rows: every row reaches its own account's sessions, not every session.

#include "bench/listed_api.h"
#include "platform/credential_protector.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/row_keys.h"
#include "tests/support/terminal/session_probe.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

using namespace marvane;
using benchsupport::ListedApi;

void largestDistance(benchmark::State &state)
{
    const int sessions = int(state.range(0));
    const bool stop = state.range(1) != 0;
    QTemporaryDir home;
    qputenv("MARVANE_HOME", home.path().toLocal8Bit());
    int made = 0;
    Terminal terminal(platform::Runtime::system(),
                      std::make_shared<const platform::CredentialProtector>(home.filePath(QStringLiteral("key"))),
                      Services{}, [&made](const platform::Runtime &) {
                          ++made;
                          return std::make_unique<ListedApi>(made % 50);
                      });
    CClientAPIManagers &clients = terminal.frmMain().Clients();
    ReportModel &rows = terminal.frmlimitorder().lvwConClients;
    for (int i = 1; i <= sessions; ++i) {
        auto session = clients.Add(QStringLiteral("127.0.0.1"), 4000, QStringLiteral("u%1").arg(i),
                                   QStringLiteral("pw"), false, 1000 + i, QString());
        // Loaded, so that the account's distances are its session's.
        SessionProbe::setLoaded(*session);
        rows.add(rowkeys::entryOrderAccount(1000 + i), QString::number(1000 + i));
        if (i == 1) {
            terminal.state().TerminalSymbols.emplace();
            terminal.state().TerminalSymbols->Add(QStringLiteral("7"), *session->ClientAPIF().SymbolByID(7));
        }
    }
    for (auto _ : state) {
        const double distance =
            stop ? clients.Stop_Offset(ListedApi::SymbolId) : clients.Limit_Offset(ListedApi::SymbolId);
        benchmark::DoNotOptimize(distance);
    }
    state.SetComplexityN(sessions);
}

} // namespace

BENCHMARK(largestDistance)->ArgsProduct({{100, 500}, {0, 1}})->ArgNames({"sessions", "stop"});

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
