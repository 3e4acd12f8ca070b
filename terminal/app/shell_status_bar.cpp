/*
 * Creates the main window's status bar with one label per catalogue pane and turns mouse clicks on
 * those labels into calls of the click handlers. CreateStatus must run before AddCommand, which
 * otherwise adds nothing; writers then reach a pane by identifier through pane, setPaneText and
 * setPaneIcon. Each label carries its identifier as a dynamic property, which the event filter
 * reads to tell which pane was clicked.
 */
#include "terminal/app/shell_status_bar.h"

#include "terminal/app/shell_catalogue.h"
#include "terminal/shell/shell_ids.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <algorithm>

namespace marvane {

namespace {
// The one property name both AddCommand writes and eventFilter reads; the two must agree.
constexpr char paneIdProperty[] = "statusPaneId";
}

CStatusBar::CStatusBar(QMainWindow &window) : m_window(window) {}

void CStatusBar::CreateStatus()
{
    oStatusBar = m_window.statusBar();
    oStatusBar->setSizeGripEnabled(true);
    oStatusBar->setVisible(true);
}

void CStatusBar::AddCommand()
{
    if (!oStatusBar)
        return;
    for (const catalogue::StatusPane &entry : catalogue::statusPanes()) {
        auto *label = new QLabel(oStatusBar);
        label->setObjectName(QStringLiteral("StatusPane%1").arg(entry.id));
        label->setProperty(paneIdProperty, entry.id);
        label->setFrameStyle(entry.border ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
        label->installEventFilter(this);
        if (!m_panes.value(entry.id))
            m_panes.insert(entry.id, label); // the first pane of an identifier is the one found
        // A width of 0 makes a stretching pane in the normal area; any other width makes a
        // permanent pane on the right.
        if (entry.width == 0) {
            oStatusBar->addWidget(label, 1);
        } else {
            // The pane's width, or what its picture and text need when that is more: a text is
            // never cut at the window's edge.
            label->setMinimumWidth(entry.width);
            label->setSizePolicy(QSizePolicy::Fixed, label->sizePolicy().verticalPolicy());
            oStatusBar->addPermanentWidget(label);
        }
    }
}

QLabel *CStatusBar::pane(int id) const
{
    // Once the status bar is gone no pane is returned, even if the hash still holds entries.
    if (!oStatusBar)
        return nullptr;
    return m_panes.value(id);
}

void CStatusBar::setPaneText(int id, const QString &text)
{
    if (QLabel *label = pane(id))
        label->setText(text);
}

void CStatusBar::setPaneIcon(int id, const QIcon &icon)
{
    QLabel *label = pane(id);
    if (!label || icon.isNull())
        return;
    constexpr int side = 16;
    constexpr int margin = 2;
    // A second call finds the picture label made by the first and replaces its pixmap instead of
    // adding another.
    auto *picture = label->findChild<QLabel *>(QStringLiteral("StatusPaneIcon%1").arg(id), Qt::FindDirectChildrenOnly);
    if (!picture) {
        picture = new QLabel(label);
        picture->setObjectName(QStringLiteral("StatusPaneIcon%1").arg(id));
        // Clicks reach the pane itself.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    picture->setPixmap(icon.pixmap(side, side));
    // Vertically centred in the pane's current height and never above its top: a 22-pixel pane
    // gives (22 - 16) / 2 = 3, a 10-pixel one 0. The indent of 16 + 2 * 2 = 20 starts the text
    // right of the picture.
    picture->setGeometry(margin, std::max(0, (label->height() - side) / 2), side, side);
    label->setIndent(side + 2 * margin);
}

void CStatusBar::oStatusBar_PaneClick(int id)
{
    // Clicks on any other pane do nothing.
    if (id == shellid::WaitingStatus || id == shellid::ConnectionStatus)
        emit AddAccountRequested();
}

void CStatusBar::oStatusBar_PaneDblClick(int id) { oStatusBar_PaneClick(id); }

bool CStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        oStatusBar_PaneClick(watched->property(paneIdProperty).toInt());
    else if (event->type() == QEvent::MouseButtonDblClick)
        oStatusBar_PaneDblClick(watched->property(paneIdProperty).toInt());
    // The event is passed on, not consumed, so the label still handles the click itself.
    return QObject::eventFilter(watched, event);
}

} // namespace marvane
