// An account held by two sessions (two users of it), at 1,000 and 10,000 sessions (the limit of
// 500 raised for the measure): the totals line, summed anew from the sessions' shares at the end
// of a batch, counts each account once; and one Buy sends one order an account.

#include "bench/listed_api.h"
#include "bench/widgets_main.h"
#include "platform/credential_protector.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_order.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "tests/support/terminal/session_probe.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

using namespace marvane;

// `sessions` logged-on sessions, sessions 2k-1 and 2k on account 1000 + k, each with figures.
struct SharedAccounts
{
    explicit SharedAccounts(int sessions)
    {
        qputenv("MARVANE_HOME", home.path().toLocal8Bit());
        terminal.state().MaxSessions = sessions;
        CClientAPIManagers &clients = terminal.frmMain().Clients();
        for (int i = 0; i < sessions; ++i) {
            const qint32 account = 1000 + i / 2;
            const auto session = clients.Add(QStringLiteral("127.0.0.1"), 4000, QStringLiteral("u%1").arg(i),
                                             QStringLiteral("pw"), false, account, QString());
            // Loaded, so that its account's orders may go through it.
            SessionProbe::setLoaded(*session);
            apis.back()->raise().SummariesChanged(1000, 10, 0, 1010, 100, 10.1, 910);
        }
        terminal.refresh().runBatch();
    }

    QTemporaryDir home;
    std::vector<benchsupport::ListedApi *> apis;
    Terminal terminal{platform::Runtime::system(),
                      std::make_shared<const platform::CredentialProtector>(home.filePath(QStringLiteral("key"))),
                      Services{}, [this](const platform::Runtime &) {
                          auto api = std::make_unique<benchsupport::ListedApi>(0);
                          apis.push_back(api.get());
                          return api;
                      }};
};

// One session's figures change and the batch ends: the totals are summed anew.
void BM_TotalsOnceAnAccount(benchmark::State &state)
{
    const int sessions = int(state.range(0));
    SharedAccounts shared(sessions);
    double floating = 10;
    for (auto _ : state) {
        floating = floating > 100 ? 10 : floating + 1;
        shared.apis.front()->raise().SummariesChanged(1000, floating, 0, 1000 + floating, 100, 10, 900 + floating);
        shared.terminal.refresh().runBatch();
    }
    if (shared.terminal.state().TotalBalance != 1000.0 * (sessions / 2))
        state.SkipWithError("an account was not counted once");
    state.SetItemsProcessed(state.iterations() * sessions);
}

// One Buy over every account, each checked in New Position with 0.1 lots.
void BM_BuyOnceAnAccount(benchmark::State &state)
{
    const int sessions = int(state.range(0));
    SharedAccounts shared(sessions);
    frmorder &pane = shared.terminal.frmorder();
    for (int k = 0; k < sessions / 2; ++k)
        pane.Add(1000 + k, QStringLiteral("0.1"), 0);
    for (int row = 1; row <= pane.lvwConClients.count(); ++row)
        pane.lvwConClients.setChecked(row, true);
    for (auto _ : state)
        shared.terminal.frmMain().Clients().BuyFunction();
    state.SetItemsProcessed(state.iterations() * sessions);
}

} // namespace

BENCHMARK(BM_TotalsOnceAnAccount)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuyOnceAnAccount)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return marvanebench::runWithWidgets(argc, argv); }
