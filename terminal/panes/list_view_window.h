#pragma once
// A view window around one report list that fills it, with a picture box and column widths
// kept as percentages (ColumnWidthsPer). A resize first keeps the widths the operator dragged,
// once the main window's ribbon interface exists, then lays the list out and applies the widths.

#include <QString>
#include <QWidget>

class QLabel;

namespace marvane {

class ReportModel;
class ReportView;
class Terminal;

class ListViewWindow : public QWidget
{
    Q_OBJECT
public:
    ListViewWindow(Terminal &terminal, const QString &listName, const QStringList &columns,
                   QWidget *parent = nullptr);
    ~ListViewWindow() override;

    QString ColumnWidthsPer() const { return m_columnWidthsPer; }
    void setColumnWidthsPer(const QString &widths) { m_columnWidthsPer = widths; }

    ReportModel &model() const { return *m_model; }
    ReportView &list() const { return *m_list; }
    QLabel &Picture1() const { return *m_picture; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Where the list goes in a window of this inner size.
    virtual void layoutList(QSize inner);
    // The load of a view whose list is touched once: one empty row added and removed again.
    void touchList();

private:
    Terminal &m_terminal;
    ReportModel *m_model; // child objects
    ReportView *m_list;
    QLabel *m_picture;
    QString m_columnWidthsPer;
};

} // namespace marvane
