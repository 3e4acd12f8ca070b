// CDockable's fitting of the panes to the main window's room: the default arrangement shared out
// by its groups' needs, a restored layout by its saved proportions.

#include "terminal/app/dockable.h"

#include "terminal/app/pane_room.h"
#include "terminal/app/pane_tiling.h"
#include "terminal/app/shell.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/twips.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLayout>
#include <QMainWindow>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>

namespace marvane {

namespace {

// How far the room may be from the saved one and still be the room the layout was saved in:
// what a restart on the same screen can change (the bars' heights by a few pixels).
constexpr int sameRoomSlack = 8;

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

bool sameRoom(QSize now, QSize saved)
{
    return saved.isValid() && std::abs(now.width() - saved.width()) <= sameRoomSlack &&
           std::abs(now.height() - saved.height()) <= sameRoomSlack;
}

// Whether a docked pane is the one in front of its group: the window puts the others out of
// its sight, above and left of it.
bool inFront(const QDockWidget &dock)
{
    return !dock.isFloating() && !dock.isHidden() && dock.geometry().right() >= 0 && dock.geometry().bottom() >= 0;
}

// The panes in front of their groups, docked and shown.
QList<DockingPane *> frontPanes(const QList<DockingPane *> &all)
{
    QList<DockingPane *> fronts;
    for (DockingPane *dock : all) {
        if (!dock->isClosed() && inFront(*dock))
            fronts.append(dock);
    }
    return fronts;
}

// The size of a docked pane's group: the size of the one of its panes in front.
QSize groupSize(const QMainWindow &window, QDockWidget &dock)
{
    for (const QDockWidget *member : window.tabifiedDockWidgets(&dock)) {
        if (inFront(*member))
            return member->size();
    }
    return dock.size();
}

// Where a pane's group is: the pane and the tabs under it, when it has any.
QRect groupPlace(const QMainWindow &window, DockingPane &dock)
{
    QRect place = dock.geometry();
    if (window.tabifiedDockWidgets(&dock).isEmpty())
        return place;
    const QRect below(place.left(), place.bottom() + 1, place.width(), 2);
    for (const QTabBar *tabs : window.findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (tabs->isVisibleTo(&window) && tabs->geometry().intersects(below))
            place |= tabs->geometry();
    }
    return place;
}

} // namespace

bool CDockable::measuredByFit(int paneId)
{
    return paneId == shellid::NewPositionPane || paneId == shellid::MarketWatchPane ||
           paneId == shellid::AccountsPane || paneId == shellid::TradePane;
}

QSize CDockable::paneNeed(int paneId) const
{
    const QMainWindow &window = m_shell.window();
    const double dpi = logicalDpi(&window);
    // The order panes' controls reach 7600 twips across in their design; no pane is of use
    // narrower than they are.
    int width = twipsToPixels(7600, dpi);
    for (int id : {shellid::NewPositionPane, shellid::EntryOrderPane, shellid::ClosePositionPane}) {
        if (const DockingPane *member = pane(id))
            width = std::max(width, contentNeed(member->widget()).width() + 6);
    }
    // Each height is measured on a pane in front from the start (measuredByFit), so that it is
    // the same before and after the other panes get their windows. The order panes show the rows
    // of whichever has the most controls above its account list: the entry-order pane's. The
    // Trade pane's band takes 770 twips, the panes of its group the same.
    const auto measured = [this](int id, int rows, int designedTop) {
        const DockingPane *dock = pane(id);
        return dock ? listPaneHeight(*dock, rows, designedTop) : 0;
    };
    switch (paneId) {
    case shellid::NewPositionPane:
    case shellid::EntryOrderPane:
    case shellid::ClosePositionPane:
        return {width, measured(shellid::NewPositionPane, 3, twipsToPixels(frmlimitorder::ListTop, dpi))};
    case shellid::MarketWatchPane:
        return {width, measured(shellid::MarketWatchPane, 4, 0)};
    case shellid::AccountsPane:
        return {width, measured(shellid::AccountsPane, 6, twipsToPixels(900, dpi))};
    default:
        return {width, measured(shellid::TradePane, 5, twipsToPixels(770, dpi))};
    }
}

SavedRoom CDockable::savedRoom() const
{
    if (m_followsWindow && m_saved && m_saved->room.isValid())
        return *m_saved;
    SavedRoom saved;
    saved.room = roomBetweenBars(m_shell.window());
    // Each pane of a group with the group's size: whichever is in front when the layout comes
    // back gets it.
    for (DockingPane *dock : panes()) {
        if (!dock->isFloating() && !dock->isClosed())
            saved.panes.insert(dock->id(), groupSize(m_shell.window(), *dock));
    }
    return saved;
}

void CDockable::keepProportions(const std::optional<SavedRoom> &saved)
{
    m_followsWindow = true;
    if (saved) {
        m_saved = saved;
    } else {
        // A line without its room: the proportions are the ones the window gives the layout
        // here, and no room is the one it was saved in.
        if (QLayout *layout = m_shell.window().layout())
            layout->activate();
        m_saved.reset();
        SavedRoom opened = savedRoom();
        opened.room = QSize();
        m_saved = opened;
    }
    FitToWindow();
}

void CDockable::FitToWindow()
{
    if (m_saved) {
        fitRestoredLayout();
        return;
    }
    QMainWindow &window = m_shell.window();
    DockingPane *left = pane(shellid::NewPositionPane);
    DockingPane *right = pane(shellid::MarketWatchPane);
    DockingPane *accounts = pane(shellid::AccountsPane);
    DockingPane *trade = pane(shellid::TradePane);
    const auto docked = [](const DockingPane *dock) { return dock && !dock->isFloating(); };
    if (!docked(left) || !docked(right) || !docked(accounts) || !docked(trade))
        return;
    const int separator = window.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &window);
    const int tabs = window.fontMetrics().height() + 14; // the tabs under a group

    PaneNeeds needs;
    needs.orderPanesWidth = paneNeed(shellid::NewPositionPane).width();
    needs.topHeight = std::max(paneNeed(shellid::NewPositionPane).height() + tabs,
                               paneNeed(shellid::MarketWatchPane).height());
    needs.accountsHeight = paneNeed(shellid::AccountsPane).height();
    needs.tradeHeight = paneNeed(shellid::TradePane).height() + tabs;

    const PaneRoom r = sharePaneRoom(roomBetweenBars(window), needs, separator);
    window.resizeDocks({left, right}, {r.orderPanesWidth, r.marketWatchWidth}, Qt::Horizontal);
    // The top row is named too: the room the list leaves out would go to the others.
    window.resizeDocks({left, accounts, trade}, {r.topHeight, r.accountsHeight, r.tradeHeight}, Qt::Vertical);
}

void CDockable::fitRestoredLayout()
{
    QMainWindow &window = m_shell.window();
    // Where the panes are in this room (a hidden window is laid out too).
    if (QLayout *layout = window.layout())
        layout->activate();
    // In the room it was saved in, the layout comes back exactly as it was, below the needs too.
    const bool asSaved = sameRoom(roomBetweenBars(window), m_saved->room);
    const QList<DockingPane *> fronts = frontPanes(panes());
    QList<TiledPane> tiles;
    for (DockingPane *dock : fronts) {
        const QRect place = groupPlace(window, *dock);
        const QSize tabs = place.size() - dock->size();
        // A group needs what the most demanding of its panes does, whichever is in front.
        QSize need;
        if (!asSaved) {
            need = paneNeed(dock->id());
            for (const QDockWidget *member : window.tabifiedDockWidgets(dock)) {
                if (const auto *other = qobject_cast<const DockingPane *>(member); other && !other->isClosed())
                    need = need.expandedTo(paneNeed(other->id()));
            }
            need += tabs;
        }
        tiles.append({dock->id(), place, m_saved->panes.value(dock->id(), dock->size()) + tabs, need});
    }
    const std::optional<QMap<int, QSize>> sizes = tilePanes(tiles);
    if (!sizes || fronts.isEmpty())
        return;
    QList<QDockWidget *> docks;
    QList<int> widths, heights;
    for (DockingPane *dock : fronts) {
        docks.append(dock);
        widths.append(sizes->value(dock->id()).width());
        heights.append(sizes->value(dock->id()).height());
    }
    window.resizeDocks(docks, widths, Qt::Horizontal);
    window.resizeDocks(docks, heights, Qt::Vertical);
    // Laid out at once: a layout saved before the next turn of the event loop has these sizes.
    if (QLayout *layout = window.layout())
        layout->activate();
}

} // namespace marvane
