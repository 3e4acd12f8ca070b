#pragma once
// The "Standard Toolbar" and the "Login Toolbar" (CToolBar), docked at the top on one row
// with the Standard Toolbar right of the Login Toolbar.

#include <QPoint>
#include <QPointer>
#include <QRect>

class QMainWindow;
class QToolBar;

namespace marvane {

class CommandRegistry;

class CToolBar
{
public:
    CToolBar(CommandRegistry &registry, QMainWindow &window);

    void CreateMenu();
    void AddItem();
    void DockAll();
    // Hides or shows both bars.
    void setVisible(bool visible);

    QPointer<QToolBar> StandardToolbar;
    QPointer<QToolBar> LoginToolbar;

private:
    CommandRegistry &m_registry;
    QMainWindow &m_window;
};

// Where a bar docks beside `left` (its screen rectangle): right of it at its vertical
// midpoint, or below it at its horizontal midpoint. Midpoints round halves to even.
QPoint dockPointBeside(const QRect &left, bool vertical);

// Docks `barToDock` just after `barOnLeft` on the same row (or column when vertical).
void DockToolbarBeside(QMainWindow &window, QToolBar &barToDock, QToolBar &barOnLeft, bool vertical);

} // namespace marvane
