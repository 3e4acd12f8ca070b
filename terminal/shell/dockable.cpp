#include "terminal/shell/dockable.h"

#include "platform/file_names.h"
#include "platform/files.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/pane_room.h"
#include "terminal/shell/shell.h"
#include "terminal/shell/shell_catalogue.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/twips.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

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
    // The panes dock around the client area, which is hidden: the panes take all the room.
    if (!window.centralWidget()) {
        auto *clientArea = new QWidget(&window);
        clientArea->setObjectName(QStringLiteral("ClientArea"));
        window.setCentralWidget(clientArea);
    }
    window.centralWidget()->hide();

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
    FitToWindow();
    m_followsWindow = true;
    if (ShellHost *host = m_shell.host())
        host->MnuDefultShown();
    m_shell.UpdateShowAllCheck();
}

namespace {

// What the visible parts of a pane's window need: its layout's minimum, and the controls placed
// by hand (lists excepted, which take what is left).
QSize contentNeed(const QWidget *content)
{
    if (!content)
        return {};
    QSize need = content->minimumSizeHint().expandedTo(QSize(0, 0));
    for (const QWidget *child : content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isHidden() || child->isWindow() || qobject_cast<const QAbstractItemView *>(child))
            continue;
        need = need.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
    }
    return need;
}

} // namespace

void CDockable::FitToWindow()
{
    QMainWindow &window = m_shell.window();
    DockingPane *left = pane(shellid::NewPositionPane);
    DockingPane *right = pane(shellid::MarketWatchPane);
    DockingPane *accounts = pane(shellid::AccountsPane);
    DockingPane *trade = pane(shellid::TradePane);
    const auto docked = [](const DockingPane *dock) { return dock && !dock->isFloating(); };
    if (!docked(left) || !docked(right) || !docked(accounts) || !docked(trade))
        return;
    const QFontMetrics fm = window.fontMetrics();
    const double dpi = logicalDpi(&window);
    const int line = fm.height();
    const int row = line + 8;      // a list row, its check box included
    const int header = line + 10;  // a list's column captions
    const int title = line + 10;   // a pane's title bar
    const int tabs = line + 14;    // the tabs of a group
    const int frame = 6;

    PaneNeeds needs;
    // The order panes' controls reach 7600 twips across in their design.
    needs.orderPanesWidth = twipsToPixels(7600, dpi) + frame;
    for (int id : {shellid::NewPositionPane, shellid::EntryOrderPane, shellid::ClosePositionPane}) {
        if (DockingPane *member = pane(id))
            needs.orderPanesWidth = std::max(needs.orderPanesWidth, contentNeed(member->widget()).width() + frame);
    }
    needs.accountsHeight = title + header + 6 * row + frame;
    // The Trade pane's band and check box take 770 twips above its list.
    needs.tradeHeight = title + tabs + twipsToPixels(770, dpi) + header + 5 * row + frame;

    // The room between the bars: the window less the ribbon or menu, toolbars and status bar.
    QSize room = window.size();
    if (const QWidget *bar = window.menuWidget(); bar && bar->isVisible())
        room.rheight() -= bar->height();
    if (const QWidget *status = window.findChild<QStatusBar *>(); status && status->isVisible())
        room.rheight() -= status->height();
    for (const QToolBar *toolBar : window.findChildren<QToolBar *>()) {
        if (toolBar->isVisible() && !toolBar->isFloating())
            room.rheight() -= toolBar->height();
    }
    const int separator = window.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &window);
    const PaneRoom r = sharePaneRoom(room, needs, separator);
    window.resizeDocks({left, right}, {r.orderPanesWidth, r.marketWatchWidth}, Qt::Horizontal);
    window.resizeDocks({accounts, trade}, {r.accountsHeight, r.tradeHeight}, Qt::Vertical);
}

} // namespace marvane
