/*
 * Holds the command interface as constexpr tables in an anonymous namespace and hands them out as
 * read-only spans or references, so the data lives for the whole run. A command id is shared
 * across tables: the same id in a menu, a toolbar, the ribbon, the action table and the icon table
 * refers to one command. findPane searches the pane table by id; every other accessor simply
 * returns its table, which the builders walk in table order.
 */
#include "terminal/app/shell_catalogue.h"

#include "terminal/shell/shell_ids.h"

#include <algorithm>
#include <array>

namespace marvane::catalogue {

namespace {

// G is written as an Item's third field, setting beginGroup so that a separator comes before that
// control.
constexpr bool G = true; // begins a group

constexpr Item fileItems[] = {
    {100029, "Add Account "},
    {100008, "Exit ", G},
};
// Same ids and the same group breaks as standardToolbarItems, item for item; only some captions
// differ.
constexpr Item viewItems[] = {
    {100013, "New Position"},
    {100036, "New Entry Order"},
    {100054, "Close Position"},
    {100011, "Accountsss list", G},
    {100063, "Market Watch", G},
    {100042, "Journal", G},
    {100043, "Trade"},
    {100062, "Pending Orders"},
    {100061, "Net Trade"},
    {100078, "Pro Interface", G},
};
constexpr Item helpItems[] = {
    {100009, "Help "},
    {100010, "About", G},
};
constexpr Bar popupTable[] = {
    {shellid::FileMenu, "&File", fileItems},
    {shellid::ViewMenu, "&View", viewItems},
    {shellid::HelpMenu, "&Help", helpItems},
};

// Group breaks pair each command with its All form, for example Login with Login All and Logout
// with Logout All.
constexpr Item accountsPopupItems[] = {
    {100057, "Add Account"},
    {100018, "Login", G},
    {100032, "Login All"},
    {100019, "Logout", G},
    {100033, "Logout All"},
    {100020, "Remove", G},
    {100034, "Remove All"},
};
constexpr Item tradePopupItems[] = {
    {100031, "Close Position"},
    {100035, "New Position"},
    {100064, "New Entry Order"},
};
constexpr Item journalPopupItems[] = {
    {100046, "Clear"},
};
constexpr Item pendingPopupItems[] = {
    {100060, "Edit Order"},
    {100059, "Cancel Order", G},
};
constexpr Bar contextTable[] = {
    {shellid::AccountsPopup, "Accounts Popup", accountsPopupItems},
    {shellid::TradePopup, "trade Popup", tradePopupItems},
    {shellid::JournalPopup, "Journal popup", journalPopupItems},
    {shellid::PendingPopup, "Pending", pendingPopupItems},
};

// Shortcut text is part of the caption; the keys that act are in keyTable, and they match it:
// Ctrl+Shift+L is bound to 100032, Alt+L to 100033 and Ctrl+L to 100029.
constexpr Item loginToolbarItems[] = {
    {100018, "&Login "},
    {100032, "L&ogin All Accounts   Ctrl+Shift+L"},
    {100019, "Logo&ut ", G},
    {100033, "Logou&t All Accounts Alt+L"},
    {100020, "&Remove Account", G},
    {100034, "Remo&ve All Accounts"},
    {100029, "Add Account  Ctrl+L"},
};
constexpr Item standardToolbarItems[] = {
    {100013, "New Position"},
    {100036, "New Entry Order"},
    {100054, "Close Position"},
    {100011, "Accounts list", G},
    {100063, "Market Watch", G},
    {100042, "Journal", G},
    {100043, "Trade"},
    {100062, "Pending Orders"},
    {100061, "Net Trade"},
    {100078, "Pro Interface", G},
};
// Both toolbars carry the same bar identifier, so their names are what tells them apart.
constexpr Bar loginToolbarTable{shellid::ToolbarBar, "Login Toolbar", loginToolbarItems};
constexpr Bar standardToolbarTable{shellid::ToolbarBar, "Standard Toolbar", standardToolbarItems};

// The fourth field becomes the control's status tip; items that leave it out keep the empty
// default and get none.
constexpr Item applicationItems[] = {
    {100018, "&Login", false, "Login to System"},
    {100019, "Logo&ut", false, "Logout from System"},
    {100066, "E&xit System", G, "Close the System"},
};

// Pairs each command with its ALL form as the login toolbar does, but ends with 100057 where the
// toolbar ends with 100029.
constexpr Item administrationItems[] = {
    {100018, "&Login", G},
    {100032, "Login &ALL Accounts"},
    {100019, "Log&out", G},
    {100033, "Logo&ut ALL Accounts"},
    {100020, "&Remove Account", G},
    {100034, "Remo&ve ALL Accounts"},
    {100057, "&Add Accounts", G},
};
constexpr Item exitItems[] = {
    {100066, "E&xit System"},
};
// The last item is the "&Trade Panel" split button.
constexpr Item showHideItems[] = {
    {100013, "New Position", G},
    {100036, "New Entry Order"},
    {100054, "Close Position"},
    {100063, "Market Watch"},
    {100076, "&Trade Panel", G},
};
// The same five ids as tradePanelTable and as the viewCommand of each pane marked inTradePanel,
// here in menu order with their own group breaks.
constexpr Item tradePanelItems[] = {
    {100011, "&Account List", G, "Account List"},
    {100042, "&Journal", false, "Journal"},
    {100062, "&Pending Order", G, "Pending Order"},
    {100043, "&Trade", G, "Trade"},
    {100061, "&Net Trade", false, "Net Trade"},
};
constexpr Item systemInterfaceItems[] = {
    {100027, "&Reset Interface"},
    {100077, "&Simple Interface"},
};
constexpr Item documentationItems[] = {
    {100009, "&General Help Topics"},
};
constexpr Item aboutItems[] = {
    {100010, "&About"},
};
// Each group names its shellid identifier and its button list; the header states the builders walk
// these tables in order.
constexpr RibbonGroup homeGroups[] = {
    {shellid::AdministrationGroup, "Administration", administrationItems},
    {shellid::ExitGroup, "Exit", exitItems},
};
constexpr RibbonGroup viewGroups[] = {
    {shellid::ShowHideGroup, "Show / Hide Windows", showHideItems},
    {shellid::SystemInterfaceGroup, "System Interface", systemInterfaceItems},
};
constexpr RibbonGroup helpGroups[] = {
    {shellid::DocumentationsGroup, "Documentations", documentationItems},
    {shellid::AboutGroup, "About", aboutItems},
};
// The third field is the index passed for insertion; RibbonWidget::insertTab clamps an index past
// the last tab, so Help's 6 puts it after the tabs already there. Only Help carries its own id.
constexpr RibbonTab tabTable[] = {
    {0, "&Home", 0, homeGroups},
    {0, "&View", 1, viewGroups},
    {shellid::HelpTab, "Hel&p", 6, helpGroups},
};

// The nine ids are exactly the viewCommand values of paneTable, so each pane's check has an action
// behind it.
constexpr ActionText actionTable[] = {
    {100013, "New Position"},
    {100061, "Net Trade"},
    {100054, "Close Position"},
    {100011, "Accounts List"},
    {100036, "New Entry Order"},
    {100042, "Journal"},
    {100043, "Trade"},
    {100062, "Pending Order"},
    {100063, "Market Watch"},
};

// A bare key needs QKeyCombination; a modifier combined with a key already yields one.
constexpr KeyBinding keyTable[] = {
    {Qt::CTRL | Qt::Key_L, 100029},
    {Qt::CTRL | Qt::Key_R, 100027},
    {Qt::ALT | Qt::Key_L, 100033},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_L, 100032},
    {QKeyCombination(Qt::Key_F5), 100047},
    {QKeyCombination(Qt::Key_F1), 100009},
    {Qt::ALT | Qt::Key_F4, 100008},
};

constexpr IconFiles iconTable[] = {
    {100036, "PicLS.ico", "PicLS.png"},
    {100013, "PicNO.ico", "PicLogon.png"},
    {100011, "PicAccount.ico", ""},
    {100076, "PicShowAll.ico", "PicShowAll.png"},
    {100078, "InterfaceImg.ico", ""},
    {100006, "mnusaveas.ico", ""},
    {100027, "PicResetInterface.ico", "PicResetInterface.png"},
    {100029, "PicLogon.ico", "PicLogon.png"},
    {100026, "mnuLogin.ico", ""},
    {100018, "mnu_Login.ico", ""},
    {100020, "mnuremove.ico", ""},
    {100034, "mnuremoveall.ico", ""},
    {100033, "mnulogoutall.ico", ""},
    {100019, "mnulogout.ico", ""},
    {100042, "PicJournal.ico", ""},
    {100043, "PicTerminal.ico", ""},
    {100062, "pending1.ico", ""},
    {100061, "PicNetTrade.ico", ""},
    {100054, "Close ordedr.ico", ""},
    {100057, "PicLogon.ico", "PicLogon.png"},
    {100063, "PicSymbol.ico", "PicSymbol.png"},
    {100009, "PicHelp.ico", "PicHelp.png"},
    {100010, "PicAbout.ico", "PicAbout.png"},
    {100066, "mnu_Exit.ico", "mnu_Exit.png"},
    {100032, "mnu_Login.ico", "mnu_Login.png"},
    {100077, "", "InterfaceImg.png"},
    {shellid::ApplicationImage, "", "logo.png"},
};

// The default pane size; only the Trade pane asks for more, 400 by 200.
constexpr QSize small{200, 120};
// Every neighbour and joins value names a pane earlier in the table, so it already exists when the
// later pane is created. Close Position joins New Entry Order, which joined New Position, making
// one group of three; Trade, Net Trade, Journal and Pending Order chain the same way.
constexpr Pane paneTable[] = {
    {shellid::MarketWatchPane, "Market Watch", small, DockSide::Right, 0, 0, 100063, false},
    {shellid::NewPositionPane, "New Position", small, DockSide::Left, 0, 0, 100013, false},
    {shellid::EntryOrderPane, "New Entry Order", small, DockSide::Left, 0, shellid::NewPositionPane, 100036, false},
    {shellid::ClosePositionPane, "Close Postion", small, DockSide::Left, 0, shellid::EntryOrderPane, 100054, false},
    {shellid::AccountsPane, "Accounts List", small, DockSide::Bottom, 0, 0, 100011, true},
    {shellid::TradePane, "Trade", QSize(400, 200), DockSide::Bottom, 0, 0, 100043, true},
    {shellid::NetTradePane, "Net Trade", small, DockSide::Right, shellid::NewPositionPane, shellid::TradePane, 100061, true},
    {shellid::JournalPane, "Journal", small, DockSide::Right, shellid::NewPositionPane, shellid::NetTradePane, 100042, true},
    {shellid::PendingPane, "Pending Order", small, DockSide::Bottom, 0, shellid::JournalPane, 100062, true},
};
constexpr int frontTable[] = {shellid::MarketWatchPane, shellid::AccountsPane, shellid::NewPositionPane};
// UpdateShowAllCheck requires all five of these to be checked before it sets the Trade Panel
// check.
constexpr int tradePanelTable[] = {100062, 100043, 100061, 100042, 100011};

// Only the first pane has width 0 and stretches over the free width; the last two are drawn
// without a border.
constexpr StatusPane statusTable[] = {
    {100021, 0, true},
    {100022, 30, true},
    {100023, 60, true},
    {100024, 130, true},
    {100025, 90, false},
    {100026, 90, false},
};

} // namespace

std::span<const Bar> menuPopups() { return popupTable; }
std::span<const Bar> contextMenus() { return contextTable; }
const Bar &loginToolbar() { return loginToolbarTable; }
const Bar &standardToolbar() { return standardToolbarTable; }
std::span<const Item> applicationMenu() { return applicationItems; }
std::span<const RibbonTab> ribbonTabs() { return tabTable; }
// Returns the last element of showHideItems, so the split button has to stay last in that table.
const Item &tradePanelButton() { return showHideItems[std::size(showHideItems) - 1]; }
std::span<const Item> tradePanelList() { return tradePanelItems; }
std::span<const ActionText> actions() { return actionTable; }
std::span<const KeyBinding> keyBindings() { return keyTable; }
std::span<const IconFiles> iconFiles() { return iconTable; }
std::span<const Pane> panes() { return paneTable; }
std::span<const int> frontPanes() { return frontTable; }
std::span<const int> tradePanelCommands() { return tradePanelTable; }
std::span<const StatusPane> statusPanes() { return statusTable; }

const Pane *findPane(int id)
{
    // Linear search in table order; gives the first pane with that id, or nullptr when no pane has
    // it.
    const auto found = std::find_if(std::begin(paneTable), std::end(paneTable),
                                    [id](const Pane &pane) { return pane.id == id; });
    return found == std::end(paneTable) ? nullptr : found;
}

} // namespace marvane::catalogue
