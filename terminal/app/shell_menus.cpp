/*
 * Builds the menu-bar popups and the window's context menus from the catalogue tables and
 * registers each menu and item with the CommandRegistry. Both classes work in two steps:
 * CreateMenu makes and registers empty menus, then AddMenuItem adds the catalogue's items through
 * the registry, so AddMenuItem fills nothing unless CreateMenu ran first. CMenu keeps its popups
 * in three named pointers; CPopup keeps a list and finds a menu by the identifier stored in its
 * menu action's data.
 */
#include "terminal/app/shell_menus.h"

#include "terminal/app/command_registry.h"
#include "terminal/app/shell_catalogue.h"
#include "terminal/shell/shell_ids.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace marvane {

namespace {

// A null menu, one not yet created or already destroyed, is skipped without error.
void fill(CommandRegistry &registry, QMenu *menu, const catalogue::Bar &table)
{
    if (!menu)
        return;
    for (const catalogue::Item &item : table.items)
        registry.addControl(menu, item);
}

// The identifier must be in menuPopups: falling out of the loop is declared unreachable.
const catalogue::Bar &popupTable(int id)
{
    for (const catalogue::Bar &bar : catalogue::menuPopups()) {
        if (bar.id == id)
            return bar;
    }
    Q_UNREACHABLE();
}

} // namespace

CMenu::CMenu(CommandRegistry &registry) : m_registry(registry) {}

void CMenu::CreateMenu(QMenuBar &menuBar)
{
    // The n-th popup of the catalogue goes to the n-th field, so the table's order decides which
    // pointer holds which menu.
    QPointer<QMenu> *fields[] = {&FileMenu, &ViewMenu, &HelpMenu};
    int index = 0;
    for (const catalogue::Bar &popup : catalogue::menuPopups()) {
        QMenu *menu = menuBar.addMenu(QString::fromLatin1(popup.title));
        // The identifier in the action's data is what CPopup::menu matches on for its own menus.
        menu->menuAction()->setData(popup.id);
        m_registry.addBar(menu, popup.id, CommandRegistry::BarKind::CommandBar);
        *fields[index++] = menu;
    }
}

void CMenu::AddMenuItem()
{
    // Each field is paired with its table by identifier, not by position, so the fill order here
    // does not depend on the catalogue's order.
    fill(m_registry, ViewMenu, popupTable(shellid::ViewMenu));
    fill(m_registry, HelpMenu, popupTable(shellid::HelpMenu));
    fill(m_registry, FileMenu, popupTable(shellid::FileMenu));
}

CPopup::CPopup(CommandRegistry &registry, QWidget &window) : m_registry(registry), m_window(window) {}

void CPopup::CreateMenu()
{
    for (const catalogue::Bar &popup : catalogue::contextMenus()) {
        // Parented to the window, which owns and deletes the menu; the QPointer kept in m_menus
        // then reads null.
        auto *menu = new QMenu(QString::fromLatin1(popup.title), &m_window);
        menu->setObjectName(QString::fromLatin1(popup.title));
        menu->menuAction()->setData(popup.id);
        m_registry.addBar(menu, popup.id, CommandRegistry::BarKind::ContextMenu);
        m_menus.append(menu);
    }
}

void CPopup::AddMenuItem()
{
    for (const catalogue::Bar &popup : catalogue::contextMenus())
        fill(m_registry, menu(popup.id), popup);
}

QMenu *CPopup::menu(int id) const
{
    // The first live menu with a matching identifier wins; menus already deleted are passed over.
    for (const QPointer<QMenu> &menu : m_menus) {
        if (menu && menu->menuAction()->data().toInt() == id)
            return menu;
    }
    return nullptr;
}

} // namespace marvane
