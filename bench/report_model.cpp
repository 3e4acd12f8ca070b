// One price wave through a report list: a price cell written in each of 500 rows, then the
// batch ends (one announcement, which a sorted view answers by sorting again). Reports the time
// per wave with the view in the store's order and sorted by the price column; with repaint=1
// the wave also includes the event loop's turn in which the view paints (offscreen raster).
// figureWave writes the prices as figures instead of ready texts.

#include "widgets_main.h"
#include "terminal/shell/report_model.h"
#include "terminal/shell/report_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

constexpr int Rows = 500;

// A list of Rows symbols in a shown view, sorted by the price column when `sorted`;
// `writePrice(model, position, value)` writes a row's price cell.
struct WaveList
{
    template <typename WritePrice>
    WaveList(bool sorted, WritePrice writePrice)
    {
        model.setHeaders({"Symbol", "Bid", "Ask", "Time"});
        {
            marvane::ReportModel::BulkLoad load(model);
            for (int i = 1; i <= Rows; ++i) {
                const int p = model.add(QStringLiteral("S%1").arg(i), QStringLiteral("SYM%1").arg(i));
                writePrice(model, p, 1 + i / 1000.0);
            }
        }
        view.setReportModel(&model);
        view.resize(600, 800);
        view.show();
        if (sorted)
            view.sortBy(1, Qt::DescendingOrder);
        QCoreApplication::processEvents();
    }

    // Runs the waves: `writeWave(k)` writes every row's price for wave k (0 and 1 in turn); then
    // the batch ends and, with repaint=1, the view paints.
    template <typename WriteWave>
    void run(benchmark::State &state, WriteWave writeWave, const std::string &label)
    {
        int wave = 0;
        for (auto _ : state) {
            writeWave(wave++ & 1);
            scheduler.runBatch();
            if (state.range(1))
                QCoreApplication::processEvents();
        }
        state.SetLabel(label + (state.range(0) ? "sorted by price" : "store order") +
                       (state.range(1) ? ", painted" : ""));
    }

    marvane::RefreshScheduler scheduler{platform::Runtime::system()};
    marvane::ReportModel model{scheduler};
    marvane::ReportView view;
};

void priceWave(benchmark::State &state)
{
    WaveList list(state.range(0) != 0, [](marvane::ReportModel &model, int p, double value) {
        model.setText(p, 1, QString::number(value));
    });
    // The texts are made up front, so the wave measures the list and not number formatting.
    std::vector<QString> prices[2];
    for (int k = 0; k < 2; ++k)
        for (int i = 1; i <= Rows; ++i)
            prices[k].push_back(QString::number(1 + (k ? Rows - i : i) / 997.0, 'f', 5));
    list.run(
        state,
        [&](int k) {
            for (int p = 1; p <= Rows; ++p)
                list.model.setText(p, 1, prices[k][size_t(p - 1)]);
        },
        "");
}

// The same wave written as figures (a price with its pip location): the store keeps the
// numbers and makes a text only for the cells a view paints or a reader reads.
void figureWave(benchmark::State &state)
{
    const marvane::NumberShape price = marvane::NumberShape::price(5);
    WaveList list(state.range(0) != 0, [&price](marvane::ReportModel &model, int p, double value) {
        model.setNumber(p, 1, value, price);
    });
    list.run(
        state,
        [&](int k) {
            for (int p = 1; p <= Rows; ++p)
                list.model.setNumber(p, 1, 1 + (k ? Rows - p : p) / 997.0, price);
        },
        "figures, ");
}

} // namespace

BENCHMARK(figureWave)
    ->ArgNames({"sorted", "repaint"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})->Unit(benchmark::kMicrosecond);

BENCHMARK(priceWave)
    ->ArgNames({"sorted", "repaint"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) { return marvanebench::runWithWidgets(argc, argv); }
