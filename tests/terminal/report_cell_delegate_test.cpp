// The report view's cell delegate paints what QStyledItemDelegate paints, pixel for pixel:
// texts, colours, bold, alignment, elision, check boxes, icons, selection and focus, over the
// ReportModel and over any other model.

#include "terminal/shell/report_cell_delegate.h"
#include "terminal/shell/report_model.h"
#include "terminal/shell/report_view.h"
#include "tests/support/terminal/gallery.h"
#include "tests/support/terminal/test_terminal.h"

#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

using marvane::ReportCellDelegate;
using marvane::ReportModel;
using marvane::ReportView;

namespace {

QIcon squareIcon(const QColor &colour)
{
    // A 16×16 transparent picture with an 11×9 coloured block at (2, 3). The transparent margin
    // lets the icon's placement and blending show up in the pixel comparison.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(2, 3, 11, 9, colour);
    return QIcon(pixmap);
}

// How many pixels of the two pictures differ (all of them when the sizes do).
int differingPixels(const QImage &left, const QImage &right)
{
    if (left.size() != right.size())
        return left.width() * left.height();
    // Both pictures are brought to one format, so pixel() compares colour values rather than
    // differing storage.
    const QImage a = left.convertToFormat(QImage::Format_ARGB32);
    const QImage b = right.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

// The view painted by its own delegate, then by QStyledItemDelegate; both kept in the gallery
// when they differ.
int paintedDifference(QAbstractItemView &view, const QString &name)
{
    // Lets pending layout and update events run before the first grab.
    QCoreApplication::processEvents();
    const QImage lean = view.grab().toImage();
    QAbstractItemDelegate *own = view.itemDelegate();
    QStyledItemDelegate styled;
    // The styled delegate lives on this function's stack. The view's own delegate is put back
    // before the function returns, so the view never keeps a pointer to a destroyed delegate.
    view.setItemDelegate(&styled);
    const QImage reference = view.grab().toImage();
    view.setItemDelegate(own);
    const int differing = differingPixels(lean, reference);
    // Pictures are written only when the two paintings differ, so a passing case leaves no files.
    if (differing) {
        lean.save(testsupport::galleryFolder() + "/" + name + "-lean.png");
        reference.save(testsupport::galleryFolder() + "/" + name + "-styled.png");
    }
    return differing;
}

class ReportCellDelegateTest : public ::testing::Test
{
protected:
    ReportCellDelegateTest()
    {
        model.setHeaders({"Account", "Status", "Balance", "Notes", "Centred"});
        // Two icons, told apart by colour, so an icon drawn in the wrong place changes pixels.
        model.setIconList({squareIcon(Qt::green), squareIcon(Qt::red)});
        // Column 2 is right-aligned and column 4 centred, so both alignments are painted alongside
        // the default left one.
        model.setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        model.setColumnAlignment(4, Qt::AlignHCenter | Qt::AlignVCenter);
        struct Row
        {
            const char *account, *status, *balance, *notes;
            QColor colour;
            bool bold;
            int icon;
        };
        const Row rows[] = {
            {"800101", "Connected", "10,250.50", "", QColor(0, 200, 0), false, 1},
            {"800102", "Disconnected", "-12.00", "Invalid account", QColor(255, 0, 0), true, 2},
            {"800103 with a long name that does not fit", "Connecting", "123,456,789,012.25",
             "A note far too long for its column", QColor(), false, 0},
            {"800104", "Connected", "0.00", "black is the palette's", QColor(Qt::black), true, 1},
            {"", "", "", "", QColor(0, 0, 255), false, 0},
        };
        for (const Row &row : rows) {
            // add returns the new row's position. Its key is the account text plus "k", so the
            // last, empty row still gets a key of its own.
            const int p = model.add(QString::fromLatin1(row.account) + "k", QString::fromLatin1(row.account));
            model.setText(p, 1, row.status);
            model.setText(p, 2, row.balance);
            model.setText(p, 3, row.notes);
            model.setText(p, 4, "mid");
            for (int c = 0; c < 5; ++c) {
                model.setTextColor(p, c, row.colour);
                // Only columns 0, 2 and 4 of rows marked bold are bold, so bold and plain cells
                // sit side by side in one row.
                model.setBold(p, c, row.bold && c % 2 == 0);
            }
            model.setSmallIcon(p, row.icon);
            // Odd positions are checked: rows 1, 3 and 5 are ticked, 2 and 4 are not.
            model.setChecked(p, p % 2);
        }
        view.setReportModel(&model);
        view.resize(520, 170);
        for (int c = 0; c < 5; ++c)
            view.header()->resizeSection(c, c == 2 ? 70 : 100);
        view.show();
        // Applies the model's batched changes so the rows exist before the view is exposed.
        t->refresh().runBatch();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // The terminal is declared first because the model takes its refresh. Members are destroyed in
    // reverse order, so the view goes before the model and the model before the terminal.
    testsupport::TestTerminal t;
    ReportModel model{t->refresh()};
    ReportView view;
};

} // namespace

TEST_F(ReportCellDelegateTest, PaintsAsTheStyledDelegateDoes)
{
    struct Case
    {
        const char *name;
        bool checkBoxes, focus, sorted;
        int selected; // store position, 0: none
        int hovered;  // store position, 0: none
        bool enabled = true;
    };
    // The cases cover check boxes, focus, sorting by balance, selection, hover under the mouse and
    // a disabled view. The third and fourth also elide the long balance while its row is selected.
    const Case cases[] = {
        {"report-cells-plain", false, false, false, 0, 0},
        {"report-cells-checks-selected", true, true, false, 2, 1},
        {"report-cells-sorted-unfocused", true, false, true, 3, 0},
        {"report-cells-selected-elided", false, true, true, 3, 3},
        {"report-cells-disabled", true, false, false, 1, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view.setEnabled(c.enabled);
        model.setCheckBoxes(c.checkBoxes);
        if (c.sorted)
            view.sortBy(2, Qt::DescendingOrder);
        else
            view.clearSort();
        view.selectPosition(c.selected);
        if (c.focus)
            view.setFocus();
        else
            view.clearFocus();
        // Runs the batch so the new check-box, sort and selection state reaches the view before it
        // is painted.
        t->refresh().runBatch();
        // The mouse over a row (or away from them all).
        const QPoint over = c.hovered ? view.cellRect(c.hovered, 1).center() : QPoint(-1, -1);
        QHoverEvent hover(QEvent::HoverMove, over, view.viewport()->mapToGlobal(over), QPoint(-1, -1));
        QCoreApplication::sendEvent(view.viewport(), &hover);
        EXPECT_EQ(paintedDifference(view, c.name), 0);
    }
    // The last case disables the view, so it is enabled again for the gallery picture.
    view.setEnabled(true);
    EXPECT_FALSE(testsupport::saveToGallery(view, "report-cells").isEmpty());
}

TEST(ReportCellDelegateRoles, PaintsAnyModelAsTheStyledDelegateDoes)
{
    QStandardItemModel model(4, 3);
    const QString texts[] = {"plain", "a text too long to fit into its column", "two\nlines", "bold"};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Texts rotate by (r + c) % 4, so each text appears in several cells; row 1, column 2,
            // for example, gets "bold".
            auto *item = new QStandardItem(texts[(r + c) % 4]);
            if (c == 1)
                item->setForeground(QColor(200, 80, 0));
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Only cells holding "bold" get a bold font, since that text sits at index 3.
            if ((r + c) % 4 == 3) {
                QFont bold;
                bold.setBold(true);
                item->setFont(bold);
            }
            if (c == 0) {
                item->setCheckable(true);
                item->setCheckState(r % 2 ? Qt::Checked : Qt::Unchecked);
                item->setIcon(squareIcon(Qt::yellow));
            }
            if (r == 3 && c == 2)
                item->setBackground(Qt::darkCyan); // left to the styled delegate
            model.setItem(r, c, item);
        }
    }
    ReportCellDelegate delegate(nullptr); // outlives the view
    QTreeView view;
    // Without root decoration the first column starts at the left edge, as in a flat list.
    view.setRootIsDecorated(false);
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.resize(360, 140);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setCurrentIndex(model.index(1, 1)); // a focused cell goes to the styled delegate too
    view.setFocus();
    // Covers check states, icons, a foreground colour, right alignment, a two-line text, elision,
    // a background and the focused current cell, all set through standard item roles.
    EXPECT_EQ(paintedDifference(view, "report-cells-roles"), 0);
}
