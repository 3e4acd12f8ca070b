#include "terminal/app/frm_mdi_new.h"

#include "platform/fault.h"
#include "platform/file_names.h"
#include "terminal/app/command_registry.h"
#include "terminal/app/dockable.h"
#include "terminal/app/pane_windows.h"
#include "terminal/app/shell_catalogue.h"
#include "terminal/app/shell_status_bar.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/account_closing.h"
#include "terminal/sessions/client_api.h"
#include "terminal/sessions/start_up.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/theme.h"
#include "trading/infrastructure/file_process.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStringList>

namespace marvane {

QString brokerNameFrom(const QString &fileName)
{
    // Item 1 raises a Fault for a missing file or one without an item; the load traps nothing,
    // so the file is looked at first.
    kestro::CFileProcess file;
    if (!file.IfFileExists(fileName) || file.NumberOfLinesInFile(fileName) < 1)
        return {};
    return file.GetEntry(fileName, 1);
}

frmMdiNew::frmMdiNew(Terminal &terminal) : m_terminal(terminal), m_shell(*this, this)
{
    setObjectName(QStringLiteral("frmMdiNew"));
    connect(&m_shell, &MDockableGeneral::execute, this, &frmMdiNew::CommandBars_Execute);
    commandServices.resetTradingViews = [this] { ResetTradingViews(m_terminal); };
    commandServices.clearOrderEntryForms = [this] { ClearOrderEntryForms(m_terminal); };
    commandServices.closeManagedPosition = [this](qint32 ticket, double amount, qint32 account) {
        CloseManagedPosition(m_terminal, ticket, amount, account);
    };
    commandServices.stopLossTakeProfitSetUp = [this] {
        m_terminal.frmlimitorder().EditLimitInterface(m_terminal.frmTrade().view().selectedPosition());
    };
}

frmMdiNew::~frmMdiNew()
{
    // The docked windows belong to the context, not to their panes.
    for (const QPointer<QWidget> &content : m_attached) {
        if (content) {
            content->hide();
            content->setParent(nullptr);
        }
    }
}

ClientApi *frmMdiNew::CAPI()
{
    // Never logged in and read by nothing: made idle when first asked for.
    if (!m_capi)
        m_capi = m_terminal.makeClientApi();
    return m_capi.get();
}

QString frmMdiNew::layoutFileName() { return platform::localFilePath(QStringLiteral("\\Manage\\Interface.kst")); }

QString frmMdiNew::brokerFileName() { return platform::localFilePath(QStringLiteral("manage\\dat.cmo")); }

void frmMdiNew::MDIForm_Load()
{
    setWindowTitle(brokerNameFrom(brokerFileName()));
    m_shell.BuildShell();
    // Without a window manager nothing maximises the window: it takes the screen's room itself.
    if (const QScreen *screen = this->screen())
        setGeometry(screen->availableGeometry());
    // The panes report to this window from here on; the shell already attaches and selects
    // some of them while it is built, and the restored layout shows and hides others.
    CDockable &panes = *m_shell.dockable();
    connect(&panes, &CDockable::Attached, this, [this, &panes](int id) {
        DockingPaneManager_AttachPane(id);
        DockingPaneManager_Action(PaneAction::Attached, id);
        // The pane's own window tells what it needs.
        if (panes.followsWindow() && CDockable::measuredByFit(id))
            panes.FitToWindow();
    });
    connect(&panes, &CDockable::Activated, this,
            [this](int id) { DockingPaneManager_Action(PaneAction::Activated, id); });
    connect(&panes, &CDockable::Closed, this, [this](int id) { DockingPaneManager_Action(PaneAction::Closed, id); });

    m_shell.statusBar()->setPaneText(shellid::ConnectionStatus, QStringLiteral("Disconnected"));
    if (QStatusBar *status = m_shell.statusBar()->oStatusBar)
        status->installEventFilter(this);
    connect(m_shell.statusBar(), &CStatusBar::AddAccountRequested, this, &frmMdiNew::mnuLogin_Click);
    MnuDefultShown();
    RestoreLayout();
    // Maximised once its parts are laid out: setting the state makes the platform window, and
    // size limits that change after that would each be handed to it again. Not before the
    // layout is restored either: a hidden maximised window holds on to a restored layout that
    // does not fit it yet, undoing its scaling to this window.
    layout()->activate();
    setWindowState(windowState() | Qt::WindowMaximized);
    m_terminal.state().TerminalGMTOffset = 123;
    m_shell.UpdateShowAllCheck();
}

void frmMdiNew::RestoreLayout()
{
    kestro::CFileProcess file;
    const QString name = layoutFileName();
    // Each line is read into its own text: a file without line 2 gives the command interface
    // an empty state, which changes nothing.
    QString docking, commandBars;
    file.GetLine(name, 1, docking);
    file.GetLine(name, 2, commandBars);
    // A layout saved in another room is scaled to this window's as it takes its size.
    m_shell.restoreLayoutLines({docking, commandBars});
    // The view checks were set before the restore; a pane the layout leaves hidden is reported
    // as closed, so its check follows it.
    for (DockingPane *pane : m_shell.dockable()->panes()) {
        if (pane->isClosed())
            DockingPaneManager_Action(PaneAction::Closed, pane->id());
    }
}

void frmMdiNew::MDIForm_Unload(int &Cancel)
{
    Q_UNUSED(Cancel);
    const QStringList lines = m_shell.layoutLines();
    // Output mode replaces the file in one step, so a failed write leaves the old layout whole;
    // the operator is told before the program ends.
    kestro::CFileProcess file;
    QString problem;
    try {
        problem = file.PutEntry(lines.value(0) + QStringLiteral("\r\n") + lines.value(1), layoutFileName(),
                                kestro::OUTPUT_TYPE);
    } catch (const platform::Fault &fault) {
        problem = fault.message();
    }
    if (!problem.isEmpty())
        m_terminal.services().messenger->inform(QStringLiteral("The layout could not be saved to %1: %2")
                                                    .arg(QDir::toNativeSeparators(layoutFileName()), problem),
                                                QStringLiteral("Alert"));
    // No session is logged out and no clean-up runs.
    m_terminal.services().terminator->terminate();
}

void frmMdiNew::fitPanes()
{
    if (CDockable *panes = m_shell.dockable(); panes && panes->followsWindow())
        panes->FitToWindow();
}

void frmMdiNew::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    fitPanes();
}

bool frmMdiNew::eventFilter(QObject *watched, QEvent *event)
{
    // The status bar's height changes with what its panes show: the room between the bars
    // changes as when the window's size does. The panes take it once the window has laid them
    // out in it.
    if (event->type() == QEvent::Resize && watched == m_shell.statusBar()->oStatusBar) {
        const auto *resize = static_cast<const QResizeEvent *>(event);
        if (resize->size().height() != resize->oldSize().height())
            QMetaObject::invokeMethod(this, &frmMdiNew::fitPanes, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMdiNew::event(QEvent *event)
{
    // A press that reaches the window itself is on a separator between panes.
    if (event->type() == QEvent::MouseButtonPress && m_shell.dockable())
        m_shell.dockable()->setFollowsWindow(false);
    return QMainWindow::event(event);
}

void frmMdiNew::closeEvent(QCloseEvent *event)
{
    int cancel = 0;
    MDIForm_Unload(cancel);
    event->accept();
}

void frmMdiNew::DockingPaneManager_AttachPane(int paneId)
{
    DockingPane *pane = m_shell.GetPane(paneId);
    if (!pane)
        return;
    if (QWidget *content = paneWindow(m_terminal, paneId)) {
        if (pane->widget() != content) {
            pane->setWidget(content);
            m_attached.append(content);
        }
        content->show();
    }
}

void frmMdiNew::setViewCheck(int command, bool checked)
{
    if (QAction *action = m_shell.GetAction(command))
        action->setChecked(checked);
    if (QAction *control = m_shell.commands().findControl(shellid::ViewMenu, command))
        control->setChecked(checked);
}

void frmMdiNew::DockingPaneManager_Action(PaneAction action, int paneId)
{
    const catalogue::Pane *entry = catalogue::findPane(paneId);
    const int command = entry ? entry->viewCommand : 0;
    switch (action) {
    case PaneAction::Closed:
        if (command)
            setViewCheck(command, false);
        m_shell.UpdateShowAllCheck();
        break;
    case PaneAction::Attached:
    case PaneAction::Activated:
        // "&Trade Panel" is left as it is until the next UpdateShowAllCheck.
        if (command)
            setViewCheck(command, true);
        break;
    }
}

void frmMdiNew::MnuDefultShown()
{
    auto closed = [this](int paneId) {
        const DockingPane *pane = m_shell.GetPane(paneId);
        return !pane || pane->isClosed();
    };
    const bool entryOrder = !closed(shellid::EntryOrderPane) || m_terminal.frmlimitorder().Displayed();
    const struct
    {
        int command;
        bool checked;
    } checks[] = {
        {shellid::ShowMarketWatch, !closed(shellid::MarketWatchPane) && m_terminal.frmMW().Displayed()},
        {shellid::ShowEntryOrder, entryOrder},
        {shellid::ShowNewPosition, !closed(shellid::NewPositionPane)},
        {shellid::ShowAccounts, !closed(shellid::AccountsPane)},
        {shellid::ShowJournal, !closed(shellid::JournalPane)},
        {shellid::ShowTrade, !closed(shellid::TradePane) || m_terminal.OpenPos().Displayed()},
        {shellid::ShowPending, !closed(shellid::PendingPane)},
        {shellid::ShowNetTrade, !closed(shellid::NetTradePane)},
        {shellid::ShowClosePosition, !closed(shellid::ClosePositionPane)},
    };
    for (const auto &check : checks) {
        setViewCheck(check.command, check.checked);
        if (check.command == shellid::ShowEntryOrder && check.checked)
            resetEntryOrderType();
    }
}

void frmMdiNew::resetEntryOrderType()
{
    // As if chosen: the boxes, labels and Submit follow the type.
    frmlimitorder &entry = m_terminal.frmlimitorder();
    if (entry.cblimiordertype.currentIndex() == 0)
        return;
    entry.cblimiordertype.setCurrentIndex(0);
    entry.cblimiordertype_Click();
}

void frmMdiNew::SetResourceImages(const QString &resourceFile, const QString &styleName)
{
    // The theme library and its style file do not exist here: the terminal's own dark theme
    // stands in for them.
    Q_UNUSED(resourceFile);
    Q_UNUSED(styleName);
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        applyDarkTheme(*app);
    update();
}

void frmMdiNew::WebBrowse(const QString &address) { m_terminal.services().urls->open(address); }

} // namespace marvane
