// CDockable's ribbon: built anew by every CreateRibbonBar from the catalogue's tables.

#include "terminal/app/command_registry.h"
#include "terminal/app/dockable.h"
#include "terminal/app/ribbon_widget.h"
#include "terminal/app/shell.h"
#include "terminal/app/shell_catalogue.h"
#include "terminal/app/shell_toolbars.h"
#include "terminal/shell/shell_ids.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>

#include <memory>

namespace marvane {

QAction *CDockable::AddToolButton(QWidget &controls, int id, const QString &caption, int iconId, bool beginGroup,
                                  const QString &description, const QString &category)
{
    // The registry makes the command's control inside the given bar, and placeControl then lays it
    // out, starting a new group when beginGroup is set.
    QAction *control = m_shell.commands().makeControl(&controls, id, caption, description, category, iconId);
    CommandRegistry::placeControl(control, beginGroup);
    return control;
}

// Hides the toolbar, puts a new ribbon in the menu bar's place, fills the application menu, then
// fills each catalogue tab's groups in order. The trade panel item becomes a split button, and the
// first tab is shown. Each call builds a whole new ribbon rather than updating the last one.
void CDockable::CreateRibbonBar()
{
    QMainWindow &window = m_shell.window();
    CommandRegistry &registry = m_shell.commands();
    if (CToolBar *toolBar = m_shell.toolBar())
        toolBar->setVisible(false);

    auto *ribbon = new RibbonWidget(&window);
    // The ribbon takes the menu bar's place; the bar it replaces goes at once, with its controls.
    const std::unique_ptr<QWidget> replaced(window.menuWidget());
    window.setMenuWidget(ribbon);
    // RibbonBar is a QPointer, so it reads as null once this ribbon is destroyed.
    RibbonBar = ribbon;

    QToolButton *button = ribbon->applicationButton();
    button->setText(QString::fromLatin1(catalogue::applicationButtonCaption));
    button->setIcon(registry.icon(shellid::ApplicationImage));
    QMenu *applicationMenu = ribbon->applicationMenu();
    // The menu is registered as a bar before its items are added to it.
    registry.addBar(applicationMenu, shellid::ApplicationMenu, CommandRegistry::BarKind::CommandBar);
    const QString controlsCategory = QString::fromLatin1(catalogue::applicationMenuCategory);
    for (const catalogue::Item &item : catalogue::applicationMenu()) {
        AddToolButton(*applicationMenu, item.id, QString::fromLatin1(item.caption), -1, item.beginGroup,
                      QString::fromLatin1(item.description), controlsCategory);
    }

    const catalogue::Item &splitItem = catalogue::tradePanelButton();
    const QString listCategory = QString::fromLatin1(catalogue::tradePanelListCategory);
    for (const catalogue::RibbonTab &tab : catalogue::ribbonTabs()) {
        RibbonPage *page = ribbon->insertTab(tab.index, QString::fromLatin1(tab.caption), tab.id);
        for (const catalogue::RibbonGroup &entry : tab.groups) {
            RibbonGroup *group = page->addGroup(entry.id, QString::fromLatin1(entry.caption));
            registry.addBar(group, entry.id, CommandRegistry::BarKind::CommandBar);
            for (const catalogue::Item &item : entry.items) {
                // Every other item becomes a plain button with no category.
                if (item.id != splitItem.id) {
                    AddToolButton(*group, item.id, QString::fromLatin1(item.caption), -1, item.beginGroup,
                                  QString::fromLatin1(item.description), QString());
                    continue;
                }
                // The split button: a click runs it, its arrow opens the list.
                QAction *split = registry.makeControl(group, item.id, QString::fromLatin1(item.caption));
                // The list is parented to the ribbon, so it is destroyed with the ribbon rather
                // than with the group.
                auto *list = new QMenu(ribbon);
                for (const catalogue::Item &listItem : catalogue::tradePanelList()) {
                    AddToolButton(*list, listItem.id, QString::fromLatin1(listItem.caption), -1, listItem.beginGroup,
                                  QString::fromLatin1(listItem.description), listCategory);
                }
                split->setMenu(list);
                // The split button is placed only after its list is attached.
                CommandRegistry::placeControl(split, item.beginGroup);
            }
        }
    }
    // Only once every bar is built, the trade panel command's action becomes checkable; nothing is
    // done if the registry has no action for it.
    if (QAction *tradePanel = registry.action(splitItem.id))
        tradePanel->setCheckable(true);
    ribbon->setCurrentTab(0);
}

} // namespace marvane
