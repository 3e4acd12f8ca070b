#pragma once
// The order in which a ReportView shows a ReportModel: the store's own, or sorted by one column
// (figures and numbers by value, texts without letter case). Sorting never touches the store.
//
// In the store's order the rows map one to one and every announcement of the store passes on
// as it is, without a look at any row: a price wave over thousands of rows costs the proxy
// nothing. Sorted, a change in the sort column sorts the rows again (one layout change), and
// inserted or removed rows are announced at their places in the sorted order.

#include <QAbstractProxyModel>

#include <optional>
#include <vector>

namespace marvane {

class ReportModel;

class ReportSortModel final : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit ReportSortModel(QObject *parent = nullptr);
    void setReportModel(ReportModel *model);
    ReportModel *reportModel() const { return m_model; }

    // column -1: the store's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_column; }
    Qt::SortOrder sortOrder() const { return m_order; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool sorted() const { return m_column >= 0 && m_model; }
    // Sorts m_toSource (all the store's rows) and renumbers m_fromSource.
    void order();
    void renumber();
    // Sorts again as one layout change, keeping the views' persistent indexes on their rows.
    void relayout();

    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    void sourceAboutToBeReset();
    void sourceReset();
    void sourceRowsAboutToBeInserted(const QModelIndex &parent, int first, int last);
    void sourceRowsInserted(const QModelIndex &parent, int first, int last);
    void sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void sourceRowsRemoved(const QModelIndex &parent, int first, int last);

    ReportModel *m_model = nullptr;
    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    // Sorted only: proxy row -> store row and back.
    std::vector<int> m_toSource;
    std::vector<int> m_fromSource;
    // While the store resets: the row count from before, the one the views know.
    std::optional<int> m_rowsDuringReset;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace marvane
