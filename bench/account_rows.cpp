// What the login dialog looks up when an account is added or a row is opened, at 1,000 and
// 10,000 rows: whether another row lists the account (the account as its number, the user name
// without regard to letter case), found among the account's own rows whatever the count of rows;
// and the saved-accounts line of a row, which walks the file's lines once, its time per line flat
// as they grow. And the start's reading of a saved-accounts file of 1,000 and 10,000 lines that
// name the 500 accounts a terminal lists again and again: each line after the first 500 is
// looked up among the rows and skipped.

#include "bench/listed_api.h"
#include "bench/widgets_main.h"
#include "platform/credential_protector.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/login_options.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/server_file_edits.h"
#include "terminal/sessions/start_up.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace marvane;

// A terminal on a data folder of its own whose accounts list holds `rows` accounts, "U<i>"
// with account 1000 + i, the last one listed on top.
struct ListedRows
{
    explicit ListedRows(int rows)
    {
        qputenv("MARVANE_HOME", home.path().toLocal8Bit());
        QDir(home.path()).mkpath(QStringLiteral("manage"));
        QFile server(home.filePath(QStringLiteral("manage/SERVER.BUF")));
        if (server.open(QIODevice::WriteOnly))
            server.write("Live&&127.0.0.1&&4000\r\n127.0.0.1:4000\r\n");
        server.close();
        for (int i = 1; i <= rows; ++i)
            terminal.frmMain().addToListView(QStringLiteral("U%1").arg(i), 1000 + i, false, QString(), QString(),
                                             qint16(i));
    }

    QTemporaryDir home;
    Terminal terminal{platform::Runtime::system(),
                      std::make_shared<const platform::CredentialProtector>(home.filePath(QStringLiteral("key"))),
                      Services{}, [](const platform::Runtime &) { return std::make_unique<benchsupport::ListedApi>(0); }};
};

// The duplicate check of an account another user's row lists (the middle row's account): that
// row is found and its user name compared.
void BM_ListedRow(benchmark::State &state)
{
    const int rows = int(state.range(0));
    ListedRows listed(rows);
    const frmMain &accounts = listed.terminal.frmMain();
    for (auto _ : state)
        benchmark::DoNotOptimize(accounts.ListedRow(QStringLiteral(" u7 "), 1000 + rows / 2));
}

// The saved line of the row whose line is the file's last: every line is read.
void BM_SavedLineOfRow(benchmark::State &state)
{
    const int lines = int(state.range(0));
    ListedRows listed(1);
    CLoginOptions &options = listed.terminal.frmMain().loginOptions();
    for (int i = lines; i >= 1; --i)
        options.saveAccount(QStringLiteral("U%1").arg(i), QStringLiteral("PW"), 1000 + i, i % 2 == 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(SavedLineOfRow(listed.terminal, QStringLiteral("C1")));
    state.SetItemsProcessed(state.iterations() * lines);
}

// The start-up's reading of the saved accounts: `lines` lines over the 500 accounts of the
// limit, line i naming account 1000 + (i mod 500). The accounts list is emptied between runs.
void BM_LoadSavedAccounts(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const int accounts = std::min(lines, 500);
    ListedRows listed(0);
    CLoginOptions &options = listed.terminal.frmMain().loginOptions();
    for (int i = 0; i < lines; ++i)
        options.saveAccount(QStringLiteral("U%1").arg(i % accounts), QStringLiteral("PW"), 1000 + i % accounts, false);
    CClientAPIManagers &clients = listed.terminal.frmMain().Clients();
    for (auto _ : state) {
        state.PauseTiming();
        clients.Clear();
        state.ResumeTiming();
        LoadSavedAccounts(listed.terminal);
    }
    if (clients.Count() != accounts)
        state.SkipWithError("the accounts were not listed once each");
    state.SetItemsProcessed(state.iterations() * lines);
}

} // namespace

BENCHMARK(BM_LoadSavedAccounts)->Arg(500)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListedRow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavedLineOfRow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) { return marvanebench::runWithWidgets(argc, argv); }
