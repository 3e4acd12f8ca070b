// The nine docking panes: default arrangement, closing, and the Displayed helper.

#include "shell_fixture.h"

#include "terminal/app/dockable.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/twips.h"

#include <QAbstractButton>
#include <QAction>
#include <QSignalSpy>
#include <QStyle>
#include <QTabBar>

using namespace marvane;
using shelltest::ShellTest;

namespace {

// The titles of a pane's tab group, itself included, sorted.
QStringList groupOf(const QMainWindow &window, QDockWidget *dock)
{
    // tabifiedDockWidgets lists only the other panes, so the pane is added itself. Sorting makes
    // the comparison independent of tab order.
    QStringList names{dock->windowTitle()};
    for (const QDockWidget *other : window.tabifiedDockWidgets(dock))
        names.append(other->windowTitle());
    names.sort();
    return names;
}

// The tab bar that shows a pane's group, or nullptr for a pane alone on its side.
QTabBar *tabBarOf(const QMainWindow &window, const QString &title)
{
    // QMainWindow creates its own QTabBar children for tabbed dock groups. Only visible bars
    // count, so a bar that is not on screen is never returned.
    for (QTabBar *bar : window.findChildren<QTabBar *>()) {
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->isVisible() && bar->tabText(i) == title)
                return bar;
        }
    }
    // Also nullptr when no visible bar shows the title.
    return nullptr;
}

} // namespace

// show() is needed so the panes get real geometry and the tab bars are laid out.
TEST_F(ShellTest, DefaultArrangement)
{
    show();
    struct
    {
        int id;
        const char *title;
        Qt::DockWidgetArea area;
        QStringList group;
    } const expected[] = {
        {100000, "Market Watch", Qt::RightDockWidgetArea, {"Market Watch"}},
        {100002, "New Position", Qt::LeftDockWidgetArea, {"Close Postion", "New Entry Order", "New Position"}},
        {100001, "New Entry Order", Qt::LeftDockWidgetArea, {"Close Postion", "New Entry Order", "New Position"}},
        {100048, "Close Postion", Qt::LeftDockWidgetArea, {"Close Postion", "New Entry Order", "New Position"}},
        {100004, "Accounts List", Qt::BottomDockWidgetArea, {"Accounts List"}},
        {100005, "Trade", Qt::BottomDockWidgetArea, {"Journal", "Net Trade", "Pending Order", "Trade"}},
        {100037, "Net Trade", Qt::BottomDockWidgetArea, {"Journal", "Net Trade", "Pending Order", "Trade"}},
        {100038, "Journal", Qt::BottomDockWidgetArea, {"Journal", "Net Trade", "Pending Order", "Trade"}},
        {100044, "Pending Order", Qt::BottomDockWidgetArea, {"Journal", "Net Trade", "Pending Order", "Trade"}},
    };
    // panes() is read in creation order, which the list below fixes.
    QList<int> created;
    for (const DockingPane *pane : shell.dockable()->panes())
        created.append(pane->id());
    EXPECT_EQ(created, (QList<int>{100000, 100002, 100001, 100048, 100004, 100005, 100037, 100038, 100044}));
    for (const auto &row : expected) {
        SCOPED_TRACE(row.title);
        DockingPane *pane = shell.GetPane(row.id);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->objectName(), QStringLiteral("Pane%1").arg(row.id));
        EXPECT_EQ(pane->windowTitle(), row.title);
        EXPECT_EQ(window.dockWidgetArea(pane), row.area);
        EXPECT_EQ(groupOf(window, pane), row.group);
        EXPECT_FALSE(pane->isClosed());
        // Trade is created at 400 x 200; every other pane at 200 x 120.
        EXPECT_EQ(pane->creationSize(), row.id == 100005 ? QSize(400, 200) : QSize(200, 120));
    }

    // On screen the panes fill the window: the client area takes no width (a separator each side
    // of it), the two sides share the window's width. Fitted to the window, the order panes are
    // as wide as their controls and the Market Watch takes the rest.
    EXPECT_EQ(window.centralWidget()->width(), 0);
    // The separator width comes from the style, so the width sum holds on any platform. For
    // example, with a 1000-pixel window and 6-pixel separators, Market Watch and New Position must
    // total 988.
    const int separator = window.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &window);
    const auto across = [&] {
        return shell.GetPane(100000)->width() + shell.GetPane(100002)->width() + 2 * separator;
    };
    EXPECT_EQ(across(), window.width());
    shell.dockable()->FitToWindow();
    // Lets the resize from FitToWindow take effect before the widths are measured.
    QApplication::processEvents();
    EXPECT_EQ(across(), window.width());
    // 7600 twips at the window's logical DPI; at 96 DPI that is 7600 / 1440 * 96, about 507
    // pixels.
    EXPECT_GE(shell.GetPane(100002)->width(), twipsToPixels(7600, logicalDpi(&window)));
    EXPECT_GT(shell.GetPane(100000)->width(), shell.GetPane(100002)->width());
    const QTabBar *bottomTabs = tabBarOf(window, QStringLiteral("Trade"));
    ASSERT_NE(bottomTabs, nullptr);
    // After fitting, Accounts List is taller than its 120-pixel creation height.
    EXPECT_GT(shell.GetPane(100004)->height(), 120);

    // Front tabs: New Position in front of its group; Market Watch and Accounts List alone.
    const QTabBar *leftTabs = tabBarOf(window, QStringLiteral("New Position"));
    ASSERT_NE(leftTabs, nullptr);
    EXPECT_EQ(leftTabs->tabText(leftTabs->currentIndex()), "New Position");
    // A pane alone on its side has no tab bar.
    EXPECT_EQ(tabBarOf(window, QStringLiteral("Market Watch")), nullptr);
    EXPECT_EQ(tabBarOf(window, QStringLiteral("Accounts List")), nullptr);

    // The alerts identifier is not among the nine panes, so it gives nullptr, as does 0.
    EXPECT_EQ(shell.GetPane(shellid::AlertsPane), nullptr);
    EXPECT_EQ(shell.GetPane(0), nullptr);
}

TEST_F(ShellTest, CloseButtonClosesOnlyThatPane)
{
    show();
    QSignalSpy closed(shell.dockable(), &CDockable::Closed);
    DockingPane *journal = shell.GetPane(100038); // behind the Pending Order tab
    DockingPane *accounts = shell.GetPane(100004);

    // The button is found by the object name Qt gives a QDockWidget's title-bar close button.
    auto *closeButton = accounts->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_NE(closeButton, nullptr);
    closeButton->click();

    EXPECT_TRUE(accounts->isClosed());
    EXPECT_TRUE(accounts->isHidden());
    // Closed fires once, carrying the identifier of the pane that closed.
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed.at(0).at(0).toInt(), 100004);
    // The Journal sits in another group and stays open, hidden behind its tab.
    EXPECT_FALSE(journal->isClosed());

    // Select reopens a closed pane and makes it visible again.
    accounts->Select();
    EXPECT_FALSE(accounts->isClosed());
    EXPECT_TRUE(accounts->isVisible());
}

TEST_F(ShellTest, SelectBringsTabToFrontAndAttachesOnce)
{
    show();
    QSignalSpy attached(shell.dockable(), &CDockable::Attached);
    QSignalSpy activated(shell.dockable(), &CDockable::Activated);
    shell.GetPane(100038)->Select();
    // Lets the queued activation and attachment work run before the spies are read.
    QApplication::processEvents();

    const QTabBar *bottomTabs = tabBarOf(window, QStringLiteral("Journal"));
    ASSERT_NE(bottomTabs, nullptr);
    EXPECT_EQ(bottomTabs->tabText(bottomTabs->currentIndex()), "Journal");
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 100038);
    // Attached fires only the first time a pane is shown.
    ASSERT_EQ(attached.size(), 1); // the Journal had never been shown
    EXPECT_EQ(attached.at(0).at(0).toInt(), 100038);

    shell.GetPane(100005)->Select();
    shell.GetPane(100038)->Select();
    QApplication::processEvents();
    // Trade adds one attachment; the Journal, already attached, adds none.
    EXPECT_EQ(attached.size(), 2); // Trade now; the Journal not again
}

TEST_F(ShellTest, DisplayedFollowsPaneAndChecks)
{
    show();
    // The view commands start as the main window's load will set them: all panes shown.
    for (int command : {100011, 100042, 100043, 100061, 100062, 100063})
        shell.GetAction(command)->setChecked(true);
    // Recomputes the "&Trade Panel" check from the five panes it summarises.
    shell.UpdateShowAllCheck();
    QAction *tradePanel = shell.GetAction(shellid::TradePanel);
    ASSERT_TRUE(tradePanel->isChecked());

    // PaneDisplayed wraps one pane identifier. set closes or reopens the pane and updates its
    // command's check, the View menu control and the Trade Panel check, while get reads the state
    // back.
    PaneDisplayed journal(shellid::JournalPane);
    journal.set(shell, false);
    EXPECT_FALSE(journal.get());
    EXPECT_TRUE(shell.GetPane(100038)->isClosed());
    EXPECT_TRUE(shell.GetPane(100038)->isHidden());
    EXPECT_FALSE(shell.GetAction(100042)->isChecked());
    EXPECT_FALSE(commands().findControl(shellid::ViewMenu, 100042)->isChecked());
    EXPECT_FALSE(tradePanel->isChecked());

    journal.set(shell, true);
    EXPECT_TRUE(journal.get());
    EXPECT_FALSE(shell.GetPane(100038)->isClosed());
    EXPECT_TRUE(shell.GetPane(100038)->isVisible());
    EXPECT_TRUE(shell.GetAction(100042)->isChecked());
    EXPECT_TRUE(tradePanel->isChecked());

    // Market Watch is not one of the five: its switch leaves "&Trade Panel" alone, both ways.
    PaneDisplayed marketWatch(shellid::MarketWatchPane);
    // Both starting states are run, to show the Trade Panel check is neither set nor cleared by
    // Market Watch.
    for (bool tradePanelChecked : {true, false}) {
        tradePanel->setChecked(tradePanelChecked);
        marketWatch.set(shell, false);
        EXPECT_EQ(tradePanel->isChecked(), tradePanelChecked);
        EXPECT_FALSE(shell.GetAction(100063)->isChecked());
        marketWatch.set(shell, true);
        EXPECT_EQ(tradePanel->isChecked(), tradePanelChecked);
        EXPECT_TRUE(shell.GetAction(100063)->isChecked());
    }
}

TEST_F(ShellTest, TradePanelCheckSummarisesFivePanes)
{
    const QList<int> five{100062, 100043, 100061, 100042, 100011};
    QAction *tradePanel = shell.GetAction(shellid::TradePanel);
    for (int command : five)
        shell.GetAction(command)->setChecked(true);
    // Market Watch is unchecked so that an all-checked result can only come from the five.
    shell.GetAction(100063)->setChecked(false); // Market Watch does not count
    shell.UpdateShowAllCheck();
    EXPECT_TRUE(tradePanel->isChecked());
    // Each command unchecked alone clears Trade Panel. It is checked again afterwards so the next
    // pass starts with all five set.
    for (int missing : five) {
        SCOPED_TRACE(missing);
        shell.GetAction(missing)->setChecked(false);
        shell.UpdateShowAllCheck();
        EXPECT_FALSE(tradePanel->isChecked());
        shell.GetAction(missing)->setChecked(true);
    }
}

TEST_F(ShellTest, BuildShellHandsTheThemeToTheWindow)
{
    // host records every theme path handed to the window; exactly one is expected.
    ASSERT_EQ(host.themes.size(), 1);
    // The suffix is compared case-insensitively, so the theme is found whatever the letter case of
    // its path.
    EXPECT_TRUE(host.themes.at(0).endsWith(QStringLiteral("/Manage/Office2007.dll|Office2007Black.ini"),
                                           Qt::CaseInsensitive))
        << host.themes.at(0).toStdString();
    // The path must lie under the test's temporary data folder.
    EXPECT_TRUE(host.themes.at(0).startsWith(folder.path()));
    EXPECT_EQ(host.defaultShownCalls, 0);
}
