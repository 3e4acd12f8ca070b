// The report view: operator checks, header sorting over the store's order, one repaint per batch.

#include "terminal/shell/report_model.h"
#include "terminal/shell/report_view.h"
#include "tests/support/terminal/gallery.h"
#include "tests/support/terminal/test_terminal.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using marvane::ReportModel;
using marvane::ReportView;

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject
{
public:
    // Installing the filter starts the count at zero, so paints from before this point are never
    // counted. The widget must outlive the counter's use.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes every event on to the widget, so painting still happens and the
        // filter only counts.
        return false;
    }
};

class ReportViewTest : public ::testing::Test
{
protected:
    // Price order differs from name order. As text, "1,250.50" sorts before "300.00", but as a
    // number it is the largest. The names differ in letter case. Each add returns the new store
    // position (1 to 3) under keys C1 to C3.
    ReportViewTest()
    {
        model.setHeaders({"Account", "Price"});
        model.setCheckBoxes(true);
        const char *prices[] = {"300.00", "1,250.50", "-12.00"};
        const char *names[] = {"beta", "Alpha", "gamma"};
        for (int i = 0; i < 3; ++i) {
            const int p = model.add(QStringLiteral("C%1").arg(i + 1), names[i]);
            model.setText(p, 1, prices[i]);
        }
        view.setReportModel(&model);
        view.resize(400, 200);
        view.show();
        // Running the pending refresh batch before waiting for exposure means the first paint
        // already shows all three rows.
        t->refresh().runBatch();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // The first column's texts in the order the view shows them.
    QStringList shown() const
    {
        QStringList out;
        // Reading through view.model(), not through the ReportModel, gives rows in the order the
        // view shows them, sorted or not.
        for (int r = 0; r < view.model()->rowCount(); ++r)
            out << view.model()->index(r, 0).data().toString();
        return out;
    }

    // Emitting the header's signal directly makes the view react the same way a click on the
    // section would, without needing the header's geometry.
    void clickHeader(int column) { emit view.header()->sectionClicked(column); }

    // The refresh member is declared before the model, so it is constructed first and the model
    // can take its refresh scheduler.
    testsupport::TestTerminal t;
    ReportModel model{t->refresh()};
    ReportView view;
};

} // namespace

// A check set from code changes state silently. Only the operator's Space key on the current row
// emits itemCheck, carrying the store position (3).
TEST_F(ReportViewTest, OperatorChecksRaiseItemCheckAndCodeChecksDoNot)
{
    QSignalSpy checks(&model, &ReportModel::itemCheck);
    model.setChecked(2, true);
    EXPECT_EQ(checks.count(), 0);

    view.selectPosition(3);
    view.setFocus();
    QTest::keyClick(view.viewport(), Qt::Key_Space);
    ASSERT_EQ(checks.count(), 1);
    EXPECT_EQ(checks[0][0].toInt(), 3);
    EXPECT_TRUE(model.checked(3));
}

TEST_F(ReportViewTest, HeaderClicksSortTheViewOnly)
{
    clickHeader(1);
    // The first click sorts ascending by value, not by text, so "-12.00" (gamma) comes first and
    // "1,250.50" (Alpha) comes last.
    EXPECT_EQ(shown(), QStringList({"gamma", "beta", "Alpha"})); // -12, 300, 1,250.50 by value
    clickHeader(1);
    EXPECT_EQ(shown(), QStringList({"Alpha", "beta", "gamma"}));
    clickHeader(1);
    EXPECT_EQ(shown(), QStringList({"beta", "Alpha", "gamma"})); // the store's order again
    // The third click on the same column clears the sort, and the view reports no sort column.
    EXPECT_EQ(view.sortColumn(), -1);

    clickHeader(0); // texts without letter case
    EXPECT_EQ(shown(), QStringList({"Alpha", "beta", "gamma"}));
}

TEST_F(ReportViewTest, PositionsStayTheStoresWhileSorted)
{
    // Ascending by price, the shown order is C3 (gamma), C1 (beta), C2 (Alpha). Store positions
    // stay unchanged.
    clickHeader(1);
    // Position 1 and a row found by key are the same store rows as before.
    EXPECT_EQ(model.text(1), "beta");
    EXPECT_EQ(model.position("C3"), 3);

    // The selection maps through the sort both ways.
    view.selectPosition(2);
    EXPECT_EQ(view.selectedPosition(), 2);
    EXPECT_EQ(view.currentIndex().row(), 2); // shown last: 1,250.50 is the largest
    // cellRect takes a store position. Store row 3 is shown at the top, and positionAt maps that
    // point back to 3.
    const QRect cell = view.cellRect(3, 1);
    EXPECT_EQ(view.positionAt(cell.center()), 3);
    // A point below the last row maps to position 0, meaning no row.
    EXPECT_EQ(view.positionAt(QPoint(5, view.viewport()->height() - 2)), 0); // below the rows

    // A check the operator toggles on the top shown row reaches store row 3 ("-12.00").
    QSignalSpy checks(&model, &ReportModel::itemCheck);
    view.setCurrentIndex(view.model()->index(0, 0));
    view.setFocus();
    QTest::keyClick(view.viewport(), Qt::Key_Space);
    ASSERT_EQ(checks.count(), 1);
    EXPECT_EQ(checks[0][0].toInt(), 3);
    EXPECT_TRUE(model.checked(3));
    EXPECT_FALSE(model.checked(1));

    // Colors and bold are only queued. The batch run below applies them before the snapshot is
    // taken.
    model.setTextColor(3, 1, QColor(255, 0, 0));
    model.setTextColor(2, 1, QColor(0, 200, 0));
    model.setBold(2, 0, true);
    t->refresh().runBatch();
    const QString path = testsupport::saveToGallery(view, "report-view-checks");
    EXPECT_EQ(QImage(path).size(), view.size() * view.devicePixelRatio());
}

TEST_F(ReportViewTest, MouseEventsAreForwardedAlsoBelowTheRows)
{
    QSignalSpy pressed(&view, &ReportView::mousePressed);
    QSignalSpy released(&view, &ReportView::mouseReleased);
    QSignalSpy doubled(&view, &ReportView::mouseDoubleClicked);
    const QPoint empty(5, view.viewport()->height() - 2);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, empty);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(1, 0).center());
    // mouseDClick also sends its own press and release, so only lower bounds are checked. Argument
    // 0 is the button and argument 2 is the viewport point.
    ASSERT_GE(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(pressed[0][2].toPoint(), empty);
    EXPECT_GE(released.count(), 1);
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(view.positionAt(doubled[0][2].toPoint()), 1);
}

TEST(ReportViewBatching, FiveHundredWritesOneAnnouncementOneRepaint)
{
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted" : "store order");
        testsupport::TestTerminal t;
        ReportModel model(t->refresh());
        model.setHeaders({"Symbol", "Bid"});
        {
            // The bulk load ends when its scope closes, before the view is attached, so the 500
            // initial rows never reach this view one by one.
            ReportModel::BulkLoad load(model);
            for (int i = 1; i <= 500; ++i)
                model.setText(model.add(QStringLiteral("S%1").arg(i), QStringLiteral("SYM%1").arg(i)), 1, "1.0");
        }
        ReportView view;
        view.setReportModel(&model);
        view.resize(300, 400);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        if (sorted)
            view.sortBy(1, Qt::DescendingOrder);
        t->refresh().runBatch();
        // Waiting lets earlier paints finish before the counter is installed.
        QTest::qWait(50);

        PaintCounter counter(view.viewport());
        QSignalSpy changed(&model, &ReportModel::dataChanged);
        // One handler writes a price into every row, reading each back as it goes.
        for (int p = 1; p <= 500; ++p) {
            model.setText(p, 1, QString::number(1 + p / 1000.0));
            // A read back returns the new text at once. Only the announcement to the view waits
            // for the end of the batch.
            ASSERT_EQ(model.text(p, 1), QString::number(1 + p / 1000.0));
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // no batch end in between
        t->refresh().runBatch();
        QTest::qWait(50); // the view's delayed relayout (when sorted) and its paint
        EXPECT_EQ(changed.count(), 1);
        // All 500 writes give one dataChanged and one repaint, both in store order and when
        // sorted.
        EXPECT_EQ(counter.paints, 1);
        if (sorted) {
            // Sorted descending, position 500 holds 1 + 500/1000 = 1.5, the largest price, so it
            // is shown first.
            EXPECT_EQ(view.model()->index(0, 1).data().toString(), "1.5");
        }
        testsupport::saveToGallery(view, sorted ? "report-view-sorted" : "report-view");
    }
}
