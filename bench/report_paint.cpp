// One repaint of a report list as the accounts list shows it: 500 rows of the accounts list's
// twelve columns (status and notes coloured, one row selected, the current row focused) in the
// Fusion style with the dark palette, painted offscreen. Reports the time per repaint and per
// painted cell; with icons=1 the first column also carries a check box and a small icon, as the
// open positions list does. lean=1 paints with the view's own cell delegate, lean=0 with
// QStyledItemDelegate (what the view painted with before it had its own). wave=1 writes new
// figures into the four columns a price wave changes (Flt P/L, Equity, Margin Level, Free
// Margin) of every row before each repaint, outside the timing, so that those cells show texts
// never painted before.

#include "widgets_main.h"
#include "terminal/shell/report_model.h"
#include "terminal/shell/report_view.h"
#include "terminal/shell/theme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

namespace {

constexpr int Rows = 500;

const QStringList Captions = {"Index",   "Username",    "Connection Status ", "Account",
                              "Notes",   "Balance",     "Flt P/L",            "Credit",
                              "Equity",  "Used Margin", "Margin Level",       "Free Margin"};

QIcon squareIcon(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(3, 3, 10, 10, colour);
    return QIcon(pixmap);
}

void fill(marvane::ReportModel &model, bool icons)
{
    model.setHeaders(Captions);
    if (icons) {
        model.setCheckBoxes(true);
        model.setIconList({squareIcon(Qt::green), squareIcon(Qt::red)});
    }
    marvane::ReportModel::BulkLoad load(model);
    for (int i = 1; i <= Rows; ++i) {
        const int p = model.add(QStringLiteral("K%1").arg(i), QString::number(i));
        const QString money = QString::number(10000 + i * 37.25, 'f', 2);
        const QStringList cells = {QStringLiteral("user%1").arg(i), i % 7 ? "Connected" : "Disconnected",
                                   QString::number(800000 + i), i % 11 ? QString() : "Invalid account",
                                   money, QString::number((i % 13 - 6) * 12.5, 'f', 2), "0.00", money,
                                   QString::number(i * 3.5, 'f', 2), QString::number(100 + i * 1.75, 'f', 2) + "%",
                                   money};
        for (int c = 0; c < cells.size(); ++c)
            model.setText(p, c + 1, cells[c]);
        model.setTextColor(p, 2, i % 7 ? QColor(0, 200, 0) : QColor(255, 0, 0));
        model.setTextColor(p, 4, QColor(255, 0, 0));
        model.setTextColor(p, 6, i % 13 < 6 ? QColor(255, 0, 0) : QColor(0, 0, 255));
        if (icons) {
            model.setChecked(p, i % 2);
            model.setSmallIcon(p, 1 + i % 2);
        }
    }
}

// The cells the view shows: the rows in the viewport times the columns in it.
int shownCells(const marvane::ReportView &view)
{
    const QModelIndex first = view.indexAt(QPoint(0, 0));
    const QModelIndex last = view.indexAt(QPoint(0, view.viewport()->height() - 1));
    const int rows = (last.isValid() ? last.row() : view.model()->rowCount() - 1) - first.row() + 1;
    int columns = 0;
    for (int c = 0; c < view.header()->count(); ++c)
        columns += view.header()->sectionViewportPosition(c) < view.viewport()->width() ? 1 : 0;
    return rows * columns;
}

void repaint(benchmark::State &state)
{
    const bool icons = state.range(0) != 0;
    const bool lean = state.range(1) != 0;
    const bool wave = state.range(2) != 0;
    marvane::RefreshScheduler scheduler(platform::Runtime::system());
    marvane::ReportModel model(scheduler);
    fill(model, icons);
    QStyledItemDelegate styled; // outlives the view
    marvane::ReportView view;
    view.setReportModel(&model);
    if (!lean)
        view.setItemDelegate(&styled);
    view.resize(1280, 900);
    for (int c = 0; c < Captions.size(); ++c)
        view.header()->resizeSection(c, c == 2 ? 120 : 100);
    view.show();
    view.selectPosition(3);
    view.setFocus();
    QCoreApplication::processEvents();

    const int cells = shownCells(view);
    int waves = 0;
    for (auto _ : state) {
        if (wave) {
            state.PauseTiming();
            ++waves;
            for (int p = 1; p <= Rows; ++p) {
                const double pl = (p % 13 - 6) * 12.5 + waves * 0.01;
                model.setText(p, 6, QString::number(pl, 'f', 2));
                model.setText(p, 8, QString::number(10000 + p * 37.25 + pl, 'f', 2));
                model.setText(p, 10, QString::number(100 + p * 1.75 + waves * 0.01, 'f', 2) + "%");
                model.setText(p, 11, QString::number(9000 + p * 37.25 + pl, 'f', 2));
            }
            scheduler.runBatch();
            state.ResumeTiming();
        }
        view.viewport()->repaint();
    }
    state.counters["cells"] = cells;
    state.counters["per_cell"] =
        benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(std::string(icons ? "check boxes and icons" : "accounts list") +
                   (lean ? ", own delegate" : ", QStyledItemDelegate") + (wave ? ", new figures" : ""));
}

} // namespace

BENCHMARK(repaint)
    ->ArgNames({"icons", "lean", "wave"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({0, 1, 1})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    // On a shared machine the fastest repetition is the one least disturbed.
    ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    marvanebench::offscreenWithoutDisplay();
    QApplication app(argc, argv);
    marvane::applyDarkTheme(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
