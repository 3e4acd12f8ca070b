/*
 * Presents a ReportModel either in its own row order or stably sorted by one column, using two
 * index vectors. m_toSource gives the store row for each proxy row, and m_fromSource is its
 * inverse, with -1 for store rows that have no place yet. setReportModel routes the store's
 * signals to the source* handlers. While unsorted, those handlers pass announcements on unchanged;
 * while sorted, they patch the vectors and announce rows at their sorted places. order builds the
 * permutation and renumber rebuilds the inverse, while relayout wraps order in one layout change
 * so persistent indexes follow their store rows.
 */
#include "terminal/shell/report_sort_model.h"

#include "terminal/shell/report_model.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace marvane {

ReportSortModel::ReportSortModel(QObject *parent) : QAbstractProxyModel(parent) {}

void ReportSortModel::setReportModel(ReportModel *model)
{
    // Reset begins before the old store is disconnected and ends only after ordering, so views
    // never read counts from a half-switched proxy.
    beginResetModel();
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_model = model;
    QAbstractProxyModel::setSourceModel(model);
    if (model) {
        m_connections = {
            connect(model, &QAbstractItemModel::dataChanged, this, &ReportSortModel::sourceDataChanged),
            connect(model, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged),
            connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                    &ReportSortModel::sourceRowsAboutToBeInserted),
            connect(model, &QAbstractItemModel::rowsInserted, this, &ReportSortModel::sourceRowsInserted),
            connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                    &ReportSortModel::sourceRowsAboutToBeRemoved),
            connect(model, &QAbstractItemModel::rowsRemoved, this, &ReportSortModel::sourceRowsRemoved),
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &ReportSortModel::sourceAboutToBeReset),
            connect(model, &QAbstractItemModel::modelReset, this, &ReportSortModel::sourceReset),
            // The store changes no layout of its own; taken as a reset should one come.
            connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
                    &ReportSortModel::sourceAboutToBeReset),
            connect(model, &QAbstractItemModel::layoutChanged, this, &ReportSortModel::sourceReset),
        };
    }
    // A kept sort column applies to the new store too; with no store, sorted() is false and order,
    // which reads m_model, is not reached.
    if (sorted())
        order();
    endResetModel();
}

// --- sorting

void ReportSortModel::sort(int column, Qt::SortOrder order)
{
    // Returning to the store's order when already there emits nothing.
    if (column < 0 && m_column < 0)
        return;
    // The order is stored even for column -1, so sortOrder reports the last one given.
    m_order = order;
    if (column >= 0) {
        m_column = column;
        relayout();
        return;
    }
    // Back to the store's order.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are mapped to the store while the vectors still hold the sorted order;
    // once they are cleared, sorted() is false and mapFromSource is the identity, so each index
    // lands on its store row.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after << mapToSource(index);
    m_column = -1;
    m_toSource.clear();
    m_fromSource.clear();
    for (QModelIndex &index : after)
        index = mapFromSource(index);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ReportSortModel::order()
{
    // Starts from the identity, e.g. five store rows give 0 1 2 3 4; a sort column at or past the
    // store's column count leaves it that way.
    m_toSource.resize(size_t(m_model->count()));
    std::iota(m_toSource.begin(), m_toSource.end(), 0);
    const int column = m_column;
    if (column < m_model->columnCount()) {
        // Stable sort keeps equal rows in store order, and descending swaps the comparison's
        // arguments rather than reversing, so equal rows 2 and 4 stay as 2, 4 in both directions.
        if (m_order == Qt::AscendingOrder)
            std::stable_sort(m_toSource.begin(), m_toSource.end(),
                             [this, column](int l, int r) { return m_model->sortsBefore(l, r, column); });
        else
            std::stable_sort(m_toSource.begin(), m_toSource.end(),
                             [this, column](int l, int r) { return m_model->sortsBefore(r, l, column); });
    }
    renumber();
}

void ReportSortModel::renumber()
{
    // Sized by the store's count, not by m_toSource, so store rows not yet placed keep -1; e.g.
    // m_toSource 2 0 1 gives m_fromSource 1 2 0.
    m_fromSource.assign(size_t(m_model->count()), -1);
    for (size_t i = 0; i < m_toSource.size(); ++i) {
        if (size_t(m_toSource[i]) < m_fromSource.size())
            m_fromSource[size_t(m_toSource[i])] = int(i);
    }
}

void ReportSortModel::relayout()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::pair<int, int>> places; // store row and column of each
    places.reserve(size_t(before.size()));
    // Sorting never moves store positions, so each persistent index is recorded by its store place
    // and mapped back through the new order afterwards.
    for (const QModelIndex &index : before) {
        const QModelIndex source = mapToSource(index);
        places.emplace_back(source.row(), source.column());
    }
    if (m_model)
        order();
    QModelIndexList after;
    after.reserve(before.size());
    for (const auto &[row, column] : places)
        after << (m_model && row >= 0 ? mapFromSource(m_model->index(row, column)) : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// --- the store's announcements

void ReportSortModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                        const QList<int> &roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    if (!sorted()) {
        emit dataChanged(index(topLeft.row(), topLeft.column()), index(bottomRight.row(), bottomRight.column()), roles);
        return;
    }
    // Only a change covering the sort column in the display role, or naming no roles, can move
    // rows; any other change leaves the order as it is.
    const bool orderMoves = topLeft.column() <= m_column && m_column <= bottomRight.column() &&
                            (roles.isEmpty() || roles.contains(Qt::DisplayRole));
    if (orderMoves)
        relayout();
    // The changed rows lie anywhere in the sorted order: the whole span of rows is announced
    // (a view repaints only what of it is on screen).
    if (const int rows = rowCount(); rows > 0)
        emit dataChanged(index(0, topLeft.column()), index(rows - 1, bottomRight.column()), roles);
}

void ReportSortModel::sourceAboutToBeReset()
{
    // A bulk load adds and removes rows inside the store's reset: until the reset ends the
    // proxy shows the rows the views know, as a sorted proxy does with its kept order.
    m_rowsDuringReset = rowCount();
    // The saved count is set before beginResetModel so rowCount keeps answering the old size while
    // the store is mid-reset.
    beginResetModel();
}

void ReportSortModel::sourceReset()
{
    // Cleared before order so rowCount gives the new size when the reset ends.
    m_rowsDuringReset.reset();
    if (sorted())
        order();
    endResetModel();
}

void ReportSortModel::sourceRowsAboutToBeInserted(const QModelIndex &parent, int first, int last)
{
    // Sorted, nothing is announced yet: the rows are placed in sourceRowsInserted once the store
    // holds them.
    if (!parent.isValid() && !sorted())
        beginInsertRows({}, first, last);
}

void ReportSortModel::sourceRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (!sorted()) {
        endInsertRows();
        return;
    }
    // The new rows come in at the end, then take their places in one sort.
    const int added = last - first + 1;
    for (int &source : m_toSource) {
        if (source >= first)
            source += added;
    }
    const int end = int(m_toSource.size());
    beginInsertRows({}, end, end + added - 1);
    for (int row = first; row <= last; ++row)
        m_toSource.push_back(row);
    // The store already holds the new rows here, so m_fromSource grows to the new count.
    renumber();
    endInsertRows();
    relayout();
}

void ReportSortModel::sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (!sorted()) {
        beginRemoveRows({}, first, last);
        return;
    }
    // Each removed store row is found in the sorted order, and the rows are removed one by one
    // from the highest proxy row down, since they need not be adjacent and a lower removal would
    // shift the higher ones; e.g. store rows at proxy rows 5 and 1 remove 5, then 1.
    std::vector<int> gone;
    for (int row = first; row <= last; ++row)
        gone.push_back(m_fromSource[size_t(row)]);
    std::sort(gone.begin(), gone.end(), std::greater<>());
    for (const int row : gone) {
        beginRemoveRows({}, row, row);
        m_toSource.erase(m_toSource.begin() + row);
        // The store still has its old count here, so the removed store rows read -1 until
        // sourceRowsRemoved renumbers.
        renumber();
        endRemoveRows();
    }
}

void ReportSortModel::sourceRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (!sorted()) {
        endRemoveRows();
        return;
    }
    // Entries above the gap close it up: removing store rows 2..3 turns 4 into 2 and 5 into 3.
    const int removed = last - first + 1;
    for (int &source : m_toSource) {
        if (source > last)
            source -= removed;
    }
    renumber();
}

// --- the item model

QModelIndex ReportSortModel::index(int row, int column, const QModelIndex &parent) const
{
    // Flat list: only top-level rows exist, so any valid parent has none.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex ReportSortModel::parent(const QModelIndex &) const
{
    return {};
}

QModelIndex ReportSortModel::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

int ReportSortModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_model)
        return 0;
    // While the store resets, the views still see the count they knew.
    if (m_rowsDuringReset)
        return *m_rowsDuringReset;
    return sorted() ? int(m_toSource.size()) : m_model->rowCount();
}

int ReportSortModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_model ? 0 : m_model->columnCount();
}

bool ReportSortModel::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && rowCount() > 0;
}

QModelIndex ReportSortModel::mapToSource(const QModelIndex &proxyIndex) const
{
    // Indexes of other models are refused.
    if (!m_model || !proxyIndex.isValid() || proxyIndex.model() != this)
        return {};
    const int row = proxyIndex.row();
    if (!sorted())
        return m_model->index(row, proxyIndex.column());
    // A row past the permutation maps to an invalid store index.
    return size_t(row) < m_toSource.size() ? m_model->index(m_toSource[size_t(row)], proxyIndex.column())
                                           : QModelIndex();
}

QModelIndex ReportSortModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!m_model || !sourceIndex.isValid() || sourceIndex.model() != m_model)
        return {};
    const int row = sourceIndex.row();
    if (!sorted())
        return index(row, sourceIndex.column());
    // Store rows outside the inverse or marked -1 have no proxy row yet.
    return size_t(row) < m_fromSource.size() && m_fromSource[size_t(row)] >= 0
               ? index(m_fromSource[size_t(row)], sourceIndex.column())
               : QModelIndex();
}

QVariant ReportSortModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_model)
        return {};
    // Vertical sections are proxy rows, so the header of the mapped store row is shown; horizontal
    // sections pass through.
    if (orientation == Qt::Vertical) {
        const QModelIndex source = mapToSource(index(section, 0));
        return source.isValid() ? m_model->headerData(source.row(), orientation, role) : QVariant();
    }
    return m_model->headerData(section, orientation, role);
}

} // namespace marvane
