/*
 * Provides the close-position grid as a table model whose row 0 holds the column headers and rows
 * from 1 the cells a view shows, along with the pictures and delegate that paint them. Writers
 * change cells through the set methods, which record a changed rectangle: with a scheduler it is
 * announced once as one dataChanged in flushChanges, without one each change is announced at once.
 * A refill function rebuilds the rows lazily through settle when the grid is stale; every grid
 * accessor settles first, while the item-model reads show the rows as they stand. The delegate
 * draws the background, a picture or a style check box, and the text elided to the cell.
 */
#include "terminal/panes/close_grid.h"

#include "platform/fault.h"
#include "platform/numbers.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace marvane {

// Two rows to start: the header row and one data row.
ClosePosGrid::ClosePosGrid(QObject *parent, RefreshScheduler *scheduler)
    : QAbstractTableModel(parent), m_scheduler(scheduler), m_rows(2)
{
}

// Withdraws from the scheduler so a pending batch never reaches a destroyed grid.
ClosePosGrid::~ClosePosGrid()
{
    if (m_scheduler)
        m_scheduler->withdraw(this);
}

int ClosePosGrid::Rows() const
{
    settle();
    return int(m_rows.size());
}

const std::vector<GridRow> &ClosePosGrid::rows() const
{
    settle();
    return m_rows;
}

int ClosePosGrid::Row() const
{
    settle();
    return m_row;
}

int ClosePosGrid::Col() const
{
    settle();
    return m_col;
}

void ClosePosGrid::setStale()
{
    // Without a refill function, marking stale does nothing.
    if (!m_refill)
        return;
    m_stale = true;
    // With a scheduler the refill waits for the batch; without one it runs now.
    if (m_scheduler)
        askForBatch();
    else
        settle();
}

void ClosePosGrid::settle() const
{
    if (!m_stale)
        return;
    // Cleared before the refill runs, so an accessor called during the refill returns at once
    // instead of refilling again.
    m_stale = false;
    m_refill();
}

void ClosePosGrid::askForBatch()
{
    // A grid already waiting for its batch reports one more write instead of asking twice.
    if (m_batchAsked) {
        m_scheduler->wrote();
        return;
    }
    m_batchAsked = true;
    m_scheduler->request(this);
}

void ClosePosGrid::reset(std::vector<GridRow> rows)
{
    // A refill replaces what it was asked for; a reset from elsewhere replaces the rows too.
    m_stale = false;
    beginResetModel();
    m_lastRow = -1; // the reset announces every cell
    m_rows = std::move(rows);
    // An empty row set becomes just the header row, so m_rows.front() always exists and the view
    // sees 0 rows.
    if (m_rows.empty())
        m_rows.resize(1);
    // The current row is kept inside the new rows: row 5 with 3 rows becomes 2.
    m_row = std::min(m_row, int(m_rows.size()) - 1);
    endResetModel();
}

void ClosePosGrid::insertRow(int row, GridRow cells)
{
    settle();
    // Valid positions are 1 to Rows(); the new row takes grid position `row` and the old one moves
    // down. With 3 rows (header and two), insertRow(3, cells) appends grid row 3, model row 2.
    if (row < 1 || row > Rows())
        throw platform::Fault(platform::FaultKind::Subscript, QStringLiteral("No grid row %1 to insert at").arg(row));
    beginInsertRows({}, row - 1, row - 1);
    m_rows.insert(m_rows.begin() + row, std::move(cells));
    // The changed span and the current cell move with the rows below.
    if (m_firstRow >= row && m_lastRow >= m_firstRow) {
        ++m_firstRow;
        ++m_lastRow;
    }
    if (m_row >= row)
        ++m_row;
    endInsertRows();
}

const GridCell &ClosePosGrid::cell(int row, int column) const
{
    settle();
    // Row 0 (the headers) is valid here; anything outside the rows or the Columns columns throws a
    // subscript fault.
    if (row < 0 || row >= Rows() || column < 0 || column >= Columns)
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("No grid cell at row %1, column %2").arg(row).arg(column));
    return m_rows[size_t(row)].cells[size_t(column)];
}

// The cast only drops the const that cell adds; the grid itself is not const here.
GridCell &ClosePosGrid::edit(int row, int column) { return const_cast<GridCell &>(cell(row, column)); }

void ClosePosGrid::changed(int row, int column)
{
    // A header change is announced at once, never batched.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, column, column);
    } else if (!m_scheduler) {
        // Grid row r is model row r - 1, because grid row 0 is the header.
        emit dataChanged(index(row - 1, column), index(row - 1, column));
    } else if (m_lastRow < m_firstRow) {
        m_firstRow = m_lastRow = row;
        m_firstColumn = m_lastColumn = column;
        askForBatch();
    } else {
        // Later changes widen the rectangle: (2, 1) then (5, 3) give rows 2 to 5 and columns 1 to
        // 3, announced as model rows 1 to 4.
        m_scheduler->wrote();
        m_firstRow = std::min(m_firstRow, row);
        m_lastRow = std::max(m_lastRow, row);
        m_firstColumn = std::min(m_firstColumn, column);
        m_lastColumn = std::max(m_lastColumn, column);
    }
}

void ClosePosGrid::flushChanges()
{
    // Cleared first, so a change made during the emit asks for a new batch.
    m_batchAsked = false;
    // A refill resets the model, which clears the rectangle, so nothing more is announced after
    // it.
    settle(); // a refill announces itself, as a reset
    if (m_lastRow < m_firstRow)
        return;
    const int first = m_firstRow;
    // Clamped to the last grid row that still exists.
    const int last = std::min(m_lastRow, Rows() - 1);
    m_lastRow = -1;
    if (first <= last)
        emit dataChanged(index(first - 1, m_firstColumn), index(last - 1, m_lastColumn));
}

QString GridCell::shown() const
{
    // A close price, when set, is shown in place of the text.
    return closeAt ? QStringLiteral("Close At ") + platform::numberText(*closeAt) : text;
}

void ClosePosGrid::setTextMatrix(int row, int column, const QString &text)
{
    GridCell &c = edit(row, column);
    // An unchanged plain text is not announced; a cell showing a price is always rewritten.
    if (!c.closeAt && c.text == text)
        return;
    c.text = text;
    c.closeAt.reset();
    changed(row, column);
}

void ClosePosGrid::setCloseAt(int row, int column, double price)
{
    GridCell &c = edit(row, column);
    // Equal prices show equal texts (NaN never equals itself: it is written each time).
    if (c.closeAt == price)
        return;
    c.text.clear();
    c.closeAt = price;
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
    // There is no equality check: each call announces the cell.
    c.picture = picture;
    c.pictureAlignment = alignment;
    changed(row, column);
}

void ClosePosGrid::setRow(int row)
{
    // An invalid row throws before m_row changes.
    cell(row, 0); // settles first
    m_row = row;
}

void ClosePosGrid::setCol(int column)
{
    // Row 0 always exists, so only the column is checked.
    cell(0, column);
    m_col = column;
}

// The item model shows the rows as they are, stale or not: a view's read never refills.
int ClosePosGrid::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()) - 1; }

int ClosePosGrid::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Columns; }

QVariant ClosePosGrid::data(const QModelIndex &index, int role) const
{
    // Model row r reads grid row r + 1; rows past the end give an empty value.
    if (!index.isValid() || index.row() + 1 >= int(m_rows.size()))
        return {};
    const GridCell &c = m_rows[size_t(index.row() + 1)].cells[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return c.shown();
    case Qt::BackgroundRole:
        // No colour set gives an invalid value, so the view keeps its default background.
        return c.back ? QVariant(QColor::fromRgb(*c.back)) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case PictureRole:
        // Picture 0 counts as none.
        return c.picture ? QVariant(c.picture) : QVariant();
    case PictureAlignmentRole:
        return c.pictureAlignment;
    default:
        return {};
    }
}

QVariant ClosePosGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Headers show row 0's plain text; a close price set there is not shown.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Columns)
        return m_rows.front().cells[size_t(section)].text;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ClosePosGrid::flags(const QModelIndex &index) const
{
    // Cells are enabled but neither selectable nor editable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

// --- pictures

namespace {

constexpr int ShadingPicture = 101;

QSize pictureSize(int id)
{
    if (id == ShadingPicture)
        return {300, 15};
    // The same two identifiers the painting code names TickedBox and EmptyBox.
    if (id == 104 || id == 105)
        return {18, 16};
    // Other identifiers give an empty size.
    return {};
}

} // namespace

QImage closeGridPicture(int id)
{
    if (id == ShadingPicture) {
        QImage image(pictureSize(id), QImage::Format_RGB888);
        QPainter painter(&image);
        // The gradient runs over the first 14 pixel rows; the last of the 15 rows keeps the end
        // colour.
        QLinearGradient shade(0, 0, 0, 14);
        shade.setColorAt(0, QColor(227, 229, 228));
        shade.setColorAt(1, QColor(206, 222, 226));
        painter.fillRect(image.rect(), shade);
        return image;
    }
    if (id == 104 || id == 105) {
        QImage image(pictureSize(id), QImage::Format_RGB888);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The frame covers columns 1 to 16, leaving a 1-pixel white column on each side of the
        // 18-pixel image.
        painter.fillRect(1, 0, 16, 2, Qt::black);  // the 2-pixel border of a 16 x 16 square
        painter.fillRect(1, 14, 16, 2, Qt::black);
        painter.fillRect(1, 0, 2, 16, Qt::black);
        painter.fillRect(15, 0, 2, 16, Qt::black);
        if (id == 104) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::black, 2));
            // Only the ticked box gets the tick mark.
            painter.drawPolyline(QPolygonF{{5, 8}, {8, 11}, {13, 4}});
        }
        return image;
    }
    // Unknown identifiers give a null image.
    return {};
}

// --- painting

namespace {

constexpr int TickedBox = 104;
constexpr int EmptyBox = 105;

// A light background gets dark text in paint.
bool isLight(const QColor &colour) { return colour.lightnessF() > 0.6; }

bool isTick(const QColor &colour)
{
    // The alpha byte is masked off; a background in either tick colour counts as no background and
    // is not filled.
    const QRgb rgb = colour.rgb() & RGB_MASK;
    return rgb == UntickedColour || rgb == TickedColour;
}

bool isCheckBox(int picture) { return picture == TickedBox || picture == EmptyBox; }

// The style's item check box, centred where the picture would stand.
void drawCheckBox(QPainter *painter, const QStyleOptionViewItem &option, const QRect &place, bool ticked)
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem box(option);
    // The side is the smallest of the style's indicator width and height and the picture's height.
    const int side = std::min({style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget),
                               style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget), place.height()});
    box.rect = QRect(0, 0, side, side);
    box.rect.moveCenter(place.center());
    // The on or off state comes only from `ticked`, and the box is always drawn enabled.
    box.state = (option.state & ~(QStyle::State_On | QStyle::State_Off)) | QStyle::State_Enabled
        | (ticked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

// Where a cell's text starts and what of it is drawn: a box picture stands before the text,
// in place of the description's leading blanks.
struct CellText
{
    // Text starts 3 pixels from the cell's left edge unless a box picture comes first.
    int left = 3;
    QString shown;
};

// picture 0: none.
CellText cellText(const QString &text, int picture)
{
    // Without a box the text is kept as is; with one it starts at 18 + 4 = 22 pixels and is
    // trimmed.
    if (!isCheckBox(picture))
        return {3, text};
    return {pictureSize(picture).width() + 4, text.trimmed()};
}

CellText cellText(const QModelIndex &index)
{
    return cellText(index.data(Qt::DisplayRole).toString(), index.data(ClosePosGrid::PictureRole).toInt());
}

} // namespace

int closeGridCellWidth(const QString &text, int picture, const QFontMetrics &metrics)
{
    const CellText cell = cellText(text, picture);
    // Picture offset plus text plus 6 pixels: a box cell with 50 pixels of text needs 22 + 50 + 6
    // = 78.
    return cell.left + metrics.horizontalAdvance(cell.shown) + 6;
}

void ClosePosDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect area = option.rect;
    const QVariant back = index.data(Qt::BackgroundRole);
    // Without a fill the text keeps the palette's colour unless a picture is drawn.
    const bool painted = back.isValid() && !isTick(back.value<QColor>());
    bool lightGround = painted && isLight(back.value<QColor>());
    if (painted)
        painter->fillRect(area, back.value<QColor>());

    const QVariant pictureId = index.data(ClosePosGrid::PictureRole);
    // Invalid when the cell has no picture, since data returns nothing for 0.
    if (pictureId.isValid()) {
        const QImage picture = closeGridPicture(pictureId.toInt());
        const int alignment = index.data(ClosePosGrid::PictureAlignmentRole).toInt();
        // Alignment 2 puts the picture at the bottom, anything else centres it: in a 20-pixel cell
        // from 0, a 16-pixel picture starts at 4 or at 2.
        const int top = alignment == 2 ? area.bottom() + 1 - picture.height()
                                       : area.top() + (area.height() - picture.height()) / 2;
        const QRect place(QPoint(area.left(), top), picture.size());
        // Clipped to the cell so the 300-pixel shading cannot spill into the next cells.
        painter->setClipRect(area);
        if (isCheckBox(pictureId.toInt())) {
            drawCheckBox(painter, option, place, pictureId.toInt() == TickedBox);
        } else {
            painter->drawImage(place.topLeft(), picture);
            // A drawn picture is light, so the text on it is drawn dark.
            lightGround = true;
        }
    }

    const CellText cell = cellText(index);
    if (!cell.shown.isEmpty()) {
        painter->setPen(lightGround ? QColor(20, 20, 20) : option.palette.color(QPalette::Text));
        const int textLeft = area.left() + cell.left;
        const QRect textArea(textLeft, area.top(), area.right() - textLeft, area.height());
        // A description that gives way to the Action column ends in an ellipsis.
        painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(cell.shown, Qt::ElideRight, textArea.width()));
    }
    painter->restore();
}

QSize ClosePosDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // At least 18 pixels tall, whatever the style suggests.
    size.setHeight(std::max(size.height(), 18));
    // The width is the same measure paint uses, replacing the base width.
    size.setWidth(closeGridCellWidth(index.data(Qt::DisplayRole).toString(),
                                     index.data(ClosePosGrid::PictureRole).toInt(), option.fontMetrics));
    return size;
}

} // namespace marvane
