// What one click refused, told: the message of 1,000 and 10,000 refusals (closes of a
// disconnected account's positions, one account or spread over 500), the journal lines and
// message of a click's refusals as the terminal tells them, and the broker's refusals of one
// click as they come, a few a read, each read's joining the one open window.

#include "bench/widgets_main.h"
#include "platform/credential_protector.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/request_refusals.h"
#include "terminal/shell/services.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

using namespace marvane;

QList<RequestRefusals::Refusal> closes(int count, int accounts)
{
    QList<RequestRefusals::Refusal> refusals;
    for (int i = 0; i < count; ++i)
        refusals << RequestRefusals::Refusal{RequestRefusals::Request::ClosePosition, 5000 + i, 100 + i % accounts,
                                             RequestRefusals::Reason::NotConnected, {}};
    return refusals;
}

// A terminal without sessions on a data folder of its own.
std::unique_ptr<Terminal> terminalIn(const QTemporaryDir &home)
{
    qputenv("MARVANE_HOME", home.path().toLocal8Bit());
    return std::make_unique<Terminal>(
        platform::Runtime::system(),
        std::make_shared<const platform::CredentialProtector>(home.filePath(QStringLiteral("key"))), Services{},
        [](const platform::Runtime &) { return nullptr; });
}

// The windows an iteration opened, closed and deleted before the next one.
void closeWindows()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_RefusalMessage(benchmark::State &state)
{
    const QList<RequestRefusals::Refusal> refusals = closes(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RequestRefusals::message(refusals));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each refusal journalled, and the one message of the click made.
void BM_RefusalsOfAClick(benchmark::State &state)
{
    QTemporaryDir home;
    const std::unique_ptr<Terminal> terminal = terminalIn(home);
    RequestRefusals &told = terminal->frmMain().Clients().Refusals();
    const QList<RequestRefusals::Refusal> refusals = closes(int(state.range(0)), 1);
    for (auto _ : state) {
        for (const RequestRefusals::Refusal &refusal : refusals)
            told.refuse(refusal);
        benchmark::DoNotOptimize(RequestRefusals::message(told.waiting()));
        // The message's window, shown at the end of the handling, is not timed.
        state.PauseTiming();
        told.flush();
        closeWindows();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The refusals come five a read (the broker answers each session's one request in turn): each
// read's are journalled and join the window, which is laid out again with the folded lines. The
// cost per refusal stays the same from 1,000 to 10,000.
void BM_RefusalsInReads(benchmark::State &state)
{
    QTemporaryDir home;
    const std::unique_ptr<Terminal> terminal = terminalIn(home);
    RequestRefusals &told = terminal->frmMain().Clients().Refusals();
    QList<RequestRefusals::Refusal> refusals;
    for (int i = 0; i < state.range(0); ++i)
        refusals << RequestRefusals::Refusal{RequestRefusals::Request::PlaceMarketOrder, std::nullopt, 100 + i % 500,
                                             RequestRefusals::Reason::Refused,
                                             RequestRefusals::ownWords(QStringLiteral("Trading Is Closed"))};
    constexpr int PerRead = 5;
    for (auto _ : state) {
        for (qsizetype i = 0; i < refusals.size(); ++i) {
            told.refuse(refusals[i]);
            if ((i + 1) % PerRead == 0)
                told.flush();
        }
        told.flush();
        state.PauseTiming();
        closeWindows();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_RefusalMessage)->ArgsProduct({{1000, 10000}, {1, 500}})->ArgNames({"refusals", "accounts"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefusalsOfAClick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefusalsInReads)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return marvanebench::runWithWidgets(argc, argv); }
