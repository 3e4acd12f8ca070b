// 500 API objects log in, from one process on the real runtime, to the simulated broker running
// as a program of its own, over a generated data file of 500 users with one account each, 50
// symbols and 20 positions per account. Reports the time from the first Login to the last
// AllDataAreLoaded and the peak resident memory of this process, as the line
//   api_logins: sessions=500 seconds=<s> peak_rss_mb=<m>
//
// Then the wave, once every session also holds its positions and orders: the broker is cued on its standard input to push one price text that changes
// symbol 2, which every account holds (one position on it is added to each generated account),
// to all sessions. Reports this process's CPU time and the wall time from the cue to the last
// SymbolPricesChanged of symbol 2, as the line
//   api_wave: sessions=500 client_cpu_ms=<c> wall_ms=<w>
// and, in a second benchmark, single logins one after the other (api_login_road, below).
//
// The broker program is the one built beside this bench (marvane-test-server); the environment
// variable MARVANE_TEST_SERVER names another.

#include "bench/broker_process.h"
#include "bench/event_wait.h"
#include "bench/process_figures.h"
#include "client_api/facade/client_api.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <cstdio>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace marvanebench;

constexpr int kSessions = 500;

void BM_ApiLogins(benchmark::State &state)
{
    QTemporaryDir folder;
    // Anything an API object writes lands here, not beside the program.
    qputenv("MARVANE_HOME", folder.path().toLocal8Bit());
    BrokerProcess broker;
    QString error;
    if (!broker.start(folder.path(), kSessions, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }

    for (auto _ : state) {
        std::vector<std::unique_ptr<orbiton::COrbitonClientAPI>> apis;
        int loaded = 0;
        int refused = 0;
        int waved = 0;
        int positionsLoaded = 0;
        int ordersLoaded = 0;
        for (int i = 1; i <= kSessions; ++i) {
            auto api = std::make_unique<orbiton::COrbitonClientAPI>(platform::Runtime::system());
            api->SetLoginInfo(generatedUser(i), generatedPassword(i),
                              QStringLiteral("127.0.0.1"), broker.port);
            api->AllDataAreLoaded.connect([&loaded] { ++loaded; });
            api->InvalidUsernamePassword.connect([&refused] { ++refused; });
            api->OpenPositionsLoaded.connect([&positionsLoaded] { ++positionsLoaded; });
            api->PendingOrdersLoaded.connect([&ordersLoaded] { ++ordersLoaded; });
            api->SymbolPricesChanged.connect([&waved](orbiton::COSymbol &symbol) {
                if (symbol.ID() == kWaveSymbol)
                    ++waved;
            });
            apis.push_back(std::move(api));
        }

        QElapsedTimer clock;
        clock.start();
        for (auto &api : apis)
            api->Login();
        const QDeadlineTimer limit(120000);
        while (loaded + refused < kSessions && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);

        const double rss = peakRssMb();
        state.counters["sessions_loaded"] = loaded;
        state.counters["peak_rss_mb"] = rss;
        std::printf("api_logins: sessions=%d seconds=%.3f peak_rss_mb=%.1f\n", loaded, seconds, rss);
        if (loaded != kSessions)
            state.SkipWithError("not every session loaded its data in time");

        // The wave: once every session holds its positions and orders, which arrive after "all
        // data loaded", and the sessions have settled, one price text to all of them. Loading
        // still under way would be counted as the wave's cost.
        const QDeadlineTimer loadLimit(60000);
        while ((positionsLoaded < loaded || ordersLoaded < loaded) && !loadLimit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (positionsLoaded < loaded || ordersLoaded < loaded)
            state.SkipWithError("not every session loaded its positions and orders in time");
        const QDeadlineTimer settle(500);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        waved = 0;
        const double cpuBefore = cpuMs();
        QElapsedTimer wave;
        wave.start();
        if (!broker.cue(wavePriceCue(0.12345, 0.12349)))
            state.SkipWithError("cannot cue the broker");
        // The wave's wait sleeps between arrivals, as the terminal's loop does: a spinning
        // wait would be billed as the wave's CPU.
        waitUntil([&] { return waved >= loaded; }, 30000);
        const double waveMs = double(wave.nsecsElapsed()) / 1e6;
        const double waveCpu = cpuMs() - cpuBefore;
        state.counters["wave_client_cpu_ms"] = waveCpu;
        state.counters["wave_wall_ms"] = waveMs;
        std::printf("api_wave: sessions=%d client_cpu_ms=%.1f wall_ms=%.1f\n", waved, waveCpu, waveMs);
        if (waved != loaded)
            state.SkipWithError("not every session saw the price wave");

        for (auto &api : apis)
            api->Disconnect();
        QCoreApplication::processEvents();
    }
}

BENCHMARK(BM_ApiLogins)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// One login at a time, on an otherwise quiet connection: the time from Login to AllDataAreLoaded
// is the login's load road alone (its requests and answers one after the other), which the 500
// logins at once hide behind each other. Reports the median and the most over kOneByOne logins:
//   api_login_road: logins=<n> median_ms=<m> max_ms=<x>
constexpr int kOneByOne = 20;

void BM_ApiLoginRoad(benchmark::State &state)
{
    QTemporaryDir folder;
    qputenv("MARVANE_HOME", folder.path().toLocal8Bit());
    BrokerProcess broker;
    QString error;
    if (!broker.start(folder.path(), kOneByOne, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        std::vector<double> times;
        for (int i = 1; i <= kOneByOne; ++i) {
            orbiton::COrbitonClientAPI api(platform::Runtime::system());
            api.SetLoginInfo(generatedUser(i), generatedPassword(i), QStringLiteral("127.0.0.1"), broker.port);
            bool loaded = false;
            api.AllDataAreLoaded.connect([&loaded] { loaded = true; });
            QElapsedTimer clock;
            clock.start();
            api.Login();
            waitUntil([&] { return loaded; }, 10000);
            if (!loaded) {
                state.SkipWithError("a login did not load its data in time");
                return;
            }
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
            api.Disconnect();
            QCoreApplication::processEvents();
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        state.SetIterationTime(median / 1e3);
        state.counters["login_road_median_ms"] = median;
        state.counters["login_road_max_ms"] = times.back();
        std::printf("api_login_road: logins=%d median_ms=%.1f max_ms=%.1f\n", int(times.size()), median, times.back());
    }
}

BENCHMARK(BM_ApiLoginRoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
