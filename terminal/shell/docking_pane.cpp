#include "terminal/shell/docking_pane.h"

#include <QCloseEvent>

namespace marvane {

DockingPane::DockingPane(int id, const QString &title, QSize size, QWidget *parent)
    : QDockWidget(title, parent), m_id(id), m_creationSize(size)
{
    setObjectName(QStringLiteral("Pane%1").arg(id));
    // An empty window until the owner of the pane gives it its own.
    auto *placeholder = new QWidget(this);
    placeholder->setMinimumSize(40, 30);
    setWidget(placeholder);
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible && !m_attached) {
            m_attached = true;
            // The owner swaps the pane's content in on this report. Qt shows a pane in a tab
            // group from inside its own tab change, and a swap made there left its layout
            // pointing at the old content (a crash on the next raise): the report waits for
            // the event loop's next turn.
            QMetaObject::invokeMethod(this, [this] { emit Attached(m_id); }, Qt::QueuedConnection);
        }
    });
}

void DockingPane::Select()
{
    m_closed = false;
    show();
    raise();
    if (QWidget *content = widget())
        content->setFocus(Qt::OtherFocusReason);
    emit Activated(m_id);
}

void DockingPane::Close() { close(); }

void DockingPane::closeEvent(QCloseEvent *event)
{
    QDockWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    m_closed = true;
    emit Closed(m_id);
}

void DockingPane::syncClosedFlag() { m_closed = isHidden(); }

} // namespace marvane
