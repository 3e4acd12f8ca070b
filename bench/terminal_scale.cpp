// The whole terminal at scale, in one run: its start-up on the real client API and the system
// runtime, with N generated logins (500 unless --accounts=N says otherwise) saved with automatic
// login, against the simulated broker running as a program of its own. The main window is
// offscreen with the accounts list, market watch, Trade, Net Trade and close-positions panes
// side by side.
//
// Reports, as counters and lines:
//   login_all_s          start-up until the Nth accounts-list row reads "Connected" and the login
//                        progress bar has hidden; peak_rss_mb then; login_cpu_s, the process's
//                        CPU time over the same span (steadier on a busy machine);
//   push_to_repaint_ms   median and maximum over 30 waves, 100 ms apart, from the broker's cue
//                        of one price text that changes a symbol every account holds until the
//                        last of the views whose models announced the wave has painted;
//   paints_per_view, announcements_per_model   for one wave (the most of any view or model);
//   buy_* and close_*    the order fan-out over every account (bench/terminal_fanout.h);
//   logout_ms, remove_ms, close_grid_ms        with N and (up to 1000) with N/2 accounts: one
//                        account logged out, one removed (the first: every other row is
//                        renumbered), the close grid rebuilt;
// With --stages, each wave's main-thread CPU time is also split by what the event loop was doing
// (median over the waves, in ms): socket (reading, parsing, the client API's model and the
// terminal's handlers, all run from the sockets' readiness), timers, posted (queued calls and
// other posted events), paint (every paint event), other events, and outside (the loop's own
// work between events, where the batch ends and its models announce), plus announce, from the
// first model's announcement to the last; and then the same time split along the data path
// (own time of each, wall clock, median over the waves, in ms): receive (reading the sockets),
// parse (framing and decoding the messages), model (the client API's trading model: prices,
// P/L, summaries), handlers (the terminal's event handlers), batch_end (the models announcing),
// paint, and rest (the wave's span from the cue to the last repaint outside all of them: the
// loop, timers, waiting for the broker), with how many times each was entered in a wave;
// and ends with the line
//   terminal_scale: accounts=N login_s=.. peak_rss_mb=.. push_to_repaint_ms=.. push_to_repaint_max_ms=..
//                   paints_per_view=.. announcements_per_model=.. buy_wire_ms=.. buy_result_ms=..
//                   buy_broker_cpu_ms=.. close_wire_ms=.. close_result_ms=.. close_broker_cpu_ms=..
// Under callgrind (--instr-atstart=no), or with MARVANE_PERF_CONTROL naming a profiler's
// control fifo, the profile covers the waves only (see profilerControl).
// A picture of the main window half-way through the logins goes to the gallery as login-N.

#include "bench/broker_process.h"
#include "bench/process_figures.h"
#include "bench/terminal_fanout.h"
#include "bench/widgets_main.h"
#include "client_api/facade/client_api.h"
#include "platform/credential_protector.h"
#include "platform/stage_meter.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/close_grid.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/login_options.h"
#include "terminal/sessions/login_progress.h"
#include "terminal/sessions/orbiton_client_api.h"
#include "terminal/sessions/start_up.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/report_view.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/theme.h"
#ifdef MARVANE_GALLERY
#include "tests/support/terminal/gallery.h"
#endif

#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define MARVANE_CALLGRIND 1
#endif

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProgressBar>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <time.h>
#include <vector>

namespace {

using namespace marvane;
using namespace marvanebench;

constexpr int kWaves = 30;
constexpr int kWaveGapMs = 100;
constexpr int kTimedOperations = 5;
constexpr int kOffScreenMs = 50;
constexpr int kMostHalved = 1000;
constexpr int kIdleWindowMs = 250;

// This thread's CPU time: the event loop's thread, without the process's other threads, and
// without other programs' turns on a busy machine.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double threadCpuMs() { return double(threadCpuNs()) / 1e6; }

// Main-thread CPU time by what the event loop was handling, in ns.
struct StageTimes
{
    enum Stage { Socket, Timer, Posted, Paint, Other, Count };
    static constexpr const char *kNames[Count] = {"socket", "timers", "posted", "paint", "other"};
    qint64 ns[Count] = {};

    static Stage of(const QEvent &event)
    {
        switch (event.type()) {
        case QEvent::SockAct:
        case QEvent::SockClose: return Socket;
        case QEvent::Timer:
        case QEvent::ZeroTimerEvent: return Timer;
        case QEvent::MetaCall:
        case QEvent::DeferredDelete: return Posted;
        case QEvent::Paint:
        case QEvent::UpdateRequest: return Paint;
        default: return Other;
        }
    }
    qint64 total() const
    {
        qint64 sum = 0;
        for (const qint64 v : ns)
            sum += v;
        return sum;
    }
};

// The application, which also notes when a paint of a watched widget has ended and, when asked,
// how long the outermost event handlings take by kind.
class PaintTimingApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    void timeStages(bool on) { m_timeStages = on; }
    void resetStages() { m_stages = StageTimes{}; }
    const StageTimes &stages() const { return m_stages; }

    struct Paints
    {
        int count = 0;
        qint64 lastEndNs = 0;
    };

    void watch(QObject *widget) { m_paints.insert(widget, Paints{}); }
    const Paints &paints(QObject *widget) const { return m_paints.find(widget).value(); }
    void resetCounts()
    {
        for (Paints &p : m_paints)
            p = Paints{};
    }
    qint64 nowNs() const { return m_clock.nsecsElapsed(); }

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool paint = event->type() == QEvent::Paint;
        const bool outermost = m_timeStages && m_depth == 0;
        const qint64 startNs = outermost ? threadCpuNs() : 0;
        const StageTimes::Stage stage = outermost ? StageTimes::of(*event) : StageTimes::Other;
        // On the data path's meter when one is installed (with --stages).
        std::optional<platform::StageScope> painting;
        if (paint || event->type() == QEvent::UpdateRequest)
            painting.emplace(platform::StageMeter::Paint);
        ++m_depth;
        bool done = false;
        try {
            done = QApplication::notify(receiver, event);
        } catch (...) {
            --m_depth;
            throw;
        }
        --m_depth;
        if (outermost)
            m_stages.ns[stage] += threadCpuNs() - startNs;
        if (paint) {
            const auto found = m_paints.find(receiver);
            if (found != m_paints.end()) {
                ++found->count;
                found->lastEndNs = m_clock.nsecsElapsed();
            }
        }
        return done;
    }

private:
    QHash<QObject *, Paints> m_paints;
    bool m_timeStages = false;
    int m_depth = 0;
    StageTimes m_stages;
    QElapsedTimer m_clock{[] {
        QElapsedTimer t;
        t.start();
        return t;
    }()};
};

PaintTimingApplication &app() { return *static_cast<PaintTimingApplication *>(QCoreApplication::instance()); }

// Runs the event loop until done() holds or the time is up; false then. The loop blocks for
// input as the program's own does, so that the lists' batches end where they would there.
bool spin(const std::function<bool()> &done, int limitMs)
{
    const QDeadlineTimer limit(limitMs);
    QEventLoop loop;
    QTimer wake;
    wake.setInterval(2);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    wake.start();
    while (!done()) {
        if (limit.hasExpired())
            return false;
        loop.exec();
    }
    return true;
}

// Runs the loop for that long without waking it meanwhile: what it does then is the terminal's
// own work (a 2 ms wake-up polls every session's socket 500 times a second).
void spinFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The profile takes in the waves only: under callgrind started with --instr-atstart=no, and
// with MARVANE_PERF_CONTROL naming the control fifo of a profiler started disabled
// (perf record -D -1 --control=fifo:NAME). `command` is "enable" or "disable".
void profilerControl(const char *command)
{
#ifdef MARVANE_CALLGRIND
    if (std::strcmp(command, "enable") == 0)
        CALLGRIND_START_INSTRUMENTATION;
    else
        CALLGRIND_STOP_INSTRUMENTATION;
#endif
    const QByteArray fifo = qgetenv("MARVANE_PERF_CONTROL");
    if (fifo.isEmpty())
        return;
    if (FILE *control = std::fopen(fifo.constData(), "w")) {
        std::fprintf(control, "%s\n", command);
        std::fclose(control);
    }
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double msSince(qint64 startNs, qint64 endNs) { return double(endNs - startNs) / 1e6; }

// Outside services that play nothing and never end the process: what would show a message box
// goes to the standard error.
class QuietMessenger final : public ModalMessenger
{
public:
    void inform(const QString &text, const QString &title) override
    {
        std::fprintf(stderr, "message box \"%s\": %s\n", qPrintable(title), qPrintable(text));
    }
};

class NoTerminator final : public ProgramTerminator
{
public:
    void terminate() override { std::fprintf(stderr, "the terminal asked to end the process\n"); }
};

// One model with its view, as the wave measures them.
struct WatchedList
{
    const char *name;
    QAbstractItemModel *model;
    QWidget *viewport;
    int announcements = 0;
    qint64 lastAnnouncedNs = 0;
};

ReportView *viewOf(QWidget &window, const ReportModel &model)
{
    for (ReportView *view : window.findChildren<ReportView *>())
        if (view->reportModel() == &model)
            return view;
    return nullptr;
}

// The five panes next to each other across the top of the window, each in front.
void placePanesSideBySide(frmMdiNew &window)
{
    std::vector<DockingPane *> panes;
    for (const int id : {shellid::AccountsPane, shellid::MarketWatchPane, shellid::TradePane, shellid::NetTradePane,
                         shellid::ClosePositionPane}) {
        if (DockingPane *pane = window.shell().GetPane(id)) {
            pane->setFloating(false);
            pane->Select();
            panes.push_back(pane);
        }
    }
    if (panes.empty())
        return;
    // Larger than the offscreen screen, which a maximized window would keep to.
    window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
    window.resize(1920, 1080);
    window.addDockWidget(Qt::TopDockWidgetArea, panes.front());
    for (size_t i = 1; i < panes.size(); ++i)
        window.splitDockWidget(panes[i - 1], panes[i], Qt::Horizontal);
    QList<QDockWidget *> docks;
    QList<int> widths;
    for (DockingPane *pane : panes) {
        docks << pane;
        widths << window.width() / int(panes.size());
    }
    window.resizeDocks(docks, widths, Qt::Horizontal);
    window.resizeDocks({panes.front()}, {window.height() * 2 / 3}, Qt::Vertical);
}

// The real API object under a session: the waves are watched on its own events, after the
// session has handled each.
orbiton::COrbitonClientAPI &apiObjectOf(CClientAPIManager &session)
{
    return dynamic_cast<OrbitonClientApi &>(session.ClientAPIF()).apiObject();
}

int connectedRows(const ReportModel &accounts)
{
    int connected = 0;
    for (int row = 1; row <= accounts.count(); ++row)
        if (accounts.text(row, 2) == QLatin1String("Connected"))
            ++connected;
    return connected;
}

struct OperationTimes
{
    double logoutMs = 0;
    double removeMs = 0;
    double closeGridMs = 0;
};

// Logs out and removes the first accounts, and rebuilds the close grid, a few times each; the
// medians.
OperationTimes timeOperations(Terminal &terminal)
{
    frmMain &accounts = terminal.frmMain();
    std::vector<double> logout, remove, grid;
    QElapsedTimer clock;
    for (int i = 0; i < kTimedOperations; ++i) {
        clock.start();
        terminal.frmClosePos().CloseSymbols_Click();
        grid.push_back(double(clock.nsecsElapsed()) / 1e6);

        const QString first = rowkeys::session(1);
        accounts.SelectRow(first);
        clock.start();
        accounts.MnuDisconnecte_Click();
        logout.push_back(double(clock.nsecsElapsed()) / 1e6);
        terminal.refresh().runBatch();

        accounts.SelectRow(first);
        clock.start();
        accounts.mnuRemove_Click();
        remove.push_back(double(clock.nsecsElapsed()) / 1e6);
        terminal.refresh().runBatch();
        spinFor(20);
    }
    return {median(logout), median(remove), median(grid)};
}

void terminalScale(benchmark::State &state, int accountCount, bool timeStages, int fanOutOnly)
{
    app().timeStages(false);
    QTemporaryDir home;
    // Every file of the terminal, its credential key and Qt settings land in the folder.
    qputenv("MARVANE_HOME", home.path().toLocal8Bit());
    const QString config = home.filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
        QSettings::setPath(QSettings::NativeFormat, scope, config);

    BrokerProcess broker;
    QString error;
    if (!broker.start(home.path(), accountCount, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    QDir().mkpath(home.filePath(QStringLiteral("manage")));
    {
        QFile servers(home.filePath(QStringLiteral("manage/SERVER.BUF")));
        const QString port = QString::number(broker.port);
        if (!servers.open(QIODevice::WriteOnly) ||
            servers.write(QStringLiteral("Scale broker&&127.0.0.1&&%1\r\n127.0.0.1:%1\r\n").arg(port).toLatin1()) < 0) {
            state.SkipWithError("cannot write the server list");
            return;
        }
    }

    Services services;
    services.messenger = std::make_shared<QuietMessenger>();
    services.terminator = std::make_shared<NoTerminator>();
    Terminal terminal(platform::Runtime::system(),
                      std::make_shared<const platform::CredentialProtector>(config + QStringLiteral("/marvane/key")),
                      services, orbitonClientApiFactory());
    terminal.state().MaxSessions = std::max(accountCount, terminal.state().MaxSessions);
    for (int i = 1; i <= accountCount; ++i)
        terminal.frmMain().loginOptions().saveAccount(generatedUser(i), generatedPassword(i), kAccountBase + i, true);

    for (auto _ : state) {
        // --- the start-up and the logins
        frmMdiNew &window = terminal.mainWindow();
        QElapsedTimer clock;
        clock.start();
        const double cpuStartMs = cpuMs();
        Main(terminal);
        placePanesSideBySide(window);
        CClientAPIManagers &clients = terminal.frmMain().Clients();
        const ReportModel &accounts = terminal.frmMain().lvwClients;
        // The sessions whose book has come in, for the waves to wait for.
        QSet<const CClientAPIManager *> booksIn;
        std::vector<platform::Event<>::ScopedConnection> bookHooks;
        for (const auto &session : clients.Children())
            bookHooks.emplace_back(apiObjectOf(*session).OpenPositionsLoaded.connect(
                [&booksIn, key = session.get()] { booksIn.insert(key); }));
        qint64 pictureNs = 0;
        bool pictured = false;
        const bool loggedIn = spin(
            [&] {
                const int connected = connectedRows(accounts);
                if (!pictured && connected >= accountCount / 2) {
                    pictured = true;
                    const qint64 start = clock.nsecsElapsed();
#ifdef MARVANE_GALLERY
                    terminal.refresh().runBatch();
                    testsupport::saveToGallery(window, QStringLiteral("login-%1").arg(accountCount));
#endif
                    pictureNs = clock.nsecsElapsed() - start;
                }
                const QProgressBar *bar = clients.Progress().bar();
                return connected == accountCount && accounts.count() == accountCount &&
                       accounts.text(accountCount, 2) == QLatin1String("Connected") && bar && !bar->isVisible();
            },
            30000 + accountCount * 300);
        // The picture is no part of the logins.
        const double loginSeconds = double(clock.nsecsElapsed() - pictureNs) / 1e9;
        const double loginCpuSeconds = (cpuMs() - cpuStartMs) / 1e3;
        const double rss = peakRssMb();
        state.SetIterationTime(loginSeconds);
        state.counters["login_all_s"] = loginSeconds;
        state.counters["peak_rss_mb"] = rss;
        state.counters["login_cpu_s"] = loginCpuSeconds;
        // The CPU time (picture included) reads steadier than the clock on a busy machine.
        std::printf("terminal_logins: accounts=%d rows=%d connected=%d seconds=%.3f cpu_seconds=%.3f peak_rss_mb=%.1f "
                    "batches=%d\n",
                    accountCount, accounts.count(), connectedRows(accounts), loginSeconds, loginCpuSeconds, rss,
                    terminal.refresh().batches());
        if (!loggedIn) {
            state.SkipWithError("not every account logged in in time");
            return;
        }

        // The waves measure a settled terminal: after "Connected" the sessions still load their
        // books (every position a Trade row, a net figure and a close-grid rebuild).
        {
            QElapsedTimer settling;
            settling.start();
            bool settled = spin(
                [&] { return booksIn.size() >= accountCount && !terminal.refresh().pending(); }, 120000);
            bookHooks.clear();
            // A session's book may come again (its loaded positions after the live ones): then
            // a quarter of a second without a batch of list writes.
            for (int batches = -1; settled && batches != terminal.refresh().batches();) {
                batches = terminal.refresh().batches();
                spinFor(250);
                settled = settling.elapsed() < 120000;
            }
            // Then an idle main thread: a quarter of a second in which it used under 5% of it
            // (what the sessions still load after their books, the handshakes' answers).
            for (bool idle = false; settled && !idle;) {
                const double before = threadCpuMs();
                spinFor(kIdleWindowMs);
                idle = threadCpuMs() - before < kIdleWindowMs * 0.05;
                settled = settling.elapsed() < 180000;
            }
            std::printf("terminal_books: sessions=%d trade_rows=%d settled_s=%.3f%s\n", int(booksIn.size()),
                        terminal.frmTrade().lvwOpenPos.count(), double(settling.nsecsElapsed()) / 1e9,
                        settled ? "" : " (not all)");
        }

        // The close pane shows the wave's symbol.
        frmClosePos &closePane = terminal.frmClosePos();
        const QString waveName = QStringLiteral("SYM") + QString::number(kWaveSymbol).rightJustified(3, u'0');
        closePane.CloseSymbols.setCurrentText(waveName);
        closePane.CloseSymbols_Click();
        spinFor(500);
        {
            const double idleCpu = cpuMs();
            spinFor(500);
            std::printf("terminal_idle: cpu_ms_per_500ms=%.1f\n", cpuMs() - idleCpu);
        }
        // Only the order fan-out, that many times over (its counters are the last run's).
        if (fanOutOnly > 0) {
            for (int run = 0; run < fanOutOnly; ++run)
                reportFanOuts(state, terminal, broker, accountCount);
            continue;
        }

        // --- the waves
        std::vector<WatchedList> lists{
            {"accounts", &terminal.frmMain().lvwClients, nullptr},
            {"market_watch", &terminal.frmMW().lvmw, terminal.frmMW().listView().viewport()},
            {"trade", &terminal.frmTrade().lvwOpenPos, terminal.frmTrade().view().viewport()},
            {"net_trade", &terminal.frmNetTrade().lvwNetPos, terminal.frmNetTrade().view().viewport()},
            {"close_grid", &closePane.MSH, closePane.grid().viewport()},
        };
        if (ReportView *view = viewOf(terminal.frmMain(), terminal.frmMain().lvwClients))
            lists[0].viewport = view->viewport();
        for (WatchedList &list : lists) {
            if (!list.viewport) {
                state.SkipWithError((std::string("no view of ") + list.name).c_str());
                return;
            }
            app().watch(list.viewport);
            app().timeStages(timeStages);
            QObject::connect(list.model, &QAbstractItemModel::dataChanged, list.model, [&list] {
                ++list.announcements;
                list.lastAnnouncedNs = app().nowNs();
            });
        }
        int seen = 0;
        qint64 firstSeenNs = 0;
        qint64 lastSeenNs = 0;
        std::vector<platform::Event<orbiton::COSymbol &>::ScopedConnection> hooks;
        for (const auto &session : clients.Children())
            hooks.emplace_back(apiObjectOf(*session).SymbolPricesChanged.connect([&](const orbiton::COSymbol &symbol) {
                if (symbol.ID() != kWaveSymbol)
                    return;
                lastSeenNs = app().nowNs();
                if (seen++ == 0)
                    firstSeenNs = lastSeenNs;
            }));

        std::vector<double> pushToRepaint;
        // Per stage (and the loop's time outside events, and the announcements' span), per wave.
        std::vector<double> stageMs[StageTimes::Count + 2];
        // Along the data path: each stage's own time (and the wave's rest), and its scopes.
        using platform::StageMeter;
        StageMeter meter;
        std::optional<StageMeter::Installed> metering;
        if (timeStages)
            metering.emplace(meter);
        std::vector<double> splitMs[StageMeter::Count + 1];
        std::vector<double> splitEntries[StageMeter::Count];
        qint64 firstAnnouncedNs = 0;
        for (WatchedList &list : lists)
            QObject::connect(list.model, &QAbstractItemModel::dataChanged, list.model, [&firstAnnouncedNs] {
                if (firstAnnouncedNs == 0)
                    firstAnnouncedNs = app().nowNs();
            });
        int paintsPerView = 0;
        int announcementsPerModel = 0;
        int mostPaints = 0;
        int mostAnnouncements = 0;
        int missed = 0;
        QString waveDetail;
        profilerControl("enable");
        for (int wave = 0; wave < kWaves; ++wave) {
            seen = 0;
            app().resetCounts();
            for (WatchedList &list : lists)
                list.announcements = 0;
            const double bid = 1.1 + 0.01 * (wave % 2 == 0 ? wave : -wave);
            const int batchesBefore = terminal.refresh().batches();
            const double cpuBefore = cpuMs();
            firstAnnouncedNs = 0;
            app().resetStages();
            meter.reset();
            const double threadCpuBefore = threadCpuMs();
            const qint64 cueNs = app().nowNs();
            if (!broker.cue(wavePriceCue(bid, bid + 0.03, wave))) {
                state.SkipWithError("cannot cue the broker");
                return;
            }
            // Every session has seen the price, the batch is over and every list that
            // announced it has painted since.
            // A list whose change lies off screen paints nothing: it is waited for only so long.
            const auto shown = [&] {
                if (seen < accountCount || terminal.refresh().pending())
                    return false;
                for (const WatchedList &list : lists)
                    if (list.announcements > 0 && app().paints(list.viewport).lastEndNs < list.lastAnnouncedNs &&
                        app().nowNs() - list.lastAnnouncedNs < kOffScreenMs * 1000000)
                        return false;
                return true;
            };
            if (!spin(shown, 10000)) {
                std::printf("missed wave %d: seen %d pending %d", wave, seen, int(terminal.refresh().pending()));
                for (const WatchedList &list : lists)
                    std::printf(" %s=%d/%d/%lld/%lld", list.name, list.announcements, app().paints(list.viewport).count,
                                app().paints(list.viewport).lastEndNs, list.lastAnnouncedNs);
                std::printf("\n");
                ++missed;
                continue;
            }
            qint64 lastPaintNs = cueNs;
            for (const WatchedList &list : lists)
                if (list.announcements > 0 && app().paints(list.viewport).lastEndNs >= list.lastAnnouncedNs)
                    lastPaintNs = std::max(lastPaintNs, app().paints(list.viewport).lastEndNs);
            pushToRepaint.push_back(msSince(cueNs, lastPaintNs));
            if (timeStages) {
                const StageTimes &stages = app().stages();
                for (int k = 0; k < StageTimes::Count; ++k)
                    stageMs[k].push_back(double(stages.ns[k]) / 1e6);
                // The thread's time that no event handling took: the loop's own work.
                stageMs[StageTimes::Count].push_back(
                    std::max(0.0, threadCpuMs() - threadCpuBefore - double(stages.total()) / 1e6));
                qint64 lastAnnounced = 0;
                for (const WatchedList &list : lists)
                    lastAnnounced = std::max(lastAnnounced, list.lastAnnouncedNs);
                stageMs[StageTimes::Count + 1].push_back(firstAnnouncedNs ? msSince(firstAnnouncedNs, lastAnnounced) : 0);
                for (int k = 0; k < StageMeter::Count; ++k) {
                    splitMs[k].push_back(double(meter.ns[std::size_t(k)]) / 1e6);
                    splitEntries[k].push_back(double(meter.entries[std::size_t(k)]));
                }
                splitMs[StageMeter::Count].push_back(
                    std::max(0.0, msSince(cueNs, lastPaintNs) - double(meter.totalNs()) / 1e6));
            }
            // The wave's timeline: when the sessions saw the price, the batches, the paint, the CPU.
            std::printf("wave %d: first_seen_ms=%.2f last_seen_ms=%.2f batches=%d repainted_ms=%.2f cpu_ms=%.1f\n", wave,
                        msSince(cueNs, firstSeenNs), msSince(cueNs, lastSeenNs),
                        terminal.refresh().batches() - batchesBefore, msSince(cueNs, lastPaintNs), cpuMs() - cpuBefore);
            // Whatever else the wave brings comes before the next one.
            spin([&] { return app().nowNs() - cueNs >= qint64(kWaveGapMs) * 1000000; }, kWaveGapMs * 2);
            int paints = 0;
            int announcements = 0;
            QString detail;
            for (const WatchedList &list : lists) {
                const int painted = app().paints(list.viewport).count;
                if (list.announcements == 0 && painted == 0)
                    continue;
                paints = std::max(paints, painted);
                announcements = std::max(announcements, list.announcements);
                detail += QStringLiteral(" %1=%2/%3").arg(QLatin1String(list.name)).arg(list.announcements).arg(painted);
            }
            if (wave == kWaves / 2) {
                paintsPerView = paints;
                announcementsPerModel = announcements;
                waveDetail = detail;
            }
            mostPaints = std::max(mostPaints, paints);
            mostAnnouncements = std::max(mostAnnouncements, announcements);
        }
        profilerControl("disable");
        hooks.clear();
        app().timeStages(false);
        metering.reset();
        const double pushMedian = median(pushToRepaint);
        const double pushMax = pushToRepaint.empty() ? 0 : *std::max_element(pushToRepaint.begin(), pushToRepaint.end());
        state.counters["push_to_repaint_ms"] = pushMedian;
        state.counters["push_to_repaint_max_ms"] = pushMax;
        state.counters["paints_per_view"] = paintsPerView;
        state.counters["announcements_per_model"] = announcementsPerModel;
        std::printf("terminal_wave: waves=%d missed=%d median_ms=%.2f max_ms=%.2f most_paints=%d "
                    "most_announcements=%d one wave (announcements/paints):%s\n",
                    int(pushToRepaint.size()), missed, pushMedian, pushMax, mostPaints, mostAnnouncements,
                    qPrintable(waveDetail));
        if (timeStages) {
            std::printf("terminal_stages: median ms per wave:");
            for (int k = 0; k < StageTimes::Count + 2; ++k) {
                const char *name = k < StageTimes::Count ? StageTimes::kNames[k]
                                 : k == StageTimes::Count ? "outside" : "announce";
                const double value = median(stageMs[k]);
                state.counters[std::string("stage_") + name + "_ms"] = value;
                std::printf(" %s=%.2f", name, value);
            }
            std::printf("\n");
            std::printf("terminal_stage_split: median ms per wave:");
            for (int k = 0; k <= StageMeter::Count; ++k) {
                const char *name = k < StageMeter::Count ? StageMeter::kNames[std::size_t(k)] : "rest";
                const double value = median(splitMs[k]);
                state.counters[std::string("split_") + name + "_ms"] = value;
                std::printf(" %s=%.2f", name, value);
            }
            std::printf("; scopes per wave:");
            for (int k = 0; k < StageMeter::Count; ++k)
                std::printf(" %s=%.0f", StageMeter::kNames[std::size_t(k)], median(splitEntries[k]));
            std::printf("\n");
        }
        if (missed > 0)
            state.SkipWithError("a wave did not reach the screen");

        // --- the order fan-out (bench/terminal_fanout.h)
        const std::string fanOut = reportFanOuts(state, terminal, broker, accountCount);

        // --- logout, removal and the close grid, with N and N/2 accounts
        const auto report = [&state](int count, const OperationTimes &times) {
            state.counters["logout_ms_" + std::to_string(count)] = times.logoutMs;
            state.counters["remove_ms_" + std::to_string(count)] = times.removeMs;
            state.counters["close_grid_ms_" + std::to_string(count)] = times.closeGridMs;
            std::printf("terminal_operations: accounts=%d logout_ms=%.2f remove_ms=%.2f close_grid_ms=%.2f\n", count,
                        times.logoutMs, times.removeMs, times.closeGridMs);
        };
        report(accountCount, timeOperations(terminal));
        // Down to half, from the end (no renumbering), for the second point of the line. Above
        // 1000 accounts the removals alone would take minutes: only the first point then.
        if (accountCount <= kMostHalved) {
            while (clients.Count() > accountCount / 2) {
                terminal.frmMain().SelectRow(rowkeys::session(clients.Count()));
                terminal.frmMain().mnuRemove_Click();
                terminal.refresh().runBatch();
            }
            spinFor(200);
            report(accountCount / 2, timeOperations(terminal));
        }

        std::printf("terminal_scale: accounts=%d login_s=%.2f peak_rss_mb=%.1f push_to_repaint_ms=%.2f "
                    "push_to_repaint_max_ms=%.2f paints_per_view=%d announcements_per_model=%d%s\n",
                    accountCount, loginSeconds, rss, pushMedian, pushMax, paintsPerView, announcementsPerModel,
                    fanOut.c_str());
        std::fflush(stdout);
    }
}

struct Options
{
    int accounts = 500;
    bool stages = false;
    int fanOutOnly = 0;
};

// Takes --accounts=N (500 without it), --stages and --fanout-only=R (after the logins, only the
// order fan-out, R times: no waves, no operations) out of the arguments.
Options takeOptions(int &argc, char **argv)
{
    Options options;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--accounts=", 11) == 0)
            options.accounts = std::max(1, std::atoi(argv[i] + 11));
        else if (std::strcmp(argv[i], "--stages") == 0)
            options.stages = true;
        else if (std::strncmp(argv[i], "--fanout-only=", 14) == 0)
            options.fanOutOnly = std::max(1, std::atoi(argv[i] + 14));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = takeOptions(argc, argv);
    // Each report line as it is printed, also into a file, for a run that does not finish.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    marvanebench::offscreenWithoutDisplay();
    PaintTimingApplication application(argc, argv);
    applyDarkTheme(application);
    benchmark::RegisterBenchmark("terminal_scale", terminalScale, options.accounts, options.stages,
                                 options.fanOutOnly)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
