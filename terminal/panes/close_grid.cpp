#include "terminal/panes/close_grid.h"

#include "platform/fault.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace marvane {

ClosePosGrid::ClosePosGrid(QObject *parent, RefreshScheduler *scheduler)
    : QAbstractTableModel(parent), m_scheduler(scheduler), m_rows(2)
{
}

ClosePosGrid::~ClosePosGrid()
{
    if (m_scheduler)
        m_scheduler->withdraw(this);
}

void ClosePosGrid::reset(std::vector<GridRow> rows)
{
    beginResetModel();
    m_lastRow = -1; // the reset announces every cell
    m_rows = std::move(rows);
    if (m_rows.empty())
        m_rows.resize(1);
    m_row = std::min(m_row, Rows() - 1);
    endResetModel();
}

const GridCell &ClosePosGrid::cell(int row, int column) const
{
    if (row < 0 || row >= Rows() || column < 0 || column >= Columns)
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("No grid cell at row %1, column %2").arg(row).arg(column));
    return m_rows[size_t(row)].cells[size_t(column)];
}

GridCell &ClosePosGrid::edit(int row, int column) { return const_cast<GridCell &>(cell(row, column)); }

void ClosePosGrid::changed(int row, int column)
{
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, column, column);
    } else if (!m_scheduler) {
        emit dataChanged(index(row - 1, column), index(row - 1, column));
    } else if (m_lastRow < m_firstRow) {
        m_firstRow = m_lastRow = row;
        m_firstColumn = m_lastColumn = column;
        m_scheduler->request(this);
    } else {
        m_firstRow = std::min(m_firstRow, row);
        m_lastRow = std::max(m_lastRow, row);
        m_firstColumn = std::min(m_firstColumn, column);
        m_lastColumn = std::max(m_lastColumn, column);
    }
}

void ClosePosGrid::flushChanges()
{
    if (m_lastRow < m_firstRow)
        return;
    const int first = m_firstRow;
    const int last = std::min(m_lastRow, Rows() - 1);
    m_lastRow = -1;
    if (first <= last)
        emit dataChanged(index(first - 1, m_firstColumn), index(last - 1, m_lastColumn));
}

void ClosePosGrid::setTextMatrix(int row, int column, const QString &text)
{
    GridCell &c = edit(row, column);
    if (c.text == text)
        return;
    c.text = text;
    changed(row, column);
}

void ClosePosGrid::setBackColor(int row, int column, QRgb colour)
{
    GridCell &c = edit(row, column);
    if (c.back == colour)
        return;
    c.back = colour;
    changed(row, column);
}

void ClosePosGrid::setPicture(int row, int column, int picture, int alignment)
{
    GridCell &c = edit(row, column);
    c.picture = picture;
    c.pictureAlignment = alignment;
    changed(row, column);
}

void ClosePosGrid::setRow(int row)
{
    cell(row, 0);
    m_row = row;
}

void ClosePosGrid::setCol(int column)
{
    cell(0, column);
    m_col = column;
}

int ClosePosGrid::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Rows() - 1; }

int ClosePosGrid::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Columns; }

QVariant ClosePosGrid::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() + 1 >= Rows())
        return {};
    const GridCell &c = m_rows[size_t(index.row() + 1)].cells[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return c.text;
    case Qt::BackgroundRole:
        return c.back ? QVariant(QColor::fromRgb(*c.back)) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case PictureRole:
        return c.picture ? QVariant(c.picture) : QVariant();
    case PictureAlignmentRole:
        return c.pictureAlignment;
    default:
        return {};
    }
}

QVariant ClosePosGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Columns)
        return m_rows.front().cells[size_t(section)].text;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ClosePosGrid::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

// --- pictures

QImage closeGridPicture(int id)
{
    if (id == 101) {
        QImage image(300, 15, QImage::Format_RGB888);
        QPainter painter(&image);
        QLinearGradient shade(0, 0, 0, 14);
        shade.setColorAt(0, QColor(227, 229, 228));
        shade.setColorAt(1, QColor(206, 222, 226));
        painter.fillRect(image.rect(), shade);
        return image;
    }
    if (id == 104 || id == 105) {
        QImage image(18, 16, QImage::Format_RGB888);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.fillRect(1, 0, 16, 2, Qt::black);  // the 2-pixel border of a 16 x 16 square
        painter.fillRect(1, 14, 16, 2, Qt::black);
        painter.fillRect(1, 0, 2, 16, Qt::black);
        painter.fillRect(15, 0, 2, 16, Qt::black);
        if (id == 104) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::black, 2));
            painter.drawPolyline(QPolygonF{{5, 8}, {8, 11}, {13, 4}});
        }
        return image;
    }
    return {};
}

// --- painting

namespace {

bool isLight(const QColor &colour) { return colour.lightnessF() > 0.6; }

// Where a cell's text starts and what of it is drawn: a box picture stands before the text,
// in place of the description's leading blanks.
struct CellText
{
    int left = 3;
    QString shown;
};

CellText cellText(const QModelIndex &index)
{
    CellText cell;
    cell.shown = index.data(Qt::DisplayRole).toString();
    const QVariant pictureId = index.data(ClosePosGrid::PictureRole);
    if (pictureId.isValid() && pictureId.toInt() != 101) {
        cell.left = closeGridPicture(pictureId.toInt()).width() + 4;
        cell.shown = cell.shown.trimmed();
    }
    return cell;
}

} // namespace

void ClosePosDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect area = option.rect;
    const QVariant back = index.data(Qt::BackgroundRole);
    bool lightGround = back.isValid() && isLight(back.value<QColor>());
    if (back.isValid())
        painter->fillRect(area, back.value<QColor>());

    const QVariant pictureId = index.data(ClosePosGrid::PictureRole);
    if (pictureId.isValid()) {
        const QImage picture = closeGridPicture(pictureId.toInt());
        const int alignment = index.data(ClosePosGrid::PictureAlignmentRole).toInt();
        const int top = alignment == 2 ? area.bottom() + 1 - picture.height()
                                       : area.top() + (area.height() - picture.height()) / 2;
        painter->setClipRect(area);
        painter->drawImage(QPoint(area.left(), top), picture);
        if (pictureId.toInt() == 101)
            lightGround = true;
    }

    const CellText cell = cellText(index);
    if (!cell.shown.isEmpty()) {
        painter->setPen(lightGround ? QColor(20, 20, 20) : option.palette.color(QPalette::Text));
        const int textLeft = area.left() + cell.left;
        const QRect textArea(textLeft, area.top(), area.right() - textLeft, area.height());
        painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, cell.shown);
    }
    painter->restore();
}

QSize ClosePosDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), 18));
    // The width of what paint draws, with a small margin after the text.
    const CellText cell = cellText(index);
    size.setWidth(cell.left + option.fontMetrics.horizontalAdvance(cell.shown) + 6);
    return size;
}

} // namespace marvane
