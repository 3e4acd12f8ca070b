#pragma once
// The main window's command interface (MDockableGeneral): BuildShell puts the docking panes,
// menus, context menus, status bar, toolbars, actions, key bindings, pictures and the ribbon on
// a QMainWindow; the rest of the terminal reaches them through this object.

#include <QObject>
#include <QStringList>

#include <memory>

class QAction;
class QMainWindow;

namespace marvane {

class CDockable;
class CMenu;
class CommandRegistry;
class CPopup;
class CStatusBar;
class CToolBar;
class DockingPane;

// What the shell asks of the main window.
class ShellHost
{
public:
    virtual ~ShellHost() = default;
    // Theme resource library and its style file, handed over as the last step of BuildShell.
    virtual void SetResourceImages(const QString &resourceFile, const QString &styleName) = 0;
    // Brings the view commands' checks in line with the panes.
    virtual void MnuDefultShown() = 0;
};

class MDockableGeneral : public QObject
{
    Q_OBJECT
public:
    // host may be null (tools and tests build the shell on a bare window).
    MDockableGeneral(QMainWindow &window, ShellHost *host);
    ~MDockableGeneral() override;

    void BuildShell();
    void SwitchToSimpleInterface();
    void CreateRibbonBar();
    bool isSimpleInterface() const;

    DockingPane *GetPane(int paneId) const;
    QAction *GetAction(int commandId) const;
    void UpdateShowAllCheck();

    // The work of every pane's Displayed property once the value is stored: show or close the
    // pane, set the check of its view command (action and View-menu control), and for the five
    // panes behind "&Trade Panel" bring that check up to date unless told not to.
    void ApplyDisplayed(int paneId, bool value, bool updateShowAll = true);
    // Sets the check of a view command (action and View-menu control).
    void setViewCommandChecked(int commandId, bool value);

    // The two lines of a layout file, and their restoring: a line that is missing, not Base64
    // or not a valid state leaves its part of the layout as it is.
    QStringList layoutLines() const;
    // True when line 1 held a docking layout that the panes now follow. A layout saved in
    // another room is scaled to this window's (see CDockable::keepProportions).
    bool restoreLayoutLines(const QStringList &lines);

    QMainWindow &window() const { return m_window; }
    ShellHost *host() const { return m_host; }
    CommandRegistry &commands() const { return *m_commands; }
    CDockable *dockable() const { return m_dockable.get(); }
    CMenu *menu() const { return m_menu.get(); }
    CPopup *popup() const { return m_popup.get(); }
    CStatusBar *statusBar() const { return m_statusBar.get(); }
    CToolBar *toolBar() const { return m_toolBar.get(); }

signals:
    void execute(int id);

private:
    void CreateActions();
    void AddKeyBindings();
    void newMenu();
    void restoreInterfaceLine(const QStringList &lines);

    QMainWindow &m_window;
    ShellHost *m_host;
    std::unique_ptr<CommandRegistry> m_commands;
    std::unique_ptr<CDockable> m_dockable;
    std::unique_ptr<CMenu> m_menu;
    std::unique_ptr<CPopup> m_popup;
    std::unique_ptr<CStatusBar> m_statusBar;
    std::unique_ptr<CToolBar> m_toolBar;
};

// A pane's Displayed property: reading gives the value last written, not the pane's state.
class PaneDisplayed
{
public:
    explicit PaneDisplayed(int paneId) : m_paneId(paneId) {}
    bool get() const { return m_value; }
    void set(MDockableGeneral &shell, bool value)
    {
        m_value = value;
        shell.ApplyDisplayed(m_paneId, value);
    }

private:
    int m_paneId;
    bool m_value = false;
};

} // namespace marvane
