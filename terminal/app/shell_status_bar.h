#pragma once
// The status bar and its six panes (CStatusBar). Writers find a pane by identifier and set its
// text. A click or double click on the waiting-state or connection pane asks for the
// add-account dialog.

#include <QHash>
#include <QObject>
#include <QPointer>

class QIcon;
class QLabel;
class QMainWindow;
class QStatusBar;

namespace marvane {

class CStatusBar : public QObject
{
    Q_OBJECT
public:
    explicit CStatusBar(QMainWindow &window);

    void CreateStatus();
    void AddCommand();

    // The pane with this identifier, or nullptr.
    QLabel *pane(int id) const;
    void setPaneText(int id, const QString &text);
    // Shows the picture at the pane's left, before its text; a null icon shows none.
    void setPaneIcon(int id, const QIcon &icon);

    void oStatusBar_PaneClick(int id);
    void oStatusBar_PaneDblClick(int id);

    QPointer<QStatusBar> oStatusBar;

signals:
    void AddAccountRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMainWindow &m_window;
    // The panes AddCommand made, by identifier: writers come once per request of every session.
    QHash<int, QPointer<QLabel>> m_panes;
};

} // namespace marvane
