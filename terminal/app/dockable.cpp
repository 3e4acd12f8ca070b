#include "terminal/app/dockable.h"

#include "platform/file_names.h"
#include "platform/files.h"
#include "terminal/app/shell.h"
#include "terminal/app/shell_catalogue.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/shell_ids.h"

#include <QFileInfo>
#include <QMainWindow>

namespace marvane {

namespace {

Qt::DockWidgetArea areaOf(catalogue::DockSide side)
{
    switch (side) {
    case catalogue::DockSide::Left:
        return Qt::LeftDockWidgetArea;
    case catalogue::DockSide::Right:
        return Qt::RightDockWidgetArea;
    case catalogue::DockSide::Bottom:
        break;
    }
    return Qt::BottomDockWidgetArea;
}

Qt::Orientation orientationOf(catalogue::DockSide side)
{
    return side == catalogue::DockSide::Bottom ? Qt::Vertical : Qt::Horizontal;
}

} // namespace

CDockable::CDockable(MDockableGeneral &shell) : m_shell(shell) { createPanes(); }

CDockable::~CDockable() = default;

void CDockable::createPanes()
{
    QMainWindow &window = m_shell.window();
    window.setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks
                          | QMainWindow::AllowNestedDocks);
    window.setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
    // The panes dock around the client area, which takes no width: the panes take all the room.
    // It stays shown all the same: without a client area the main window's layout caps the row
    // of side panes at the height it has, and the separator under that row could not be dragged
    // down.
    if (!window.centralWidget()) {
        auto *clientArea = new QWidget(&window);
        clientArea->setObjectName(QStringLiteral("ClientArea"));
        window.setCentralWidget(clientArea);
    }
    window.centralWidget()->setMaximumWidth(0);

    QList<QDockWidget *> across, down;
    QList<int> widths, heights;
    for (const catalogue::Pane &entry : catalogue::panes()) {
        auto *dock = new DockingPane(entry.id, QString::fromLatin1(entry.title), entry.size, &window);
        connect(dock, &DockingPane::Closed, this, &CDockable::Closed);
        connect(dock, &DockingPane::Attached, this, &CDockable::Attached);
        connect(dock, &DockingPane::Activated, this, &CDockable::Activated);
        if (DockingPane *neighbour = pane(entry.neighbour))
            window.splitDockWidget(neighbour, dock, orientationOf(entry.side));
        else
            window.addDockWidget(areaOf(entry.side), dock, orientationOf(entry.side));
        if (DockingPane *group = pane(entry.joins)) {
            window.tabifyDockWidget(group, dock);
        } else if (!entry.neighbour) {
            // Sizes count across the side the pane docks on.
            if (entry.side == catalogue::DockSide::Bottom) {
                down.append(dock);
                heights.append(entry.size.height());
            } else {
                across.append(dock);
                widths.append(entry.size.width());
            }
        }
        m_panes.append(dock);
    }
    window.resizeDocks(across, widths, Qt::Horizontal);
    window.resizeDocks(down, heights, Qt::Vertical);
    // A pane moved to another side or out of the window ends the default arrangement.
    for (DockingPane *dock : panes()) {
        connect(dock, &QDockWidget::dockLocationChanged, this, [this] { m_followsWindow = false; });
        connect(dock, &QDockWidget::topLevelChanged, this, [this] { m_followsWindow = false; });
    }
    for (int id : catalogue::frontPanes())
        pane(id)->Select();
}

DockingPane *CDockable::pane(int id) const
{
    for (const QPointer<DockingPane> &candidate : m_panes) {
        if (candidate && candidate->id() == id)
            return candidate;
    }
    return nullptr;
}

QList<DockingPane *> CDockable::panes() const
{
    QList<DockingPane *> all;
    for (const QPointer<DockingPane> &candidate : m_panes) {
        if (candidate)
            all.append(candidate);
    }
    return all;
}

void CDockable::setTitles()
{
    for (const catalogue::Pane &entry : catalogue::panes()) {
        if (DockingPane *dock = pane(entry.id))
            dock->setWindowTitle(QString::fromLatin1(entry.title));
    }
}

void CDockable::ResetInterface()
{
    // A missing default layout leaves the panes where they are.
    const QString path = platform::localFilePath(QStringLiteral("\\Manage\\InterfaceDefault.kst"));
    if (QFileInfo(path).isReadable())
        m_shell.restoreLayoutLines(platform::readTextLines(path));
    setTitles();
    // The default arrangement is fitted to this window's room, not scaled from the file's.
    m_saved.reset();
    m_followsWindow = true;
    FitToWindow();
    if (ShellHost *host = m_shell.host())
        host->MnuDefultShown();
    m_shell.UpdateShowAllCheck();
}

} // namespace marvane
