/*
 * Keeps one master QAction per command identifier, as a child of the registry, and any number of
 * controls per identifier. Controls are held through QPointer, so a control deleted with its bar
 * turns null and is dropped the next time its list is touched. A master's changed signal copies
 * its checkable and checked state to its controls, and triggering a control or a key binding emits
 * execute. Pictures are stored by picture identifier, and each control records which one it shows
 * so that setIcon can reach it.
 */
#include "terminal/app/command_registry.h"

#include "terminal/app/shell_catalogue.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QWidget>

namespace marvane {

namespace {
constexpr char categoryProperty[] = "category";
constexpr char iconIdProperty[] = "iconId";
} // namespace

CommandRegistry::CommandRegistry(QObject *parent) : QObject(parent) {}

CommandRegistry::~CommandRegistry() = default;

QAction *CommandRegistry::action(int id) const { return m_actions.value(id); }

QAction *CommandRegistry::ensureAction(int id, const QString &caption)
{
    // An existing master is returned unchanged and caption is then ignored; defineAction is what
    // retitles it.
    if (QAction *existing = m_actions.value(id))
        return existing;
    auto *master = new QAction(caption, this);
    master->setData(id);
    master->setToolTip(caption);
    master->setStatusTip(caption);
    // A picture loaded before the command was first made is applied here, so loading and defining
    // may happen in either order.
    if (m_icons.contains(id))
        master->setIcon(m_icons.value(id));
    // Checkable state and check marks travel to the controls; captions stay each place's own.
    connect(master, &QAction::changed, this, [this, id] { syncControls(id); });
    m_actions.insert(id, master);
    return master;
}

void CommandRegistry::defineAction(int id, const QString &text, const QString &category)
{
    QAction *master = ensureAction(id, text);
    master->setText(text);
    master->setToolTip(text);
    master->setStatusTip(text);
    master->setProperty(categoryProperty, category);
}

QString CommandRegistry::category(const QAction *action)
{
    return action ? action->property(categoryProperty).toString() : QString();
}

void CommandRegistry::setIcon(int id, const QIcon &icon)
{
    m_icons.insert(id, icon);
    if (QAction *master = m_actions.value(id))
        master->setIcon(icon);
    // Every control list is walked, not only id's, because a control may show another identifier's
    // picture through makeControl's iconId.
    for (const auto &controls : std::as_const(m_controls)) {
        for (const QPointer<QAction> &control : controls) {
            if (control && control->property(iconIdProperty).toInt() == id)
                control->setIcon(icon);
        }
    }
}

QIcon CommandRegistry::icon(int id) const { return m_icons.value(id); }

void CommandRegistry::addBar(QWidget *bar, int barId, BarKind kind)
{
    // Dead bars are pruned only here; duplicate entries are kept, and findBar returns the first
    // live one.
    m_bars.removeIf([](const Bar &old) { return !old.widget; });
    m_bars.append(Bar{bar, barId, kind});
}

QWidget *CommandRegistry::findBar(int barId, BarKind kind) const
{
    for (const Bar &bar : m_bars) {
        if (bar.widget && bar.id == barId && bar.kind == kind)
            return bar.widget;
    }
    return nullptr;
}

QAction *CommandRegistry::makeControl(QWidget *bar, int id, const QString &caption, const QString &description,
                                      const QString &category, int iconId)
{
    QAction *master = ensureAction(id, caption);
    auto *control = new QAction(caption, bar);
    control->setData(id);
    if (!description.isEmpty())
        control->setStatusTip(description);
    control->setProperty(categoryProperty, category);
    // For example, makeControl(bar, 5, ..., iconId 7) runs command 5 but shows picture 7, and a
    // later setIcon(7, ...) updates it.
    const int pictureId = iconId == -1 ? id : iconId;
    control->setProperty(iconIdProperty, pictureId);
    control->setIcon(m_icons.value(pictureId));
    // The control starts with the master's current state; later changes arrive through
    // syncControls.
    control->setCheckable(master->isCheckable());
    control->setChecked(master->isChecked());
    connect(control, &QAction::triggered, this, [this, control, id] {
        // A click must not flip the mark by itself: the command decides what it shows.
        if (control->isCheckable()) {
            const QSignalBlocker block(control);
            control->setChecked(!control->isChecked());
        }
        emit execute(id);
    });
    auto &controls = m_controls[id];
    // Removing nulls here keeps the list from growing with the controls of destroyed bars.
    controls.removeAll(nullptr);
    controls.append(control);
    return control;
}

void CommandRegistry::placeControl(QAction *control, bool beginGroup)
{
    // The control needs a widget parent, which makeControl gives it; the separator is owned by the
    // same bar.
    auto *bar = qobject_cast<QWidget *>(control->parent());
    if (beginGroup) {
        auto *separator = new QAction(bar);
        separator->setSeparator(true);
        bar->addAction(separator);
    }
    bar->addAction(control);
}

QAction *CommandRegistry::addControl(QWidget *bar, const catalogue::Item &item, const QString &category, int iconId)
{
    QAction *control = makeControl(bar, item.id, QString::fromLatin1(item.caption),
                                   QString::fromLatin1(item.description), category, iconId);
    placeControl(control, item.beginGroup);
    return control;
}

QAction *CommandRegistry::controlIn(const QWidget *bar, int id) const
{
    // Returns the first match in the bar's order, searching each sub-menu as soon as its item is
    // reached.
    for (QAction *candidate : bar->actions()) {
        if (candidate->isSeparator())
            continue;
        if (commandId(candidate) == id)
            return candidate;
        if (const QMenu *sub = candidate->menu()) {
            if (QAction *found = controlIn(sub, id))
                return found;
        }
    }
    return nullptr;
}

QAction *CommandRegistry::findControl(int barId, int id) const
{
    // The named context menu, then the first command bar with that identifier; when neither
    // holds the control, the first command bar that does.
    for (BarKind kind : {BarKind::ContextMenu, BarKind::CommandBar}) {
        if (const QWidget *bar = findBar(barId, kind)) {
            if (QAction *found = controlIn(bar, id))
                return found;
        }
    }
    for (const Bar &bar : m_bars) {
        if (bar.widget && bar.kind == BarKind::CommandBar) {
            if (QAction *found = controlIn(bar.widget, id))
                return found;
        }
    }
    return nullptr;
}

void CommandRegistry::bindKey(QWidget *window, QKeyCombination keys, int id)
{
    auto *shortcut = new QShortcut(QKeySequence(keys), window);
    // The shortcut is owned by window and dies with it; a further call adds another shortcut
    // instead of replacing this one.
    connect(shortcut, &QShortcut::activated, this, [this, id] { emit execute(id); });
}

int CommandRegistry::commandId(const QAction *control)
{
    // An action without integer data, such as one not made here, yields 0.
    return control && !control->isSeparator() ? control->data().toInt() : 0;
}

bool CommandRegistry::beginsGroup(const QAction *control)
{
    const auto *bar = qobject_cast<const QWidget *>(control->parent());
    if (!bar)
        return false;
    const QList<QAction *> actions = bar->actions();
    const qsizetype at = actions.indexOf(const_cast<QAction *>(control));
    // indexOf gives -1 for a control missing from its parent's list and 0 for the first control;
    // both give false.
    return at > 0 && actions.at(at - 1)->isSeparator();
}

void CommandRegistry::syncControls(int id)
{
    // Only ensureAction connects this, so the master exists; m_controls[id] creates an empty list
    // for an identifier with no controls.
    const QAction *master = m_actions.value(id);
    auto &controls = m_controls[id];
    controls.removeAll(nullptr);
    for (const QPointer<QAction> &control : std::as_const(controls)) {
        control->setCheckable(master->isCheckable());
        control->setChecked(master->isChecked());
    }
}

} // namespace marvane
