#pragma once
// The terminal's main window (frmMdiNew): the command interface and the docking panes of the
// shell on one QMainWindow, the saved layout (manage/Interface.kst), the windows placed in the
// panes when they first show, and the check marks of the view commands that follow the panes.
// Its unload saves the layout and ends the program at once.

#include "terminal/app/shell.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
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
    // --- command dispatch: the handler of every command of the bars, menus and keys
    void CommandBars_Execute(int id);
    void mnushow_ManagePos_Click();
    void mnuShowAll_Click();
    void EditLimitInterface();
    void mnushow_order1_Click();
    void mnushow_limit2_Click();
    void ShowPending_Click();
    void mnushowNetTrade_click();
    void ShowMW_Click();
    void ShowMP_Click() {}
    void mnueditor_click();
    void mnucancelor_click();
    void mnushow_Trade();
    void mnushow_Journal();
    void mnuShowmainaccounts_Click();
    void mnuhideaccount_Click();
    void mnuhideorder_Click();
    void mnuhidelimitorder_Click();
    void mnuLogin_Click();
    void mnuclose_order();
    void mnuLogin_all();
    void mnuLogout_all();
    void mnuremove_all();
    void mnuclear_Journal();
    void mnuRefresh_Accounts() {}
    void mnushow_close();
    void mnuHelp_Click();

    // The procedures of other parts of the terminal that commands run. Each is empty until the
    // part that provides it is wired in; tests put spies in their place.
    struct CommandServices
    {
        std::function<void()> resetTradingViews;
        std::function<void()> clearOrderEntryForms;
        std::function<void(qint32 ticket, double amount, qint32 account)> closeManagedPosition;
        // The entry-order pane's stop-loss/take-profit set-up for the selected open position.
        std::function<void()> stopLossTakeProfitSetUp;
    };
    CommandServices commandServices;

    // The help web page: the "Help/Address" setting, empty when none is set.
    static QString helpAddress();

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
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The panes that follow the window take its room between the bars anew.
    void fitPanes();
    void resetEntryOrderType();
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
