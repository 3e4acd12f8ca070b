/*
 * Owns the command registry and the builders of the main window's command interface, and forwards
 * each registry execute to its own execute signal. BuildShell creates these builders in a fixed
 * order, with the docking manager first. Pane visibility goes through ApplyDisplayed, which
 * selects or closes the pane and keeps its view-command checks and the Trade Panel summary check
 * in step. A layout is two text lines: the docking state with its saved room, then the interface
 * mode with the ribbon tab. Restoring applies the docking line, then the interface line, then
 * rescales.
 */
#include "terminal/app/shell.h"

#include "platform/file_names.h"
#include "terminal/app/command_icons.h"
#include "terminal/app/command_registry.h"
#include "terminal/app/dockable.h"
#include "terminal/app/layout_text.h"
#include "terminal/app/ribbon_widget.h"
#include "terminal/app/shell_catalogue.h"
#include "terminal/app/shell_menus.h"
#include "terminal/app/shell_status_bar.h"
#include "terminal/app/shell_toolbars.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/shell_ids.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include <algorithm>

namespace marvane {

namespace {
// Version stamp of the docking layout in line 1.
constexpr int layoutVersion = 1;
} // namespace

MDockableGeneral::MDockableGeneral(QMainWindow &window, ShellHost *host)
    : m_window(window), m_host(host), m_commands(std::make_unique<CommandRegistry>())
{
    // Listeners connect to this object's execute, not to the registry; the registry lives exactly
    // as long as this object.
    connect(m_commands.get(), &CommandRegistry::execute, this, &MDockableGeneral::execute);
}

MDockableGeneral::~MDockableGeneral() = default;

void MDockableGeneral::BuildShell()
{
    // Until this runs, GetPane gives nullptr, isSimpleInterface gives false and layoutLines saves
    // an empty room.
    m_dockable = std::make_unique<CDockable>(*this);

    m_window.menuBar()->setObjectName(QStringLiteral("Menu Bar"));
    newMenu();

    m_popup = std::make_unique<CPopup>(*m_commands, m_window);
    m_popup->CreateMenu();
    m_popup->AddMenuItem();

    m_statusBar = std::make_unique<CStatusBar>(m_window);
    m_statusBar->CreateStatus();
    m_statusBar->AddCommand();

    m_toolBar = std::make_unique<CToolBar>(*m_commands, m_window);
    m_toolBar->CreateMenu();
    m_toolBar->AddItem();
    m_toolBar->DockAll();

    CreateActions();
    AddKeyBindings();
    const QString pictures = commandPictureFolder();
    LoadCommandIcons(*m_commands, pictures);
    LoadCommandImages(*m_commands, pictures);
    AddMissingPictures(*m_commands);
    // A status pane whose identifier has a picture shows it.
    for (const catalogue::StatusPane &entry : catalogue::statusPanes())
        m_statusBar->setPaneIcon(entry.id, m_commands->icon(entry.id));

    CreateRibbonBar();

    // Without a host the theme step is skipped.
    if (m_host) {
        m_host->SetResourceImages(platform::localFilePath(QStringLiteral("\\Manage\\Office2007.dll")),
                                  QStringLiteral("Office2007Black.ini"));
    }
}

void MDockableGeneral::newMenu()
{
    m_menu = std::make_unique<CMenu>(*m_commands);
    m_menu->CreateMenu(*m_window.menuBar());
    m_menu->AddMenuItem();
}

void MDockableGeneral::SwitchToSimpleInterface()
{
    // The ribbon (or an earlier menu bar) goes at once, with its controls.
    const std::unique_ptr<QWidget> replaced(m_window.menuWidget());
    auto *menuBar = new QMenuBar(&m_window);
    menuBar->setObjectName(QStringLiteral("Menu Bar"));
    m_window.setMenuBar(menuBar);
    newMenu();
    // The one pair of toolbars comes back; saved layouts need their names to stay unique.
    m_toolBar->setVisible(true);
    m_toolBar->DockAll();
}

void MDockableGeneral::CreateRibbonBar() { m_dockable->CreateRibbonBar(); }

// Simple means the docking manager exists and has no RibbonBar.
bool MDockableGeneral::isSimpleInterface() const { return m_dockable && !m_dockable->RibbonBar; }

void MDockableGeneral::CreateActions()
{
    const QString category = QString::fromLatin1(catalogue::actionCategory);
    for (const catalogue::ActionText &entry : catalogue::actions()) {
        // Every catalogue action shares one category and is made checkable, so the view commands
        // can carry a check that follows their pane.
        m_commands->defineAction(entry.id, QString::fromLatin1(entry.text), category);
        m_commands->action(entry.id)->setCheckable(true);
    }
}

void MDockableGeneral::AddKeyBindings()
{
    // Shortcuts are bound on the main window, one key combination to one command id.
    for (const catalogue::KeyBinding &binding : catalogue::keyBindings())
        m_commands->bindKey(&m_window, binding.keys, binding.command);
}

DockingPane *MDockableGeneral::GetPane(int paneId) const { return m_dockable ? m_dockable->pane(paneId) : nullptr; }

QAction *MDockableGeneral::GetAction(int commandId) const { return m_commands->action(commandId); }

// On only when every summarised command has an action and that action is checked; a missing action
// counts as unchecked. With four checked and one not, the Trade Panel check goes off.
void MDockableGeneral::UpdateShowAllCheck()
{
    QAction *tradePanel = GetAction(shellid::TradePanel);
    if (!tradePanel)
        return;
    const auto commands = catalogue::tradePanelCommands();
    tradePanel->setChecked(std::all_of(commands.begin(), commands.end(), [this](int id) {
        const QAction *action = GetAction(id);
        return action && action->isChecked();
    }));
}

void MDockableGeneral::setViewCommandChecked(int commandId, bool value)
{
    if (QAction *action = GetAction(commandId))
        action->setChecked(value);
    // The action and any View-menu control for the command both get the value; either may be
    // missing, and a missing one is skipped.
    if (QAction *control = m_commands->findControl(shellid::ViewMenu, commandId))
        control->setChecked(value);
}

void MDockableGeneral::ApplyDisplayed(int paneId, bool value, bool updateShowAll)
{
    // The pane is selected or closed first; for an id missing from the catalogue nothing else
    // happens and no check is touched.
    if (DockingPane *pane = GetPane(paneId)) {
        if (value)
            pane->Select();
        else
            pane->Close();
    }
    const catalogue::Pane *entry = catalogue::findPane(paneId);
    if (!entry)
        return;
    setViewCommandChecked(entry->viewCommand, value);
    // Passing false skips the summary so that a caller changing several trade-panel panes can
    // update it once afterwards.
    if (entry->inTradePanel && updateShowAll)
        UpdateShowAllCheck();
}

QStringList MDockableGeneral::layoutLines() const
{
    InterfaceState state;
    state.simple = isSimpleInterface();
    // The ribbon's current tab is saved, with -1 (no tab) stored as 0; the simple interface saves
    // no tab.
    if (!state.simple && m_dockable)
        state.ribbonTab = std::max(0, m_dockable->RibbonBar->currentTab());
    const SavedRoom saved = m_dockable ? m_dockable->savedRoom() : SavedRoom{};
    return {encodeDockingState(m_window.saveState(layoutVersion), saved), encodeInterfaceState(state)};
}

bool MDockableGeneral::restoreLayoutLines(const QStringList &lines)
{
    std::optional<DockingLayout> restored;
    if (!lines.isEmpty()) {
        restored = decodeDockingState(lines.at(0));
        if (restored && !m_window.restoreState(restored->state, layoutVersion))
            restored.reset();
        if (restored) {
            for (DockingPane *pane : m_dockable->panes())
                pane->syncClosedFlag();
            // The toolbars belong to the interface mode, not to the docking layout.
            if (m_toolBar)
                m_toolBar->setVisible(isSimpleInterface());
        }
    }
    restoreInterfaceLine(lines);
    // Scaled to this window once the bars of its command interface are back.
    if (restored)
        m_dockable->keepProportions(restored->saved);
    return restored.has_value();
}

void MDockableGeneral::restoreInterfaceLine(const QStringList &lines)
{
    if (lines.size() < 2)
        return;
    const std::optional<InterfaceState> state = decodeInterfaceState(lines.at(1));
    if (!state)
        return;
    // The interface is rebuilt only when the saved mode differs from the current one.
    if (state->simple && !isSimpleInterface())
        SwitchToSimpleInterface();
    else if (!state->simple && isSimpleInterface())
        CreateRibbonBar();
    if (!state->simple)
        m_dockable->RibbonBar->setCurrentTab(state->ribbonTab);
}

} // namespace marvane
