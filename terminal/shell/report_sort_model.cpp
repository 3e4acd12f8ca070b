#include "terminal/shell/report_sort_model.h"

#include "terminal/shell/report_model.h"

namespace marvane {

ReportSortModel::ReportSortModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

void ReportSortModel::setReportModel(ReportModel *model)
{
    m_model = model;
    setSourceModel(model);
}

bool ReportSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!m_model)
        return QSortFilterProxyModel::lessThan(left, right);
    return m_model->sortsBefore(left.row(), right.row(), left.column());
}

} // namespace marvane
