/*
 * Shows a ReportModel through its own ReportSortModel, so every row on screen passes through the
 * proxy. Public positions are the store's, counted from 1; viewIndex and mapToSource translate
 * them to and from the shown rows. Header clicks run a three-step cycle through sortBy and
 * clearSort, kept in m_sortColumn and m_sortOrder alongside the proxy's state. dataChanged is
 * clipped to the rows on screen, and mouse events are passed on as signals after the tree view has
 * handled them.
 */
#include "terminal/shell/report_view.h"

#include "terminal/shell/report_cell_delegate.h"
#include "terminal/shell/report_model.h"
#include "terminal/shell/report_sort_model.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPoint>

#include <algorithm>

namespace marvane {

ReportView::ReportView(QWidget *parent) : QTreeView(parent), m_sort(new ReportSortModel(this))
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false); // the header's clicks are handled below, in three steps
    header()->setSectionsClickable(true);
    // The indicator appears only once sortBy sets a column.
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &ReportView::headerClicked);
    setModel(m_sort);
    setItemDelegate(new ReportCellDelegate(m_sort, this)); // owned as a child object
}

ReportView::~ReportView() = default;

void ReportView::setReportModel(ReportModel *model)
{
    m_sort->setReportModel(model);
    // A new store always starts in its own order.
    clearSort();
}

void ReportView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // The rows are flat and of one height, so only the changed rows on screen need anything.
    // The tree view's own handling visits every row of the range, which for one price over
    // thousands of rows costs more than the repaint.
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.parent().isValid()) {
        // Invalid ranges and ranges under a parent take the tree view's handling unchanged.
        QTreeView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // The rows at the viewport's top and bottom edges bound what is shown; when the rows end above
    // the bottom, the last model row stands in. Example: rows 40..69 shown and a change over
    // 0..999 passes on only 40..69.
    const QModelIndex first = indexAt(QPoint(0, 0));
    const QModelIndex last = indexAt(QPoint(0, viewport()->height() - 1));
    const int shownTop = first.isValid() ? first.row() : 0;
    const int shownBottom = last.isValid() ? last.row() : model()->rowCount() - 1;
    const int top = std::max(topLeft.row(), shownTop);
    const int bottom = std::min(bottomRight.row(), shownBottom);
    if (top > bottom)
        return; // nothing of it on screen
    QTreeView::dataChanged(model()->index(top, topLeft.column()), model()->index(bottom, bottomRight.column()), roles);
}

ReportModel *ReportView::reportModel() const
{
    return m_sort->reportModel();
}

int ReportView::selectedPosition() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Positions count from 1, leaving 0 for none: store row 4 gives 5, and an unmapped row (-1)
    // gives 0.
    return rows.isEmpty() ? 0 : m_sort->mapToSource(rows.first()).row() + 1;
}

void ReportView::selectPosition(int position)
{
    // Out-of-range positions, or rows not yet placed in the sorted order, give an invalid index
    // and clear the selection.
    const QModelIndex index = viewIndex(position, 0);
    if (!index.isValid()) {
        selectionModel()->clearSelection();
        return;
    }
    // Makes the row current and the only selected one, whole row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int ReportView::positionAt(const QPoint &viewportPoint) const
{
    const QModelIndex index = indexAt(viewportPoint);
    return index.isValid() ? m_sort->mapToSource(index).row() + 1 : 0;
}

QRect ReportView::cellRect(int position, int column) const
{
    const QModelIndex index = viewIndex(position, column);
    return index.isValid() ? visualRect(index) : QRect();
}

void ReportView::sortBy(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    m_sort->sort(column, order);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, order);
}

void ReportView::clearSort()
{
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    m_sort->sort(-1);
    header()->setSortIndicatorShown(false);
}

void ReportView::headerClicked(int column)
{
    // A new column sorts ascending, the same ascending column turns descending, and descending
    // returns to the store's order.
    if (column != m_sortColumn)
        sortBy(column, Qt::AscendingOrder);
    else if (m_sortOrder == Qt::AscendingOrder)
        sortBy(column, Qt::DescendingOrder);
    else
        clearSort();
}

QModelIndex ReportView::viewIndex(int position, int column) const
{
    const ReportModel *model = reportModel();
    // Positions run from 1 to the store's count, and the store row is one less.
    if (!model || position < 1 || position > model->count() || column < 0 || column >= model->columnCount())
        return {};
    return m_sort->mapFromSource(model->index(position - 1, column));
}

void ReportView::mousePressEvent(QMouseEvent *event)
{
    // The base handler runs first, so selection and current index already reflect the click when
    // the signal goes out.
    QTreeView::mousePressEvent(event);
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void ReportView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    emit mouseReleased(event->button(), event->modifiers(), event->position().toPoint());
}

void ReportView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    emit mouseDoubleClicked(event->button(), event->modifiers(), event->position().toPoint());
}

} // namespace marvane
