// A fault that repeats in every price wave: one refused symbol reported by each of 500 sessions,
// through the terminal's fault journal, over a journal that already holds 200 or 10,000 older
// lines. Every repeat renews its account's counted line at the top of the journal; the batch
// then ends. The journal is off screen. Reports the time per wave of 500 repeats, which should
// not grow with the older lines.

#include "widgets_main.h"
#include "client_api/facade/price_refusal.h"
#include "platform/credential_protector.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_journal.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

using namespace marvane;

constexpr int kSessions = 500;

void repeatedRefusalWave(benchmark::State &state)
{
    const int olderLines = int(state.range(0));
    QTemporaryDir home;
    qputenv("MARVANE_HOME", home.path().toLocal8Bit());
    Terminal terminal(platform::Runtime::system(),
                      std::make_shared<const platform::CredentialProtector>(home.filePath(QStringLiteral("key"))),
                      Services{});
    frmJournal &journal = terminal.frmJournal();
    for (int i = 0; i < olderLines; ++i)
        journal.Add(QStringLiteral("Order %1 has been accepted").arg(i), 1000 + i % kSessions, false);
    terminal.refresh().runBatch();

    // The value differs at each wave, as a moving bad price would; the line stays one.
    const QString reason = orbiton::notFiniteReason();
    const QString texts[] = {orbiton::priceRefusalText(QStringLiteral("EURUSD"), QStringLiteral("1e309"), reason),
                             orbiton::priceRefusalText(QStringLiteral("EURUSD"), QStringLiteral("1e310"), reason)};
    const QString kind = orbiton::priceRefusalText(QStringLiteral("EURUSD"), QString(), reason);
    int wave = 0;
    for (auto _ : state) {
        const QString &text = texts[wave++ & 1];
        for (int s = 1; s <= kSessions; ++s)
            terminal.reportFault(text, 1000 + s, kind);
        terminal.refresh().runBatch();
    }
    state.counters["journal_lines"] = double(journal.lvwJournal.count());
    state.SetLabel(std::to_string(kSessions) + " repeats a wave over " + std::to_string(olderLines) + " older lines");
}

BENCHMARK(repeatedRefusalWave)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return marvanebench::runWithWidgets(argc, argv); }
