#pragma once
// A list in report view over a ReportModel: no root decoration, uniform row heights, one
// selected row, and a header whose clicks sort the view (ascending, descending, then the
// store's own order again). Every position this view takes or gives is the store's, whatever
// the order shown.

#include <QTreeView>

namespace marvane {

class ReportModel;
class ReportSortModel;

class ReportView : public QTreeView
{
    Q_OBJECT

public:
    explicit ReportView(QWidget *parent = nullptr);
    ~ReportView() override;

    void setReportModel(ReportModel *model);
    ReportModel *reportModel() const;

    // The store position of the selected row; 0 when none.
    int selectedPosition() const;
    void selectPosition(int position);
    // The store position of the row under a viewport point; 0 when there is none.
    int positionAt(const QPoint &viewportPoint) const;
    // Where a cell is shown, in viewport coordinates (for in-place editors); empty when hidden.
    QRect cellRect(int position, int column) const;

    // Sorting as the header's clicks set it: column -1 is the store's order.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void sortBy(int column, Qt::SortOrder order);
    void clearSort();

signals:
    // Mouse presses, releases and double clicks on the rows' area, also where no row is.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &point);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &point);
    void mouseDoubleClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &point);

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void headerClicked(int column);
    QModelIndex viewIndex(int position, int column) const;

    ReportSortModel *m_sort; // owned as a child object
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace marvane
