#pragma once
// The command interface as data: what each bar, popup, ribbon group and docking pane holds,
// in order. The builders walk these tables; nothing else spells a caption.

#include <QKeySequence>
#include <QSize>

#include <span>

namespace marvane::catalogue {

// One control of a bar. Captions are shown as written, blanks and all.
struct Item
{
    int id;
    const char *caption;
    bool beginGroup = false;     // a separator before the control
    const char *description = ""; // status tip of the control, when not empty
};

struct Bar
{
    int id;            // popup or context-menu identifier; the bar identifier for toolbars
    const char *title; // caption of the popup, title of the context menu, name of the toolbar
    std::span<const Item> items;
};

// Menu bar popups of the simple interface, left to right.
std::span<const Bar> menuPopups();
// The four context menus.
std::span<const Bar> contextMenus();
// "Login Toolbar" then "Standard Toolbar" (both carry the bar identifier 100028).
const Bar &loginToolbar();
const Bar &standardToolbar();

// Ribbon.
struct RibbonGroup
{
    int id;
    const char *caption;
    std::span<const Item> items;
};
struct RibbonTab
{
    int id; // 0 where the tab has none
    const char *caption;
    int index; // requested insertion index
    std::span<const RibbonGroup> groups;
};
inline constexpr const char *applicationButtonCaption = "&File";
inline constexpr const char *applicationMenuCategory = "Controls";
inline constexpr const char *tradePanelListCategory = "View Menu";
std::span<const Item> applicationMenu();
std::span<const RibbonTab> ribbonTabs();
// The split button of group 13254 and the list under its arrow.
const Item &tradePanelButton();
std::span<const Item> tradePanelList();

// Command actions made up front: caption, tooltip and description are the same text.
struct ActionText
{
    int id;
    const char *text;
};
inline constexpr const char *actionCategory = "com";
std::span<const ActionText> actions();

struct KeyBinding
{
    QKeyCombination keys;
    int command;
};
std::span<const KeyBinding> keyBindings();

// Picture files under "images and icons/Marvane/"; empty where the identifier has none.
struct IconFiles
{
    int id;
    const char *icon;  // .ico
    const char *image; // .png
};
std::span<const IconFiles> iconFiles();

// Docking panes in the order of creation.
enum class DockSide { Left, Right, Bottom };
struct Pane
{
    int id;
    const char *title;
    QSize size;
    DockSide side;
    int neighbour;   // pane it is docked beside (on `side` of it); 0 docks against the window
    int joins;       // pane whose tab group this one joins right after creation; 0 for none
    int viewCommand; // command whose check follows the pane
    bool inTradePanel; // one of the five panes that the "&Trade Panel" check summarises
};
std::span<const Pane> panes();
const Pane *findPane(int id);
// The panes selected after creation, in order, so that they are the front tabs.
std::span<const int> frontPanes();
// The five commands whose checks the "&Trade Panel" check summarises.
std::span<const int> tradePanelCommands();

// Status-bar panes left to right.
struct StatusPane
{
    int id;
    int width; // pixels; 0 stretches over the free width
    bool border;
};
std::span<const StatusPane> statusPanes();

} // namespace marvane::catalogue
