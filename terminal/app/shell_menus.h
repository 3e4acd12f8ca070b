#pragma once
// The File, View and Help popups of the menu bar (CMenu) and the four context menus (CPopup).

#include <QList>
#include <QPointer>

class QMenu;
class QMenuBar;
class QWidget;

namespace marvane {

class CommandRegistry;

class CMenu
{
public:
    explicit CMenu(CommandRegistry &registry);

    // Adds "&File", "&View" and "&Help" at the end of the menu bar.
    void CreateMenu(QMenuBar &menuBar);
    // Fills the popups that exist.
    void AddMenuItem();

    QPointer<QMenu> FileMenu;
    QPointer<QMenu> ViewMenu;
    QPointer<QMenu> HelpMenu;

private:
    CommandRegistry &m_registry;
};

class CPopup
{
public:
    CPopup(CommandRegistry &registry, QWidget &window);

    void CreateMenu();
    void AddMenuItem();
    // A context menu by identifier, or nullptr.
    QMenu *menu(int id) const;

private:
    CommandRegistry &m_registry;
    QWidget &m_window;
    QList<QPointer<QMenu>> m_menus;
};

} // namespace marvane
