// Controls follow their master's check, lookups find controls by bar, and every control, key
// binding and ribbon button runs its command once.

#include "shell_fixture.h"

#include "terminal/app/dockable.h"
#include "terminal/app/ribbon_widget.h"
#include "terminal/app/shell_menus.h"
#include "terminal/app/shell_toolbars.h"
#include "terminal/shell/shell_ids.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>

using namespace marvane;
using shelltest::ShellTest;

namespace {

QAction *controlIn(const QWidget *bar, int id)
{
    for (QAction *action : bar->actions()) {
        if (CommandRegistry::commandId(action) == id)
            return action;
    }
    return nullptr;
}

QList<int> executed(const QSignalSpy &spy)
{
    QList<int> ids;
    for (const QList<QVariant> &call : spy)
        ids.append(call.at(0).toInt());
    return ids;
}

} // namespace

TEST_F(ShellTest, ControlsFollowTheirAction)
{
    QAction *journal = shell.GetAction(100042);
    const QAction *toolbarButton = controlIn(shell.toolBar()->StandardToolbar, 100042);
    const QAction *listEntry = commands().findControl(shellid::ShowHideGroup, 100042);
    ASSERT_NE(toolbarButton, nullptr);
    ASSERT_NE(listEntry, nullptr);
    EXPECT_EQ(listEntry->text(), "&Journal");

    journal->setChecked(true);
    EXPECT_TRUE(toolbarButton->isChecked());
    EXPECT_TRUE(listEntry->isChecked());
    journal->setChecked(false);
    EXPECT_FALSE(toolbarButton->isChecked());
    EXPECT_FALSE(listEntry->isChecked());

    // The View menu of the simple interface starts with the action's check and follows it.
    journal->setChecked(true);
    shell.SwitchToSimpleInterface();
    const QAction *viewItem = controlIn(shell.menu()->ViewMenu, 100042);
    ASSERT_NE(viewItem, nullptr);
    EXPECT_TRUE(viewItem->isChecked());
    journal->setChecked(false);
    EXPECT_FALSE(viewItem->isChecked());

    // Commands without a check mark show none.
    EXPECT_FALSE(controlIn(shell.menu()->FileMenu, 100008)->isCheckable());
}

TEST_F(ShellTest, FindControlByBar)
{
    shell.SwitchToSimpleInterface();
    const struct
    {
        int bar;
        int id;
        const char *caption; // nullptr: none
    } rows[] = {
        {shellid::ViewMenu, 100011, "Accountsss list"},
        {shellid::AccountsPopup, 100018, "Login"},
        {shellid::ToolbarBar, 100018, "&Login "}, // the first toolbar lacks it; the second has it
        {shellid::HelpMenu, 100018, "&Login "},   // not in that bar: the first bar that has it
        {shellid::TradePopup, 100018, "&Login "}, // likewise for a context menu
        {shellid::ViewMenu, 100031, nullptr},     // only in a context menu, which is no bar
        {12345, 100008, "Exit "},
        {shellid::ViewMenu, 99999, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.bar << " " << row.id);
        const QAction *found = commands().findControl(row.bar, row.id);
        if (!row.caption) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(), row.caption);
    }
}

TEST_F(ShellTest, EveryControlRunsItsCommandOnce)
{
    QSignalSpy spy(&shell, &MDockableGeneral::execute);
    shell.GetAction(100042)->setChecked(true);

    // Toolbar button, ribbon list entry, context-menu item, application-menu item.
    QAction *toolbarJournal = controlIn(shell.toolBar()->StandardToolbar, 100042);
    toolbarJournal->trigger();
    EXPECT_TRUE(toolbarJournal->isChecked()); // a click does not flip the mark by itself
    commands().findControl(shellid::ShowHideGroup, 100061)->trigger();
    shell.popup()->menu(shellid::PendingPopup)->actions().last()->trigger();
    commands().findControl(shellid::ApplicationMenu, 100066)->trigger();

    // Ribbon buttons, the split button's own click included.
    auto *group = qobject_cast<RibbonGroup *>(commands().findBar(shellid::ShowHideGroup));
    ASSERT_NE(group, nullptr);
    group->button(commands().findControl(shellid::ShowHideGroup, 100076))->click();
    group->button(commands().findControl(shellid::ShowHideGroup, 100063))->click();

    EXPECT_EQ(executed(spy), (QList<int>{100042, 100061, 100059, 100066, 100076, 100063}));
}

TEST_F(ShellTest, KeyBindingsRunTheirCommands)
{
    show();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int command;
    } rows[] = {
        {Qt::Key_L, Qt::ControlModifier, 100029},
        {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, 100032},
        {Qt::Key_L, Qt::AltModifier, 100033},
        {Qt::Key_R, Qt::ControlModifier, 100027},
        {Qt::Key_F5, Qt::NoModifier, 100047},
        {Qt::Key_F1, Qt::NoModifier, 100009},
        {Qt::Key_F4, Qt::AltModifier, 100008},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.command);
        QSignalSpy spy(&shell, &MDockableGeneral::execute);
        QTest::keyClick(&window, row.key, row.modifiers);
        EXPECT_EQ(executed(spy), QList<int>{row.command});
    }
    // The same keys reach the commands in the simple interface.
    shell.SwitchToSimpleInterface();
    QSignalSpy spy(&shell, &MDockableGeneral::execute);
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(executed(spy), QList<int>{100029});
}
