#pragma once
// The action table and the controls of the main window's command interface.
//
// Every command identifier has one master QAction (caption, tooltip, description as status
// tip, category, checked flag). Each place that shows the command (menu item, toolbar button,
// ribbon button, context-menu item) gets a control of its own: a QAction with that place's
// caption, added to the bar widget after a separator when it begins a group. A control follows
// its master's checked flag; running any control or key binding emits execute(id) once.

#include <QHash>
#include <QIcon>
#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;

namespace marvane {

namespace catalogue {
struct Item;
}

class CommandRegistry : public QObject
{
    Q_OBJECT
public:
    explicit CommandRegistry(QObject *parent = nullptr);
    ~CommandRegistry() override;

    // The master action of a command, or nullptr when none exists.
    QAction *action(int id) const;
    // The master action, made on first use with `caption` as caption, tooltip and description.
    QAction *ensureAction(int id, const QString &caption);
    // Sets the master's texts and category.
    void defineAction(int id, const QString &text, const QString &category);
    static QString category(const QAction *action);

    // Pictures by identifier; setting one updates the master and the controls that show it.
    void setIcon(int id, const QIcon &icon);
    QIcon icon(int id) const;

    // Bars are the widgets whose actions are controls: menu popups, toolbars, ribbon groups and
    // the application menu (command bars), and context menus. A bar leaves when its widget dies.
    enum class BarKind { CommandBar, ContextMenu };
    void addBar(QWidget *bar, int barId, BarKind kind);
    // The live bar with this identifier and kind (the first one), or nullptr.
    QWidget *findBar(int barId, BarKind kind = BarKind::CommandBar) const;

    // A control of command `id` owned by `bar`, not yet placed. iconId -1 shows the command's
    // own picture.
    QAction *makeControl(QWidget *bar, int id, const QString &caption, const QString &description = {},
                         const QString &category = {}, int iconId = -1);
    // Adds the control at the end of its bar, after a separator when it begins a group.
    static void placeControl(QAction *control, bool beginGroup);
    QAction *addControl(QWidget *bar, const catalogue::Item &item, const QString &category = {}, int iconId = -1);

    // The control of `id`: in the context menu `barId`, else in the first command bar `barId`,
    // else in the first command bar that has one; sub-menus included. nullptr when none.
    QAction *findControl(int barId, int id) const;

    // A key binding on `window` that runs the command.
    void bindKey(QWidget *window, QKeyCombination keys, int id);

    // The command of a control (0 for separators and foreign actions).
    static int commandId(const QAction *control);
    // Whether a separator comes right before the control in its bar.
    static bool beginsGroup(const QAction *control);

signals:
    void execute(int id);

private:
    struct Bar
    {
        QPointer<QWidget> widget;
        int id;
        BarKind kind;
    };
    void syncControls(int id);
    QAction *controlIn(const QWidget *bar, int id) const;

    QHash<int, QAction *> m_actions; // owned as children
    QHash<int, QList<QPointer<QAction>>> m_controls;
    QHash<int, QIcon> m_icons;
    QList<Bar> m_bars;
};

} // namespace marvane
