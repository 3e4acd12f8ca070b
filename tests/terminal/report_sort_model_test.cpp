// The sort proxy: in the store's order it passes announcements on as they are; sorted, it keeps
// the order of the store's values through writes, inserts and removals, and views' persistent
// indexes stay on their rows.

#include "terminal/shell/report_model.h"
#include "terminal/shell/report_sort_model.h"
#include "tests/support/terminal/test_terminal.h"

#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using marvane::NumberShape;
using marvane::ReportModel;
using marvane::ReportSortModel;

namespace {

// Reads column 0 of each proxy row from top to bottom. That column shows the text given to add(),
// which most tests set equal to the key.
QStringList shownOrder(const ReportSortModel &sorted)
{
    QStringList keys;
    for (int r = 0; r < sorted.rowCount(); ++r)
        keys << sorted.index(r, 0).data().toString();
    return keys;
}

TEST(ReportSortModel, InTheStoresOrderAnnouncementsPassAsTheyAre)
{
    testsupport::TestTerminal t;
    ReportModel model(t->refresh());
    model.setHeaders({"Key", "Price"});
    for (int i = 1; i <= 100; ++i)
        model.add(QStringLiteral("K%1").arg(i), QStringLiteral("K%1").arg(i));
    ReportSortModel sorted;
    sorted.setReportModel(&model);
    QSignalSpy changes(&sorted, &QAbstractItemModel::dataChanged);
    QSignalSpy layouts(&sorted, &QAbstractItemModel::layoutChanged);
    // Only store rows 10..20 change, and only in column 1.
    for (int p = 10; p <= 20; ++p)
        model.setNumber(p, 1, p, NumberShape::money());
    t->refresh().runBatch();
    // With no sort, the one announcement keeps the store's range, moved to 0-based rows: 10..20
    // become 9..19.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex(), sorted.index(9, 1));
    EXPECT_EQ(changes[0][1].toModelIndex(), sorted.index(19, 1));
    EXPECT_EQ(layouts.count(), 0);
    EXPECT_EQ(sorted.mapToSource(sorted.index(42, 1)), model.index(42, 1));
    EXPECT_EQ(sorted.headerData(1, Qt::Horizontal).toString(), "Price");
}

TEST(ReportSortModel, SortedOrderFollowsWritesInsertsAndRemovals)
{
    testsupport::TestTerminal t;
    ReportModel model(t->refresh());
    model.setHeaders({"Key", "Value"});
    ReportSortModel sorted;
    sorted.setReportModel(&model);
    // Sorted on column 1, largest value first.
    sorted.sort(1, Qt::DescendingOrder);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(-20, 20);
    int next = 0;
    // The order the proxy must show: store rows sorted by their column-1 number, largest first.
    // The sort is stable, so equal values keep store order. Every row is given a number when it is
    // added, so the dereference always has a value.
    const auto expected = [&model] {
        std::vector<int> rows(size_t(model.count()));
        std::iota(rows.begin(), rows.end(), 1);
        std::stable_sort(rows.begin(), rows.end(), [&model](int l, int r) {
            return *model.number(l, 1) > *model.number(r, 1);
        });
        QStringList keys;
        for (const int row : rows)
            keys << model.text(row);
        return keys;
    };
    for (int step = 0; step < 400; ++step) {
        const int what = std::uniform_int_distribution<int>(0, 9)(random);
        // Draws 0-3 insert, 4-5 remove and 6-9 rewrite a value. Under three rows, every draw
        // inserts, so a removal never empties the store.
        if (what < 4 || model.count() < 3) {
            // Any position from the top to one past the end, so appends are covered too.
            const int at = std::uniform_int_distribution<int>(1, model.count() + 1)(random);
            const QString key = QStringLiteral("R%1").arg(++next);
            const int row = model.add(key, key, at);
            model.setNumber(row, 1, value(random), NumberShape::plain());
        } else if (what < 6) {
            model.remove(std::uniform_int_distribution<int>(1, model.count())(random));
        } else {
            const int row = std::uniform_int_distribution<int>(1, model.count())(random);
            // A view's persistent index stays on its row through the new order.
            const QString key = model.text(row);
            // The persistent index is taken before the write, so the re-sort that the batch below
            // triggers must carry it to the row's new place.
            const QPersistentModelIndex held(sorted.mapFromSource(model.index(row - 1, 0)));
            model.setNumber(row, 1, value(random), NumberShape::plain());
            t->refresh().runBatch();
            ASSERT_TRUE(held.isValid());
            EXPECT_EQ(held.data().toString(), key);
        }
        // Runs every step's batch before the proxy order and the map round trip of every row are
        // checked.
        t->refresh().runBatch();
        ASSERT_EQ(shownOrder(sorted), expected()) << step;
        for (int r = 0; r < sorted.rowCount(); ++r)
            ASSERT_EQ(sorted.mapFromSource(sorted.mapToSource(sorted.index(r, 1))), sorted.index(r, 1));
    }
    // Column -1 drops the sort, and the proxy must show the store's own order again.
    sorted.sort(-1);
    QStringList store;
    for (int row = 1; row <= model.count(); ++row)
        store << model.text(row);
    EXPECT_EQ(shownOrder(sorted), store);
}

// A bulk load writes its rows inside the store's reset: until the reset ends the proxy shows the
// rows the views know (a window laid out meanwhile measures those), in either order.
TEST(ReportSortModel, DuringABulkLoadTheRowsTheViewsKnowStay)
{
    // Column -1 keeps the store's order; column 0 sorts on the text in ascending order.
    for (const int column : {-1, 0}) {
        SCOPED_TRACE(column);
        testsupport::TestTerminal t;
        ReportModel model(t->refresh());
        model.setHeaders({"Key", "Value"});
        model.add("K1", "b");
        ReportSortModel sorted;
        sorted.setReportModel(&model);
        sorted.sort(column);
        {
            const ReportModel::BulkLoad load(model);
            model.add("K2", "a");
            model.add("K3", "c");
            // Inside the load the store already has three rows, but the proxy still shows only the
            // one row the views know.
            EXPECT_EQ(sorted.rowCount(), 1);
            EXPECT_FALSE(sorted.index(1, 0).isValid());
        }
        EXPECT_EQ(sorted.rowCount(), 3);
        // In the store's order the texts read b, a, c; sorted, they read a, b, c.
        EXPECT_EQ(shownOrder(sorted), column < 0 ? QStringList({"b", "a", "c"}) : QStringList({"a", "b", "c"}));
    }
}

} // namespace
