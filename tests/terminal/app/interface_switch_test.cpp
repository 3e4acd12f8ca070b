// Switching between the ribbon and the simple interface, and docking one toolbar beside
// another.

#include "shell_fixture.h"

#include "terminal/app/dockable.h"
#include "terminal/app/ribbon_widget.h"
#include "terminal/app/shell_toolbars.h"

#include <QMenuBar>
#include <QToolBar>

using namespace marvane;
using shelltest::ShellTest;

namespace {

// Walks every QToolBar child of the window and keeps only the visible ones, so the checks count
// what the user sees and not the hidden bars that stay alive in ribbon mode.
QList<QToolBar *> visibleToolbars(const QMainWindow &window)
{
    QList<QToolBar *> shown;
    for (QToolBar *bar : window.findChildren<QToolBar *>()) {
        if (bar->isVisible())
            shown.append(bar);
    }
    return shown;
}

} // namespace

TEST_F(ShellTest, SwitchingKeepsOnePairOfToolbars)
{
    show();
    // Three round trips show that each return to the simple interface reuses the same two
    // toolbars; the count after the loop takes hidden bars too, so any extra pair made by a switch
    // would show there.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        shell.SwitchToSimpleInterface();
        // Pending show and layout events must run before visibility and geometry are read, or the
        // toolbars may still report their old state.
        QApplication::processEvents();
        ASSERT_TRUE(shell.isSimpleInterface());
        EXPECT_EQ(window.findChildren<QMenuBar *>().size(), 1);
        EXPECT_TRUE(window.menuBar()->isVisible());
        const QList<QToolBar *> shown = visibleToolbars(window);
        ASSERT_EQ(shown.size(), 2);
        QToolBar *login = window.findChild<QToolBar *>(QStringLiteral("LoginToolbar"));
        QToolBar *standard = window.findChild<QToolBar *>(QStringLiteral("StandardToolbar"));
        ASSERT_TRUE(login && standard);
        EXPECT_TRUE(shown.contains(login) && shown.contains(standard));
        EXPECT_EQ(window.toolBarArea(login), Qt::TopToolBarArea);
        EXPECT_EQ(window.toolBarArea(standard), Qt::TopToolBarArea);
        // Equal tops mean both bars share one row, and a left edge at or past the login bar's
        // right edge puts the standard bar after it on that row.
        EXPECT_EQ(standard->geometry().top(), login->geometry().top()); // one row
        EXPECT_GE(standard->geometry().left(), login->geometry().right()); // to its right

        shell.CreateRibbonBar();
        QApplication::processEvents();
        ASSERT_FALSE(shell.isSimpleInterface());
        // The toolbars are hidden here, not deleted: the final count after the loop still finds
        // both.
        EXPECT_TRUE(visibleToolbars(window).isEmpty());
        EXPECT_EQ(window.findChildren<RibbonWidget *>().size(), 1);
        EXPECT_TRUE(window.findChildren<QMenuBar *>().isEmpty());
        EXPECT_TRUE(shell.dockable()->RibbonBar->isVisible());
    }
    EXPECT_EQ(window.findChildren<QToolBar *>().size(), 2);
}

// The dock point lies one pixel past the far edge of the given bar and at the midpoint of its
// cross axis, measured up to bottom()+1 or right()+1 because QRect edges are inclusive.
TEST(DockToolbarBeside, DocksAtTheMidpointRoundingHalvesToEven)
{
    const struct
    {
        QRect left; // left, top, width, height
        bool vertical;
        QPoint at;
    } rows[] = {
        {QRect(QPoint(0, 10), QPoint(99, 34)), false, QPoint(100, 22)}, // top 10, bottom 35: 22.5 gives 22
        {QRect(QPoint(0, 11), QPoint(99, 35)), false, QPoint(100, 24)}, // 23.5 gives 24
        {QRect(QPoint(0, 10), QPoint(99, 33)), false, QPoint(100, 22)},
        {QRect(QPoint(10, 0), QPoint(34, 99)), true, QPoint(22, 100)},
        {QRect(QPoint(-5, 0), QPoint(-1, 9)), true, QPoint(-2, 10)},    // -2.5 gives -2
    };
    // Third row: top 10 and bottom 33 give (10+34)/2 = 22 exactly, with no rounding. Vertical rows
    // swap the axes: x from 10 to 35 gives 22 and y is bottom 99 + 1 = 100.
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.at.x() << "," << row.at.y());
        EXPECT_EQ(dockPointBeside(row.left, row.vertical), row.at);
    }
}
