#pragma once
// The docking panes of the main window and the ribbon (CDockable): creation makes the nine
// panes with their titles, sizes, sides and tab groups; ResetInterface puts the default layout
// back; CreateRibbonBar installs a new ribbon in place of the menu bar.

#include "terminal/app/layout_text.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <optional>

class QAction;
class QMainWindow;
class QWidget;

namespace marvane {

class DockingPane;
class MDockableGeneral;
class RibbonWidget;

class CDockable : public QObject
{
    Q_OBJECT
public:
    explicit CDockable(MDockableGeneral &shell);
    ~CDockable() override;

    // The pane with this identifier, or nullptr.
    DockingPane *pane(int id) const;
    QList<DockingPane *> panes() const;

    void ResetInterface();
    // Gives the panes the main window's room between its bars. The default arrangement: each
    // group what its controls and a few rows need, the rest shared out (see pane_room.h). A
    // restored layout (keepProportions): exactly as saved in the room it was saved in; in
    // another room, or one not known, in its saved proportions with every pane in front at
    // least its need, whatever the arrangement (see pane_tiling.h).
    void FitToWindow();
    // Where the docked panes are now, for a layout being saved; a restored layout that still
    // follows the window gives the room it was saved in, so that moving between screens does not
    // wear its proportions down.
    SavedRoom savedRoom() const;
    // A layout just restored follows the window from its saved room (none for a line of the
    // first version: then from the proportions it opens with) until a pane is moved or a
    // separator pressed.
    void keepProportions(const std::optional<SavedRoom> &saved);
    // Whether FitToWindow measures that pane's window: the panes in front from the start. Only
    // their windows arriving can change what it gives, so a later tab's window arriving does not
    // call for it (choosing a tab moves no separator).
    static bool measuredByFit(int paneId);
    // Whether the panes still follow the window's size: true for the default arrangement and a
    // restored layout until a pane is moved, undocked or a separator pressed.
    bool followsWindow() const { return m_followsWindow; }
    void setFollowsWindow(bool value) { m_followsWindow = value; }
    void CreateRibbonBar();
    // Adds a button to a bar of the ribbon; iconId -1 keeps the command's own picture.
    QAction *AddToolButton(QWidget &controls, int id, const QString &caption, int iconId, bool beginGroup,
                           const QString &description, const QString &category);

    // The ribbon made by the last CreateRibbonBar; empty in the simple interface.
    QPointer<RibbonWidget> RibbonBar;

signals:
    void Closed(int paneId);
    void Attached(int paneId);
    void Activated(int paneId);

private:
    void createPanes();
    void setTitles();
    // What a pane needs to be used: its controls side by side and a few rows of its list.
    QSize paneNeed(int paneId) const;
    void fitRestoredLayout();

    MDockableGeneral &m_shell;
    QList<QPointer<DockingPane>> m_panes;
    bool m_followsWindow = true;
    std::optional<SavedRoom> m_saved; // the proportions a restored layout keeps; room invalid when unknown
};

} // namespace marvane
