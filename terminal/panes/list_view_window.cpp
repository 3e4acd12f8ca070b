/*
 * Wraps one report list in a window, with its model and view as child objects and a hidden picture
 * label. The list fills the whole window, and each resize lays out the list again and reapplies
 * column widths. Once the ribbon is built, a resize reads the list's current widths before
 * applying them, so the widths the list had are the ones kept.
 */
#include "terminal/panes/list_view_window.h"

#include "terminal/shell/report_model.h"
#include "terminal/shell/report_view.h"
#include "terminal/app/terminal.h"
#include "terminal/shell/column_widths.h"

#include <QLabel>
#include <QResizeEvent>

namespace marvane {

ListViewWindow::ListViewWindow(Terminal &terminal, const QString &listName, const QStringList &columns,
                               QWidget *parent)
    : QWidget(parent)
    , m_terminal(terminal)
    , m_model(new ReportModel(terminal.refresh(), this))
    , m_list(new ReportView(this))
    , m_picture(new QLabel(this))
{
    m_model->setHeaders(columns);
    m_list->setObjectName(listName);
    m_list->setReportModel(m_model);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->hide();
}

ListViewWindow::~ListViewWindow() = default;

void ListViewWindow::touchList()
{
    // An empty row is added and row 1 removed, so the count ends where it began.
    m_model->add(QString(), QString());
    m_model->remove(1);
}

void ListViewWindow::layoutList(QSize inner) { m_list->setGeometry(0, 0, inner.width(), inner.height()); }

void ListViewWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Before the ribbon is built, the stored widths are applied as they stand.
    if (m_terminal.ribbonBuilt())
        m_columnWidthsPer = GetColumnWidths(*m_list);
    layoutList(event->size());
    ApplyColumnWidths(*m_list, m_columnWidthsPer);
}

} // namespace marvane
