#pragma once
// The terminal's main window (frmMdiNew): the command interface and the docking panes of the
// shell on one QMainWindow, the saved layout (manage/Interface.kst), the windows placed in the
// panes when they first show, and the check marks of the view commands that follow the panes.
// Its unload saves the layout and ends the program at once.

#include "terminal/shell/shell.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <memory>

namespace marvane {

class ClientApi;
class Terminal;

class frmMdiNew : public QMainWindow, public ShellHost
{
    Q_OBJECT
public:
    explicit frmMdiNew(Terminal &terminal);
    ~frmMdiNew() override;

    // What the docking kit reports about a pane.
    enum class PaneAction { Closed, Attached, Activated };

    void MDIForm_Load();
    // Cancel is neither read nor set: the unload always ends the program.
    void MDIForm_Unload(int &Cancel);
    void DockingPaneManager_AttachPane(int paneId);
    void DockingPaneManager_Action(PaneAction action, int paneId);
    void CommandBars_Execute(int id);

    // The account-wide commands that the confirmation window runs; command dispatch fills them.
    void mnuLogout_all() {}
    void mnuremove_all() {}

    void SetResourceImages(const QString &resourceFile, const QString &styleName) override;
    void MnuDefultShown() override;
    // Opens a web address in the desktop's browser (http and https only).
    void WebBrowse(const QString &address);

    // The window's own API object, made through the context's factory on first use; none
    // when the context has no factory.
    ClientApi *CAPI();

    MDockableGeneral &shell() { return m_shell; }
    const MDockableGeneral &shell() const { return m_shell; }
    // The layout file, and the file whose first item is the window's title.
    static QString layoutFileName();
    static QString brokerFileName();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void RestoreLayout();
    void setViewCheck(int command, bool checked);

    Terminal &m_terminal;
    MDockableGeneral m_shell;
    std::unique_ptr<ClientApi> m_capi;
    QList<QPointer<QWidget>> m_attached; // the context's windows shown in the panes
};

// The broker's name: item 1 of the file (the first line up to its first comma, enclosing
// double quotes dropped); empty when the file is missing or holds no item.
QString brokerNameFrom(const QString &fileName);

} // namespace marvane
