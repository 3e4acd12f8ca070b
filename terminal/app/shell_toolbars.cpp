/*
 * Creates the Standard and Login toolbars at the top of the main window, registers them with the
 * CommandRegistry and fills them from the catalogue, and places one bar just after another on the
 * same row. The calls go in order: CreateMenu makes the empty bars, AddItem fills and shows them,
 * DockAll puts the Standard bar after the Login bar. Both bars are held in QPointers, so each step
 * skips a bar that has been destroyed.
 */
#include "terminal/app/shell_toolbars.h"

#include "platform/numbers.h"
#include "terminal/app/command_registry.h"
#include "terminal/app/shell_catalogue.h"

#include <QLayout>
#include <QMainWindow>
#include <QToolBar>

namespace marvane {

namespace {

// The sum is taken in doubles, so two large coordinates cannot overflow an int before halving.
int midpoint(int a, int b) { return platform::roundToInt32((double(a) + double(b)) / 2.0); }

QToolBar *newToolbar(QMainWindow &window, const catalogue::Bar &table, const QString &objectName)
{
    auto *bar = new QToolBar(QString::fromLatin1(table.title), &window);
    bar->setObjectName(objectName);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    // Bars can move between dock areas but cannot be torn off into floating windows.
    bar->setFloatable(false);
    bar->setMovable(true); // shows the gripper
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Both bars start in the top area; DockAll later arranges them side by side.
    window.addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

void fill(CommandRegistry &registry, QToolBar *bar, const catalogue::Bar &table)
{
    if (!bar)
        return;
    for (const catalogue::Item &item : table.items)
        registry.addControl(bar, item);
    // A bar is shown only once its items are in.
    bar->setVisible(true);
}

} // namespace

CToolBar::CToolBar(CommandRegistry &registry, QMainWindow &window) : m_registry(registry), m_window(window) {}

void CToolBar::CreateMenu()
{
    StandardToolbar = newToolbar(m_window, catalogue::standardToolbar(), QStringLiteral("StandardToolbar"));
    m_registry.addBar(StandardToolbar, catalogue::standardToolbar().id, CommandRegistry::BarKind::CommandBar);
    LoginToolbar = newToolbar(m_window, catalogue::loginToolbar(), QStringLiteral("LoginToolbar"));
    m_registry.addBar(LoginToolbar, catalogue::loginToolbar().id, CommandRegistry::BarKind::CommandBar);
}

void CToolBar::AddItem()
{
    fill(m_registry, StandardToolbar, catalogue::standardToolbar());
    fill(m_registry, LoginToolbar, catalogue::loginToolbar());
}

void CToolBar::DockAll()
{
    // Docks the Standard bar after the Login bar on a horizontal row; both bars must still exist.
    if (StandardToolbar && LoginToolbar)
        DockToolbarBeside(m_window, *StandardToolbar, *LoginToolbar, false);
}

void CToolBar::setVisible(bool visible)
{
    for (QToolBar *bar : {StandardToolbar.data(), LoginToolbar.data()}) {
        if (bar)
            bar->setVisible(visible);
    }
}

QPoint dockPointBeside(const QRect &left, bool vertical)
{
    // QRect's right() and bottom() are the last pixels inside; the bar's edges lie one further.
    const int right = left.x() + left.width();
    const int bottom = left.y() + left.height();
    if (vertical)
        return QPoint(midpoint(left.x(), right), bottom);
    return QPoint(right, midpoint(left.y(), bottom));
}

void DockToolbarBeside(QMainWindow &window, QToolBar &barToDock, QToolBar &barOnLeft, bool vertical)
{
    // Runs the layout now so the geometry read next is current, not the one before the bars were
    // added.
    if (QLayout *layout = window.layout())
        layout->activate();
    const QPoint at = dockPointBeside(barOnLeft.geometry(), vertical);
    const Qt::ToolBarArea area = window.toolBarArea(&barOnLeft);
    // Visibility is read before the bar is moved and set again afterwards, so docking keeps a
    // hidden bar hidden and a shown one shown.
    const bool shown = !barToDock.isHidden();

    // A bar that lies at the docking point now moves on behind the docked one.
    QToolBar *before = nullptr;
    // The first matching bar in child order is taken: a visible bar in the same area whose
    // rectangle holds the dock point.
    for (QToolBar *other : window.findChildren<QToolBar *>(Qt::FindDirectChildrenOnly)) {
        if (other != &barToDock && other != &barOnLeft && !other->isHidden() && window.toolBarArea(other) == area
            && other->geometry().contains(at)) {
            before = other;
            break;
        }
    }
    // Removes any row break before the bar so it joins barOnLeft's row instead of starting a new
    // one.
    window.removeToolBarBreak(&barToDock);
    if (before)
        window.insertToolBar(before, &barToDock);
    else
        window.addToolBar(area, &barToDock);
    barToDock.setVisible(shown);
}

} // namespace marvane
