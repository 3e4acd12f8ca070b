#include "terminal/app/dockable.h"

#include "platform/file_names.h"
#include "platform/files.h"
#include "terminal/app/pane_room.h"
#include "terminal/app/shell.h"
#include "terminal/app/shell_catalogue.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/twips.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>
#include <QStyle>
#include <QHeaderView>
#include <QToolBar>
#include <QTreeView>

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

// The height a pane needs for its list's captions and `rows` rows below its other controls (the
// list's designed top, or its real one when lower); before the pane has its window, from the
// font.
int listPaneHeight(const DockingPane &dock, int rows, int designedTop)
{
    const QWidget *content = dock.widget();
    const QTreeView *list = content ? content->findChild<QTreeView *>() : nullptr;
    const QFontMetrics fm = dock.fontMetrics();
    const int title = fm.height() + 10;
    if (!list)
        return title + designedTop + fm.height() + 10 + rows * (fm.height() + 8) + 6;
    const auto *view = static_cast<const QAbstractItemView *>(list);
    const int row = list->model() && list->model()->rowCount() > 0 ? view->sizeHintForRow(0)
                                                                   : list->fontMetrics().height() + 8;
    return title + std::max(list->geometry().top(), designedTop) + list->header()->sizeHint().height() +
           (rows + 1) * row + 2 * list->frameWidth();
}

// The room the panes share: the window less its ribbon or menu, toolbars and status bar (those
// the window shows, or will show once it is shown itself).
QSize roomBetweenBars(const QMainWindow &window)
{
    QSize room = window.size();
    if (const QWidget *bar = window.menuWidget(); bar && bar->isVisibleTo(&window))
        room.rheight() -= bar->sizeHint().height();
    if (const QWidget *status = window.findChild<QStatusBar *>(); status && status->isVisibleTo(&window))
        room.rheight() -= status->sizeHint().height();
    for (const QToolBar *toolBar : window.findChildren<QToolBar *>()) {
        if (toolBar->isVisibleTo(&window) && !toolBar->isFloating() && window.toolBarArea(toolBar) == Qt::TopToolBarArea)
            room.rheight() -= toolBar->sizeHint().height();
    }
    return room;
}

} // namespace

bool CDockable::measuredByFit(int paneId)
{
    return paneId == shellid::NewPositionPane || paneId == shellid::MarketWatchPane ||
           paneId == shellid::AccountsPane || paneId == shellid::TradePane;
}

SavedRoom CDockable::savedRoom() const
{
    if (m_followsWindow && m_saved)
        return *m_saved;
    SavedRoom saved;
    saved.room = roomBetweenBars(m_shell.window());
    for (const DockingPane *dock : panes()) {
        if (!dock->isFloating() && !dock->isClosed())
            saved.panes.insert(dock->id(), dock->size());
    }
    return saved;
}

void CDockable::keepProportions(const std::optional<SavedRoom> &saved)
{
    m_saved = saved;
    m_followsWindow = saved.has_value();
    // In the room it was saved in, the layout stays exactly as it was.
    if (saved && roomBetweenBars(m_shell.window()) != saved->room)
        FitToWindow();
}

bool CDockable::inDefaultArrangement() const
{
    QMainWindow &window = m_shell.window();
    const struct
    {
        int id;
        Qt::DockWidgetArea area;
    } fronts[] = {{shellid::NewPositionPane, Qt::LeftDockWidgetArea},
                  {shellid::MarketWatchPane, Qt::RightDockWidgetArea},
                  {shellid::AccountsPane, Qt::BottomDockWidgetArea},
                  {shellid::TradePane, Qt::BottomDockWidgetArea}};
    QList<const QDockWidget *> grouped;
    for (const auto &front : fronts) {
        DockingPane *dock = pane(front.id);
        if (!dock || dock->isFloating() || dock->isClosed() || window.dockWidgetArea(dock) != front.area)
            return false;
        grouped.append(dock);
        for (const QDockWidget *member : window.tabifiedDockWidgets(dock))
            grouped.append(member);
    }
    const QList<DockingPane *> all = panes();
    return std::all_of(all.begin(), all.end(), [&grouped](const DockingPane *dock) {
        return dock->isFloating() || dock->isClosed() || grouped.contains(dock);
    });
}

namespace {

// The groups' sizes in the room a layout was saved in: the left group's width, the Market
// Watch's width and height (the top row's), the Accounts List's height, and what the height
// leaves to the Trade group with its tabs. None when a front pane was not docked.
std::optional<PaneRoom> savedGroups(const SavedRoom &saved, int separator)
{
    const auto size = [&saved](int id) { return saved.panes.value(id); };
    for (int id : {shellid::NewPositionPane, shellid::MarketWatchPane, shellid::AccountsPane, shellid::TradePane}) {
        if (!saved.panes.contains(id))
            return std::nullopt;
    }
    PaneRoom groups;
    groups.orderPanesWidth = size(shellid::NewPositionPane).width();
    groups.marketWatchWidth = size(shellid::MarketWatchPane).width();
    groups.topHeight = size(shellid::MarketWatchPane).height();
    groups.accountsHeight = size(shellid::AccountsPane).height();
    groups.tradeHeight = std::max(size(shellid::TradePane).height(),
                                  saved.room.height() - 2 * separator - groups.topHeight - groups.accountsHeight);
    return groups;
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
    const int separator = window.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &window);
    // A restored layout is scaled only while it is the default arrangement: another one leaves
    // no groups to share the room between.
    std::optional<PaneRoom> saved;
    if (m_saved) {
        saved = savedGroups(*m_saved, separator);
        if (!saved || !inDefaultArrangement())
            return;
    }
    const QFontMetrics fm = window.fontMetrics();
    const double dpi = logicalDpi(&window);
    const int tabs = fm.height() + 14; // the tabs under a group

    PaneNeeds needs;
    // The order panes' controls reach 7600 twips across in their design.
    needs.orderPanesWidth = twipsToPixels(7600, dpi);
    for (int id : {shellid::NewPositionPane, shellid::EntryOrderPane, shellid::ClosePositionPane}) {
        if (DockingPane *member = pane(id))
            needs.orderPanesWidth = std::max(needs.orderPanesWidth, contentNeed(member->widget()).width() + 6);
    }
    // The left group shows the rows of whichever of its panes has the most controls above its
    // account list: the entry-order pane's. Measured on the New Position pane, which is in front
    // from the start, so the need is the same before and after the other panes get their
    // windows and choosing a tab moves no separator. The Trade pane's band takes 770 twips.
    needs.topHeight = std::max(listPaneHeight(*left, 3, twipsToPixels(frmlimitorder::ListTop, dpi)) + tabs,
                               listPaneHeight(*right, 4, 0));
    needs.accountsHeight = listPaneHeight(*accounts, 6, twipsToPixels(900, dpi));
    needs.tradeHeight = listPaneHeight(*trade, 5, twipsToPixels(770, dpi)) + tabs;

    const QSize room = roomBetweenBars(window);
    const PaneRoom r = saved ? scalePaneRoom(room, *saved, needs, separator) : sharePaneRoom(room, needs, separator);
    window.resizeDocks({left, right}, {r.orderPanesWidth, r.marketWatchWidth}, Qt::Horizontal);
    // The top row is named too: the room the list leaves out would go to the others.
    window.resizeDocks({left, accounts, trade}, {r.topHeight, r.accountsHeight, r.tradeHeight}, Qt::Vertical);
}

} // namespace marvane
