// Every control of the command interface in both modes, compared with the documented places:
// identifier, caption, begin-group flag and order.

#include "shell_fixture.h"

#include "terminal/app/dockable.h"
#include "terminal/app/ribbon_widget.h"
#include "terminal/app/shell_menus.h"
#include "terminal/app/shell_toolbars.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

using namespace marvane;
using shelltest::ShellTest;

namespace {

// One control as the tests compare it: the command identifier, the caption exactly as the control
// shows it (with & mnemonics, key text and padding spaces kept), and whether a separator comes
// right before it. The defaulted == compares all three fields, so a difference in any one fails
// the comparison.
struct Placed
{
    int id;
    QString caption;
    bool group;
    bool operator==(const Placed &) const = default;
};
// gtest finds this overload by argument-dependent lookup and uses it to print each Placed in
// failure messages, so a mismatch shows the identifier, the quoted caption and " (group)" only
// when the flag is set.
void PrintTo(const Placed &placed, std::ostream *out)
{
    *out << placed.id << " \"" << placed.caption.toStdString() << "\"" << (placed.group ? " (group)" : "");
}

using Expected = std::vector<Placed>;

// The controls of a bar in order; a separator marks the next control as beginning a group.
Expected controlsOf(const QWidget *bar)
{
    // Each separator only raises the flag for the next real control. Separators themselves never
    // enter the list, so a trailing separator is dropped and two in a row count as one.
    Expected found;
    bool group = false;
    for (const QAction *action : bar->actions()) {
        if (action->isSeparator()) {
            group = true;
            continue;
        }
        // Worked example: actions [A, separator, B, C] give {A, false}, {B, true}, {C, false}.
        found.push_back({CommandRegistry::commandId(action), action->text(), group});
        // Cleared after each control, so a group flag never carries past the control that follows
        // the separator.
        group = false;
    }
    return found;
}

// Transcribed from the documented menus, toolbars, context menus and ribbon.
const Expected fileMenu{{100029, "Add Account ", false}, {100008, "Exit ", true}};
// The same identifiers in the same order as the standard toolbar. The captions are compared as
// each bar's own control carries them, and the two lists differ at 100011.
const Expected viewMenu{
    {100013, "New Position", false},  {100036, "New Entry Order", false}, {100054, "Close Position", false},
    {100011, "Accountsss list", true}, {100063, "Market Watch", true},    {100042, "Journal", true},
    {100043, "Trade", false},          {100062, "Pending Orders", false}, {100061, "Net Trade", false},
    {100078, "Pro Interface", true},
};
// Captions keep their padding spaces, since controlsOf compares the text exactly.
const Expected helpMenu{{100009, "Help ", false}, {100010, "About", true}};
// Key names written into a caption are plain text here, so the padding between caption and keys
// has to match character for character.
const Expected loginToolbar{
    {100018, "&Login ", false},
    {100032, "L&ogin All Accounts   Ctrl+Shift+L", false},
    {100019, "Logo&ut ", true},
    {100033, "Logou&t All Accounts Alt+L", false},
    {100020, "&Remove Account", true},
    {100034, "Remo&ve All Accounts", false},
    {100029, "Add Account  Ctrl+L", false},
};
const Expected standardToolbar{
    {100013, "New Position", false}, {100036, "New Entry Order", false}, {100054, "Close Position", false},
    {100011, "Accounts list", true}, {100063, "Market Watch", true},    {100042, "Journal", true},
    {100043, "Trade", false},        {100062, "Pending Orders", false}, {100061, "Net Trade", false},
    {100078, "Pro Interface", true},
};
// Each row names a popup by the identifier that shell.popup()->menu looks up, together with its
// expected title and items.
const struct
{
    int id;
    const char *title;
    Expected items;
} contextMenus[] = {
    {100017, "Accounts Popup",
     {{100057, "Add Account", false},
      {100018, "Login", true},
      {100032, "Login All", false},
      {100019, "Logout", true},
      {100033, "Logout All", false},
      {100020, "Remove", true},
      {100034, "Remove All", false}}},
    {100030, "trade Popup", {{100031, "Close Position", false}, {100035, "New Position", false}, {100064, "New Entry Order", false}}},
    {100045, "Journal popup", {{100046, "Clear", false}}},
    {100058, "Pending", {{100060, "Edit Order", false}, {100059, "Cancel Order", true}}},
};
// The menu behind the ribbon's application button, which the test expects to read "&File".
const Expected applicationMenu{{100018, "&Login", false}, {100019, "Logo&ut", false}, {100066, "E&xit System", true}};
// Rows follow the order the test walks them: tab by tab, then group by group within a tab. tabId
// is 0 for the Home and View tabs and 13203 for the Help tab, as ribbon->tabId reports them.
const struct
{
    const char *tab;
    int tabId;
    int group;
    const char *caption;
    Expected items;
} ribbonGroups[] = {
    {"&Home", 0, 13252, "Administration",
     {{100018, "&Login", true},
      {100032, "Login &ALL Accounts", false},
      {100019, "Log&out", true},
      {100033, "Logo&ut ALL Accounts", false},
      {100020, "&Remove Account", true},
      {100034, "Remo&ve ALL Accounts", false},
      {100057, "&Add Accounts", true}}},
    {"&Home", 0, 13253, "Exit", {{100066, "E&xit System", false}}},
    {"&View", 0, 13254, "Show / Hide Windows",
     {{100013, "New Position", true},
      {100036, "New Entry Order", false},
      {100054, "Close Position", false},
      {100063, "Market Watch", false},
      {100076, "&Trade Panel", true}}},
    {"&View", 0, 13255, "System Interface", {{100027, "&Reset Interface", false}, {100077, "&Simple Interface", false}}},
    {"Hel&p", 13203, 13259, "Documentations", {{100009, "&General Help Topics", false}}},
    {"Hel&p", 13203, 13261, "About", {{100010, "&About", false}}},
};
// The drop-down list of the split button, found as control 100076 in group 13254.
const Expected tradePanelList{
    {100011, "&Account List", true}, {100042, "&Journal", false}, {100062, "&Pending Order", true},
    {100043, "&Trade", true},        {100061, "&Net Trade", false},
};

} // namespace

// Builds on the ShellTest fixture, which supplies shell, window and commands().
class CommandPlaces : public ShellTest
{
protected:
    // What both modes share: the toolbars (hidden or not) and the context menus.
    void expectSharedPlaces()
    {
        EXPECT_EQ(shell.toolBar()->LoginToolbar->windowTitle(), "Login Toolbar");
        EXPECT_EQ(controlsOf(shell.toolBar()->LoginToolbar), loginToolbar);
        EXPECT_EQ(shell.toolBar()->StandardToolbar->windowTitle(), "Standard Toolbar");
        EXPECT_EQ(controlsOf(shell.toolBar()->StandardToolbar), standardToolbar);
        // SCOPED_TRACE tags each failure with the menu title. An ASSERT_NE failure returns only
        // from this helper, so the remaining popups go unchecked but the caller's later checks
        // still run.
        for (const auto &menu : contextMenus) {
            SCOPED_TRACE(menu.title);
            const QMenu *popup = shell.popup()->menu(menu.id);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->title(), menu.title);
            EXPECT_EQ(controlsOf(popup), menu.items);
        }
    }
};

TEST_F(CommandPlaces, RibbonInterface)
{
    // The fixture's shell starts in ribbon mode, so this test runs without switching.
    ASSERT_FALSE(shell.isSimpleInterface());
    const RibbonWidget *ribbon = shell.dockable()->RibbonBar;
    ASSERT_NE(ribbon, nullptr);
    // In ribbon mode the ribbon widget is installed as the window's menu widget.
    EXPECT_EQ(window.menuWidget(), ribbon);
    EXPECT_EQ(ribbon->applicationButton()->text(), "&File");
    EXPECT_EQ(controlsOf(ribbon->applicationMenu()), applicationMenu);

    // row advances in step with the nested loops. ASSERT_LT stops before indexing past the table
    // when the ribbon has extra groups, and the check after the loops catches a ribbon with too
    // few.
    size_t row = 0;
    ASSERT_EQ(ribbon->tabCount(), 3);
    for (int tab = 0; tab < ribbon->tabCount(); ++tab) {
        for (const RibbonGroup *group : ribbon->page(tab)->groups()) {
            ASSERT_LT(row, std::size(ribbonGroups));
            const auto &expected = ribbonGroups[row++];
            SCOPED_TRACE(expected.caption);
            EXPECT_EQ(ribbon->tabText(tab), expected.tab);
            EXPECT_EQ(ribbon->tabId(tab), expected.tabId);
            EXPECT_EQ(group->id(), expected.group);
            EXPECT_EQ(group->caption(), expected.caption);
            EXPECT_EQ(controlsOf(group), expected.items);
        }
    }
    EXPECT_EQ(row, std::size(ribbonGroups));

    // findControl looks a control up by bar identifier and command identifier. Here it finds the
    // split button in the Show / Hide Windows group.
    const QAction *split = commands().findControl(13254, 100076);
    ASSERT_NE(split, nullptr);
    ASSERT_NE(split->menu(), nullptr);
    EXPECT_EQ(controlsOf(split->menu()), tradePanelList);

    // In ribbon mode both toolbars still hold their controls but stay hidden.
    expectSharedPlaces();
    EXPECT_TRUE(shell.toolBar()->LoginToolbar->isHidden());
    EXPECT_TRUE(shell.toolBar()->StandardToolbar->isHidden());
}

TEST_F(CommandPlaces, SimpleInterface)
{
    // Switching removes the ribbon, so the dockable's RibbonBar pointer becomes null and a menu
    // bar takes its place.
    shell.SwitchToSimpleInterface();
    ASSERT_TRUE(shell.isSimpleInterface());
    EXPECT_EQ(shell.dockable()->RibbonBar, nullptr);
    const QMenuBar *menuBar = window.menuBar();
    EXPECT_EQ(menuBar->objectName(), "Menu Bar");
    QStringList titles;
    // Only the top-level popup titles are collected; their items are checked per menu below.
    for (const QAction *popup : menuBar->actions())
        titles.append(popup->text());
    EXPECT_EQ(titles, (QStringList{"&File", "&View", "&Help"}));
    EXPECT_EQ(controlsOf(shell.menu()->FileMenu), fileMenu);
    EXPECT_EQ(controlsOf(shell.menu()->ViewMenu), viewMenu);
    EXPECT_EQ(controlsOf(shell.menu()->HelpMenu), helpMenu);
    // In ribbon mode this same lookup found the split button, so it now returns nullptr.
    EXPECT_EQ(commands().findControl(13254, 100076), nullptr); // the ribbon is gone
    expectSharedPlaces();
}

TEST_F(CommandPlaces, ActionsAndRibbonControlTexts)
{
    // These are the shared actions behind the controls. The standard toolbar's control for 100011
    // reads "Accounts list" while this action reads "Accounts List", so each control keeps a
    // caption apart from its action's text.
    const struct
    {
        int id;
        const char *text;
    } actions[] = {
        {100013, "New Position"}, {100061, "Net Trade"}, {100054, "Close Position"},
        {100011, "Accounts List"}, {100036, "New Entry Order"}, {100042, "Journal"},
        {100043, "Trade"}, {100062, "Pending Order"}, {100063, "Market Watch"},
    };
    for (const auto &expected : actions) {
        SCOPED_TRACE(expected.id);
        const QAction *action = shell.GetAction(expected.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), expected.text);
        EXPECT_EQ(action->toolTip(), expected.text);
        EXPECT_EQ(action->statusTip(), expected.text);
        EXPECT_EQ(CommandRegistry::category(action), "com");
    }
    // An unknown identifier gives nullptr.
    EXPECT_EQ(shell.GetAction(99999), nullptr);

    // The test has not switched modes, so the ribbon and its application menu exist.
    const QWidget *appMenu = shell.dockable()->RibbonBar->applicationMenu();
    QStringList descriptions;
    for (const QAction *control : appMenu->actions()) {
        if (!control->isSeparator()) {
            descriptions.append(control->statusTip());
            EXPECT_EQ(CommandRegistry::category(control), "Controls");
        }
    }
    EXPECT_EQ(descriptions, (QStringList{"Login to System", "Logout from System", "Close the System"}));
    // The style is queried with the menu widget, so the 32-pixel size applies to that menu's
    // items.
    EXPECT_EQ(appMenu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, appMenu), 32);

    // descriptions is reused, cleared first so it holds only the split list's status tips.
    const QAction *split = commands().findControl(13254, 100076);
    descriptions.clear();
    for (const QAction *control : split->menu()->actions()) {
        if (!control->isSeparator()) {
            descriptions.append(control->statusTip());
            EXPECT_EQ(CommandRegistry::category(control), "View Menu");
        }
    }
    EXPECT_EQ(descriptions, (QStringList{"Account List", "Journal", "Pending Order", "Trade", "Net Trade"}));

    // Large buttons: the 32 x 32 picture above the caption; the split button opens its list on
    // the arrow.
    const auto *group = qobject_cast<const RibbonGroup *>(commands().findBar(13254));
    ASSERT_NE(group, nullptr);
    // Separators have no button, so they are skipped before asking the group for one.
    for (const QAction *control : group->actions()) {
        if (control->isSeparator())
            continue;
        const QToolButton *button = group->button(control);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(button->iconSize(), QSize(32, 32));
        EXPECT_FALSE(button->icon().isNull());
        // Only the split button uses MenuButtonPopup: its arrow opens the list while its body runs
        // the command. Every other button uses DelayedPopup.
        EXPECT_EQ(button->popupMode(), control == split ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    }
}
