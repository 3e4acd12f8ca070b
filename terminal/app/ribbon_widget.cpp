/*
 * Builds a ribbon from plain Qt widgets. RibbonWidget pairs a QTabBar with a QStackedWidget of
 * RibbonPage objects kept at the same indices, so changing the tab picks the page. Each page lays
 * its RibbonGroup widgets in a row, with dividers between them and a stretch at the end. A group
 * turns the QActions added to it into large tool buttons or dividers in actionEvent, and keeps a
 * map from action to widget so that removal and button lookup work.
 */
#include "terminal/app/ribbon_widget.h"

#include <QAction>
#include <QActionEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProxyStyle>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace marvane {

namespace {

constexpr int largeIcon = 32;

// Menus take their icon size from the style; the application menu wants large ones.
class LargeMenuIcons : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    // Only the small icon size is replaced, so icons in a menu using this style are drawn 32
    // pixels square; every other metric comes from the base style.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_SmallIconSize)
            return largeIcon;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

RibbonGroup::RibbonGroup(int id, const QString &caption, QWidget *parent)
    : QWidget(parent), m_id(id), m_caption(new QLabel(caption, this)), m_row(new QHBoxLayout)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(2);
    m_row->setSpacing(2);
    m_row->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_row, 1);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(m_caption);
}

QString RibbonGroup::caption() const { return m_caption->text(); }

QToolButton *RibbonGroup::button(const QAction *action) const
{
    return qobject_cast<QToolButton *>(m_widgets.value(action));
}

// Each added action appends one widget to the row, in the order the actions were added; a removed
// action has its widget deleted. Removing an action that was never added takes nullptr from the
// map, and deleting nullptr does nothing.
void RibbonGroup::actionEvent(QActionEvent *event)
{
    QAction *action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded: {
        QWidget *shown = nullptr;
        if (action->isSeparator()) {
            shown = divider(this);
            // A group never opens with a divider.
            shown->setVisible(m_row->count() > 0);
        } else {
            auto *button = new QToolButton(this);
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setIconSize(QSize(largeIcon, largeIcon));
            button->setAutoRaise(true);
            button->setDefaultAction(action);
            if (action->menu())
                button->setPopupMode(QToolButton::MenuButtonPopup);
            shown = button;
        }
        m_row->addWidget(shown);
        m_widgets.insert(action, shown);
        break;
    }
    case QEvent::ActionRemoved:
        delete m_widgets.take(action);
        break;
    default:
        break;
    }
    QWidget::actionEvent(event);
}

// The row starts with only a stretch, which stays last so that groups pack to the left.
RibbonPage::RibbonPage(QWidget *parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(2, 2, 2, 2);
    m_row->setSpacing(0);
    m_row->addStretch(1);
}

RibbonGroup *RibbonPage::addGroup(int id, const QString &caption)
{
    auto *group = new RibbonGroup(id, caption, this);
    // Worked through: empty row [stretch]; first group gives [g1, stretch]; second gives at = 1, a
    // divider there, then [g1, divider, g2, stretch].
    const int at = m_row->count() - 1; // before the stretch
    if (!m_groups.isEmpty())
        m_row->insertWidget(at, divider(this));
    m_row->insertWidget(m_row->count() - 1, group);
    m_groups.append(group);
    return group;
}

RibbonWidget::RibbonWidget(QWidget *parent)
    : QWidget(parent), m_applicationButton(new QToolButton(this)), m_applicationMenu(new QMenu(this)),
      m_tabs(new QTabBar(this)), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("Ribbon Bar"));
    // The style is not a widget, so parenting it to the menu makes the menu delete it.
    auto *style = new LargeMenuIcons;
    style->setParent(m_applicationMenu);
    m_applicationMenu->setStyle(style);

    m_applicationButton->setMenu(m_applicationMenu);
    m_applicationButton->setPopupMode(QToolButton::InstantPopup);
    m_applicationButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_applicationButton->setIconSize(QSize(20, 20));
    m_applicationButton->setAutoRaise(true);

    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    // Only the tab bar drives the page stack, so insertTab must put a page and its tab at the same
    // index.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(6);
    top->addWidget(m_applicationButton);
    top->addWidget(m_tabs);
    top->addStretch(1);

    m_pages->setAutoFillBackground(true);
    m_pages->setBackgroundRole(QPalette::Midlight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);
    column->addLayout(top);
    column->addWidget(m_pages);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

RibbonPage *RibbonWidget::insertTab(int index, const QString &caption, int id)
{
    // A negative index inserts first; an index at or past the count appends. Page and tab use the
    // same index so they stay paired.
    const int at = std::clamp(index, 0, m_tabs->count());
    auto *page = new RibbonPage(m_pages);
    m_pages->insertWidget(at, page);
    m_tabs->insertTab(at, caption);
    m_tabs->setTabData(at, id);
    // Brings the stack in line with the tab bar's current index after the insertion, so the page
    // shown matches the selected tab.
    m_pages->setCurrentIndex(m_tabs->currentIndex());
    return page;
}

int RibbonWidget::tabCount() const { return m_tabs->count(); }

QString RibbonWidget::tabText(int index) const { return m_tabs->tabText(index); }

// The id stored as tab data by insertTab; 0 when none was given or when no tab has that index.
int RibbonWidget::tabId(int index) const { return m_tabs->tabData(index).toInt(); }

RibbonPage *RibbonWidget::page(int index) const { return qobject_cast<RibbonPage *>(m_pages->widget(index)); }

int RibbonWidget::currentTab() const { return m_tabs->currentIndex(); }

void RibbonWidget::setCurrentTab(int index)
{
    // An out-of-range index leaves the current tab as it is; a valid one also switches the page
    // through currentChanged.
    if (index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}

} // namespace marvane
