#pragma once
// A ribbon in place of the menu bar: an application button with its menu, a row of tabs, and
// under the current tab its groups of large buttons (32 x 32 icon above the caption).
//
// A group is a bar of the command interface: its actions are its buttons. A separator action
// before a button draws a divider; an action with a menu becomes a split button (a click runs
// the action, the arrow opens the menu).

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace marvane {

class RibbonGroup : public QWidget
{
    Q_OBJECT
public:
    RibbonGroup(int id, const QString &caption, QWidget *parent = nullptr);

    int id() const { return m_id; }
    QString caption() const;
    // The button that shows an action, or nullptr.
    QToolButton *button(const QAction *action) const;

protected:
    void actionEvent(QActionEvent *event) override;

private:
    int m_id;
    QLabel *m_caption;
    QHBoxLayout *m_row;
    QHash<const QAction *, QWidget *> m_widgets;
};

class RibbonPage : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonPage(QWidget *parent = nullptr);
    RibbonGroup *addGroup(int id, const QString &caption);
    QList<RibbonGroup *> groups() const { return m_groups; }

private:
    QHBoxLayout *m_row;
    QList<RibbonGroup *> m_groups;
};

class RibbonWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonWidget(QWidget *parent = nullptr);

    // The application button; its menu shows 32 x 32 icons.
    QToolButton *applicationButton() const { return m_applicationButton; }
    QMenu *applicationMenu() const { return m_applicationMenu; }

    // Inserts a tab at `index` (after the last tab when the index is beyond it).
    RibbonPage *insertTab(int index, const QString &caption, int id = 0);
    int tabCount() const;
    QString tabText(int index) const;
    int tabId(int index) const;
    RibbonPage *page(int index) const;

    int currentTab() const;
    void setCurrentTab(int index);

private:
    QToolButton *m_applicationButton;
    QMenu *m_applicationMenu;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
};

} // namespace marvane
