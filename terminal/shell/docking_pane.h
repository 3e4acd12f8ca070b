#pragma once
// One docking pane of the main window: a QDockWidget named "Pane<id>" with an explicit closed
// flag. Closing (the close button or Close) hides the pane and sets the flag; Select shows it,
// brings its tab to the front and activates it. A pane that only lies behind another tab is
// not closed.

#include <QDockWidget>
#include <QSize>

namespace marvane {

class DockingPane : public QDockWidget
{
    Q_OBJECT
public:
    DockingPane(int id, const QString &title, QSize size, QWidget *parent = nullptr);

    int id() const { return m_id; }
    // The size given at creation (width for side panes, height for bottom panes counts).
    QSize creationSize() const { return m_creationSize; }

    bool isClosed() const { return m_closed; }
    void Select();
    void Close();
    // After a layout was restored: closed when the layout hid the pane itself.
    void syncClosedFlag();

signals:
    void Closed(int id);
    // The first time the pane is shown, so that its window can be given to it.
    void Attached(int id);
    void Activated(int id);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int m_id;
    QSize m_creationSize;
    bool m_closed = false;
    bool m_attached = false;
};

} // namespace marvane
