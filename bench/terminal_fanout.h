#pragma once
// The terminal's order fan-out at scale, for bench_terminal_scale: Buy from the market-order pane
// for every checked account (the amount distributed as equal parts), and Close All Selected over
// one ticked position of every account in the close-positions pane.
//
// Each is timed from the operator's click (Buy; the Yes of the close question) on the
// CLOCK_MONOTONIC clock, which the broker program reads too:
//   *_wire_ms     to the last of the orders as the broker's record has it (the time it read it
//                 off its connection), and *_first_wire_ms to the first of them: the span
//                 between is the terminal's sending and the broker's reading of the orders;
//   *_click_ms    to the click's return (the terminal sends in the click), and *_click_cpu_ms,
//                 the main thread's CPU time in it;
//   *_sent_ms     to the handling of an event posted at the click's return: by then the
//                 terminal has handed every order's bytes to the kernel (writes queued in the
//                 click are flushed by an event posted ahead of it), so *_wire_ms minus this
//                 is the broker's reading of what was already in its sockets;
//   *_result_ms   to the last result written after the broker's answers: every Result cell of
//                 the market-order pane reads "Market Order Accepted"; for the close, every
//                 closed position has left the Trade list and the close grid is rebuilt;
//   *_broker_cpu_ms  the broker program's CPU time from the click to the last result (to the
//                 kernel's clock tick, 10 ms): a slow simulated broker shows here, not only as
//                 a slow terminal.
// The waves before move the wave symbol's price: it is put back to the generated quote first,
// so that every account has the equity to buy.

#include "bench/broker_process.h"
#include "bench/event_wait.h"
#include "terminal/app/question_box.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/shell/box_helpers.h"
#include "trading/infrastructure/tokens_enum.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHash>
#include <QString>

#include <string>
#include <time.h>

namespace marvanebench {

inline qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// One fan-out's figures; orders = 0 when it could not be measured (error says why).
struct FanOutTimes
{
    int orders = 0;
    double clickMs = 0;
    double clickCpuMs = 0; // the main thread's CPU time in the click: steadier on a busy machine
    double sentMs = 0;
    double wireMs = 0;
    double firstWireMs = 0;
    double resultMs = 0;
    double brokerCpuMs = 0;
    QString error;
};

namespace fanout {

constexpr int kLimitMs = 30000;
// The symbol bought and then closed: one that every generated account sees.
inline QString symbolName() { return QStringLiteral("SYM003"); }
inline const QString &accepted()
{
    static const QString text = QStringLiteral("Market Order Accepted");
    return text;
}

inline qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline double msBetween(qint64 fromNs, qint64 toNs) { return double(toNs - fromNs) / 1e6; }

// The operator's click: when, and the CPU times from which the fan-out's are counted.
struct Click
{
    qint64 ns = 0;
    qint64 cpuNs = 0; // of the main thread
    double brokerCpuMs = 0;
};

// Taken just before the click; the broker's figure first, as reading it takes a little time.
inline Click clickNow(const BrokerProcess &broker)
{
    const double brokerCpuMs = broker.cpuMs();
    return {monotonicNs(), threadCpuNs(), brokerCpuMs};
}

// The loop until the terminal's lists have announced what is waiting and a quarter of a second
// has passed without a batch.
inline void settle(marvane::Terminal &terminal)
{
    for (int batches = -1; batches != terminal.refresh().batches();) {
        batches = terminal.refresh().batches();
        const qint64 until = monotonicNs() + 250 * 1000000LL;
        waitUntil([&] { return monotonicNs() >= until && !terminal.refresh().pending(); }, 5000);
    }
}

// The click's return: its times, and an event posted to note when the loop has handled what
// the click queued before it.
inline void clicked(FanOutTimes &times, const Click &click, qint64 &sentNs)
{
    times.clickMs = msBetween(click.ns, monotonicNs());
    times.clickCpuMs = msBetween(click.cpuNs, threadCpuNs());
    sentNs = 0;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&sentNs] { sentNs = monotonicNs(); }, Qt::QueuedConnection);
}

// Waits for done() and for the broker's record of `token` from the click on; fills the times.
template <typename Done>
void finish(FanOutTimes &times, BrokerProcess &broker, qint16 token, int expected, const Click &click,
            const qint64 &sentNs, Done done)
{
    qint64 resultNs = 0;
    double brokerCpuMs = 0;
    const bool resulted = waitUntil(
        [&] {
            if (!done())
                return false;
            resultNs = monotonicNs();
            brokerCpuMs = broker.cpuMs();
            return true;
        },
        kLimitMs);
    ReceivedRecord record;
    if (!broker.received(QString::number(token), click.ns, record)) {
        times.error = QStringLiteral("the broker did not tell its record of token %1").arg(token);
        return;
    }
    if (record.count != expected || !resulted) {
        times.error = QStringLiteral("the broker read %1 of %2 orders%3")
                          .arg(record.count)
                          .arg(expected)
                          .arg(resulted ? QString() : QStringLiteral(", their results did not come in time"));
        return;
    }
    times.resultMs = msBetween(click.ns, resultNs);
    times.sentMs = msBetween(click.ns, sentNs);
    times.wireMs = msBetween(click.ns, record.lastNs);
    times.firstWireMs = msBetween(click.ns, record.firstNs);
    times.brokerCpuMs = click.brokerCpuMs < 0 || brokerCpuMs < 0 ? -1 : brokerCpuMs - click.brokerCpuMs;
    times.orders = expected;
}

} // namespace fanout

// Buy for every account of the market-order pane, checked with its Check all box.
inline FanOutTimes measureBuyFanOut(marvane::Terminal &terminal, BrokerProcess &broker, int accounts)
{
    using namespace marvane;
    FanOutTimes times;
    frmorder &pane = terminal.frmorder();
    ReportModel &rows = pane.lvwConClients;
    if (rows.count() != accounts) {
        times.error = QStringLiteral("the market-order pane lists %1 of %2 accounts").arg(rows.count()).arg(accounts);
        return times;
    }
    const int tradesBefore = terminal.frmTrade().lvwOpenPos.count();
    SelectComboItem(pane.cbsymbols, fanout::symbolName());
    // A tenth of a lot each.
    pane.txtammount.setText(QString::number(double(accounts) / 10));
    SelectComboItem(pane.CBdis, QStringLiteral("Distribute as equal parts"));
    pane.chkAllClients.setChecked(true);
    pane.cmddis_Click();
    if (!pane.inOrderMode()) {
        times.error = QStringLiteral("the amount was not distributed");
        return times;
    }
    fanout::settle(terminal);
    int checked = 0;
    for (int row = 1; row <= rows.count(); ++row)
        checked += rows.checked(row);
    if (checked != accounts) {
        times.error = QStringLiteral("%1 of %2 accounts are checked").arg(checked).arg(accounts);
        // Why the others are not: each left-out row's account, result note and equity.
        for (int row = 1; row <= rows.count(); ++row)
            if (!rows.checked(row))
                times.error += QStringLiteral("; %1 \"%2\" equity %3")
                                   .arg(rows.text(row), rows.text(row, 2))
                                   .arg(terminal.desk().accountFigures(rows.text(row).toInt()).equity, 0, 'f', 2);
        return times;
    }

    const fanout::Click click = fanout::clickNow(broker);
    qint64 sentNs = 0;
    pane.cmdbuy_Click();
    fanout::clicked(times, click, sentNs);
    fanout::finish(times, broker, kestro::NEW_ORDER_TOKEN, accounts, click, sentNs, [&] {
        for (int row = 1; row <= rows.count(); ++row)
            if (rows.text(row, 2) != fanout::accepted())
                return false;
        return true;
    });
    if (!times.error.isEmpty()) {
        QHash<QString, int> results;
        for (int row = 1; row <= rows.count(); ++row)
            ++results[rows.text(row, 2)];
        for (auto it = results.cbegin(); it != results.cend(); ++it)
            times.error += QStringLiteral("; \"%1\" %2 times").arg(it.key()).arg(it.value());
    }
    // The new positions are in before the close.
    if (times.orders > 0 &&
        !waitUntil([&] { return terminal.frmTrade().lvwOpenPos.count() >= tradesBefore + accounts; }, fanout::kLimitMs))
        times.error = QStringLiteral("the bought positions did not come in time");
    return times;
}

// Close All Selected with the first position below every account row ticked in the close pane.
inline FanOutTimes measureCloseFanOut(marvane::Terminal &terminal, BrokerProcess &broker)
{
    using namespace marvane;
    FanOutTimes times;
    frmClosePos &pane = terminal.frmClosePos();
    fanout::settle(terminal);
    // The pane shows its symbol again afterwards, for what the benchmark measures next.
    const QString shown = pane.CloseSymbols.currentText();
    SelectComboItem(pane.CloseSymbols, fanout::symbolName());
    pane.CloseSymbols_Click();
    ClosePosGrid &grid = pane.MSH;
    int ticked = 0;
    for (int row = 1; row + 1 < grid.Rows(); ++row) {
        const bool accountRow = !grid.TextMatrix(row, 0).isEmpty();
        const bool positionBelow = grid.TextMatrix(row + 1, 0).isEmpty() && !grid.TextMatrix(row + 1, 1).isEmpty();
        if (!accountRow || !positionBelow)
            continue;
        grid.setRow(row + 1);
        grid.setCol(1);
        pane.MSH_Click();
        ++ticked;
    }
    if (ticked == 0) {
        times.error = QStringLiteral("no position to close");
        return times;
    }
    pane.LblCheck_Click();
    if (terminal.QuestionBox().QuestionType() != 2) {
        times.error = QStringLiteral("Close All Selected asked nothing");
        return times;
    }
    fanout::settle(terminal);

    const ReportModel &trades = terminal.frmTrade().lvwOpenPos;
    const int tradesBefore = trades.count();
    const fanout::Click click = fanout::clickNow(broker);
    qint64 sentNs = 0;
    terminal.QuestionBox().m_oMsgBox_ButtonPessed(1);
    fanout::clicked(times, click, sentNs);
    fanout::finish(times, broker, kestro::CLOSE_POS_ORDER_TOKEN, ticked, click, sentNs,
                   [&] { return trades.count() <= tradesBefore - ticked && !grid.stale(); });
    SelectComboItem(pane.CloseSymbols, shown);
    pane.CloseSymbols_Click();
    fanout::settle(terminal);
    return times;
}

// Both fan-outs, as counters ("<name>_orders", "<name>_click_ms", "<name>_first_wire_ms", "<name>_wire_ms",
// "<name>_result_ms", "<name>_broker_cpu_ms") and a line each; the text for the closing line.
inline std::string reportFanOuts(benchmark::State &state, marvane::Terminal &terminal, BrokerProcess &broker,
                                 int accounts)
{
    std::string summary;
    // The waves leave the wave symbol's price far from where the accounts' figures were made:
    // back to it, so that every account has equity to buy with.
    if (broker.waveBid > 0 && broker.cue(wavePriceCue(broker.waveBid, broker.waveAsk, 59)))
        fanout::settle(terminal);
    const auto report = [&](const char *name, const FanOutTimes &times) {
        const std::string prefix = name;
        state.counters[prefix + "_orders"] = times.orders;
        state.counters[prefix + "_click_ms"] = times.clickMs;
        state.counters[prefix + "_click_cpu_ms"] = times.clickCpuMs;
        state.counters[prefix + "_sent_ms"] = times.sentMs;
        state.counters[prefix + "_wire_ms"] = times.wireMs;
        state.counters[prefix + "_first_wire_ms"] = times.firstWireMs;
        state.counters[prefix + "_result_ms"] = times.resultMs;
        state.counters[prefix + "_broker_cpu_ms"] = times.brokerCpuMs;
        std::printf("terminal_fanout: %s orders=%d click_ms=%.2f click_cpu_ms=%.2f sent_ms=%.2f first_wire_ms=%.2f "
                    "wire_ms=%.2f result_ms=%.2f broker_cpu_ms=%.2f%s%s\n",
                    name, times.orders, times.clickMs, times.clickCpuMs, times.sentMs, times.firstWireMs, times.wireMs,
                    times.resultMs, times.brokerCpuMs,
                    times.error.isEmpty() ? "" : " error: ", qPrintable(times.error));
        char text[200];
        std::snprintf(text, sizeof text, " %s_wire_ms=%.2f %s_result_ms=%.2f %s_broker_cpu_ms=%.2f", name,
                      times.wireMs, name, times.resultMs, name, times.brokerCpuMs);
        summary += text;
    };
    const FanOutTimes buy = measureBuyFanOut(terminal, broker, accounts);
    report("buy", buy);
    FanOutTimes close;
    if (buy.orders > 0)
        close = measureCloseFanOut(terminal, broker);
    else
        close.error = QStringLiteral("no Buy before it");
    report("close", close);
    return summary;
}

} // namespace marvanebench
