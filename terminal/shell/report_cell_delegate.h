#pragma once
// Paints the cells of a report view as QStyledItemDelegate does under the terminal's style,
// pixel for pixel, at about half the cost: it reads a cell once (straight from the ReportModel
// behind the view's sort model, or through the item roles of any other model), keeps the fonts,
// their metrics and the widths of the texts it measured between cells, and draws the text with
// one QPainter::drawText instead of building a full style option and laying the text out
// twice. Whatever it does not draw itself (a cell with its own focus frame, an editor open,
// wrapped, several-line or right-to-left text, a background brush, a decoration that is not an
// icon) goes to QStyledItemDelegate unchanged.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QIcon>
#include <QStyledItemDelegate>

namespace marvane {

class ReportSortModel;

class ReportCellDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // `sort` is the view's own model, whose cells are read from its ReportModel directly.
    explicit ReportCellDelegate(const ReportSortModel *sort, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // What a cell shows.
    struct Cell
    {
        QString text;
        QColor colour; // invalid: the palette's text colour
        bool bold = false;
        Qt::Alignment alignment;
        bool hasCheck = false;
        Qt::CheckState check = Qt::Unchecked;
        QIcon icon;
    };

    // The cell from the model; false when only QStyledItemDelegate can draw it.
    bool readCell(const QStyleOptionViewItem &option, const QModelIndex &index, Cell &cell) const;
    bool readRoles(const QModelIndex &index, Cell &cell) const;
    void drawCell(QPainter *painter, const QStyleOptionViewItem &option, const Cell &cell) const;
    // A font the cells are drawn in, with its metrics and the widths of the texts it measured
    // (measuring a text costs as much as shaping it to draw, and most cells of a repaint show
    // the texts they showed before).
    struct Face
    {
        QFont font;
        QFontMetricsF metrics{QFont()};
        QHash<QString, qreal> advances;
        qreal advance(const QString &text);
    };
    // The view's font (bold or not), kept while the view's font stays.
    Face &face(const QStyleOptionViewItem &option, bool bold) const;

    const ReportSortModel *m_sort;
    mutable Face m_faces[2]; // ordinary, bold
    mutable bool m_facesSet = false;
};

} // namespace marvane
