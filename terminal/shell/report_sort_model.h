#pragma once
// The order in which a ReportView shows a ReportModel: the store's own, or sorted by one column
// (numbers by value, texts without letter case). Sorting never touches the store.

#include <QSortFilterProxyModel>

namespace marvane {

class ReportModel;

class ReportSortModel final : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ReportSortModel(QObject *parent = nullptr);
    void setReportModel(ReportModel *model);
    ReportModel *reportModel() const { return m_model; }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    ReportModel *m_model = nullptr;
};

} // namespace marvane
