// The status bar's six panes and their clicks.

#include "shell_fixture.h"

#include "terminal/app/shell_status_bar.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>

using namespace marvane;
using shelltest::ShellTest;

// Each of the six panes is checked in one table, so that order, fixed width and frame are compared
// row by row. The ids run from 100021 to 100026.
TEST_F(ShellTest, StatusPanesInOrderWithWidthsAndStyles)
{
    show();
    CStatusBar &status = *shell.statusBar();
    ASSERT_EQ(status.oStatusBar, window.statusBar());
    EXPECT_TRUE(status.oStatusBar->isVisible());
    const struct
    {
        int id;
        int width; // 0: stretches
        bool border;
    } rows[] = {{100021, 0, true}, {100022, 30, true}, {100023, 60, true},
                {100024, 130, true}, {100025, 90, false}, {100026, 90, false}};
    // Starting at -1 lets the first pane sit at x 0 and still pass the strictly-greater check.
    // Each later pane must then start further right than the one before it.
    int left = -1;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id);
        const QLabel *pane = status.pane(row.id);
        ASSERT_NE(pane, nullptr);
        EXPECT_GT(pane->geometry().left(), left); // left to right in order
        left = pane->geometry().left();
        // Width is checked only for fixed panes. A row with width 0 stretches, so its width
        // depends on the window size.
        if (row.width) {
            EXPECT_EQ(pane->width(), row.width);
        }
        // Any frame shape other than NoFrame counts as a border. The last two rows expect none.
        EXPECT_EQ(pane->frameShape() != QFrame::NoFrame, row.border);
        // A freshly built bar shows no text in any of its panes.
        EXPECT_TRUE(pane->text().isEmpty());
    }
    // The message pane takes the width the others leave.
    EXPECT_GT(status.pane(100021)->width(), 1280 - 30 - 60 - 130 - 90 - 90 - 100);
    // An id one past the last pane gives null rather than a fault, so callers can test for a
    // pane's presence.
    EXPECT_EQ(status.pane(100027), nullptr);

    status.setPaneText(100026, QStringLiteral("Disconnected"));
    EXPECT_EQ(status.pane(100026)->text(), "Disconnected");
    // The connection pane shows its registered picture before the text; the others show none.
    for (const auto &row : rows) {
        // The picture is found as a child label named after its pane, e.g. StatusPaneIcon100026.
        // Renaming that object breaks this lookup.
        const auto *icon = status.pane(row.id)->findChild<QLabel *>(QStringLiteral("StatusPaneIcon%1").arg(row.id));
        EXPECT_EQ(icon != nullptr, row.id == 100026) << row.id;
        if (icon) {
            EXPECT_FALSE(icon->pixmap().isNull());
            // An indent at least as wide as the icon keeps the text from being drawn under the
            // picture.
            EXPECT_GE(status.pane(row.id)->indent(), icon->width());
        }
    }
}

// Clicks on 100021, 100022 and 100024 emit nothing. Each single click on 100025 or 100026 emits
// AddAccountRequested once.
TEST_F(ShellTest, ClicksOnStatePanesAskForAnAccount)
{
    show();
    CStatusBar &status = *shell.statusBar();
    QSignalSpy requests(&status, &CStatusBar::AddAccountRequested);
    for (int id : {100021, 100022, 100024})
        QTest::mouseClick(status.pane(id), Qt::LeftButton);
    EXPECT_EQ(requests.size(), 0);
    QTest::mouseClick(status.pane(100025), Qt::LeftButton);
    EXPECT_EQ(requests.size(), 1);
    QTest::mouseClick(status.pane(100026), Qt::LeftButton);
    EXPECT_EQ(requests.size(), 2);
    // Only growth past 2 is required, which leaves open how many requests one double click
    // produces.
    QTest::mouseDClick(status.pane(100026), Qt::LeftButton);
    EXPECT_GT(requests.size(), 2);
}

TEST_F(ShellTest, ConnectionPaneShowsItsWholeTextAfterItsPicture)
{
    show();
    CStatusBar &status = *shell.statusBar();
    const QLabel &pane = *status.pane(100026);
    for (const QString &text : {QStringLiteral("Disconnected"), QStringLiteral("Connected")}) {
        SCOPED_TRACE(text.toStdString());
        status.setPaneText(100026, text);
        // Events are processed so the label lays itself out for the new text before its geometry
        // and metrics are read.
        QApplication::processEvents();
        // The room beside the picture holds the text, and the pane lies inside the window.
        EXPECT_GE(pane.contentsRect().width() - pane.indent(), pane.fontMetrics().horizontalAdvance(text));
        EXPECT_GE(pane.width(), 90);
        // The pane's right edge is mapped into window coordinates, so a pane pushed past the
        // 1280-wide window's right side fails.
        EXPECT_LE(pane.mapTo(&window, QPoint(pane.width(), 0)).x(), window.width());
    }
}
