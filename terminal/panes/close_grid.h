#pragma once
// The close-positions pane's grid: four columns of cells under a fixed header row (row 0),
// driven through a current cell as the pane's operations move it. A cell holds its text, an
// exact back colour (or none: never coloured), a picture id with its alignment and a text
// alignment. The grid keeps its own row order and never sorts.
//
// Rows are numbered as the grid numbers them: 0 the header, 1.. the rows below it. The item
// model shows rows 1.. and takes its header captions from row 0.
//
// The rows may be derived from other lists and left stale while those change many times in
// one batch (a login of many accounts loads one book per account): the refill then runs once,
// at the end of the batch or before the first read or write of the grid's rows, whichever comes
// first. Until then the views see the rows as they were.

#include "terminal/shell/refresh_scheduler.h"

#include <QAbstractTableModel>
#include <QRgb>
#include <QStyledItemDelegate>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace marvane {

// A tick is a cell's back colour: white unticked, 254,255,255 ticked. These two record the
// selection and are not painted: such cells show the palette's base as the other lists do.
inline constexpr QRgb UntickedColour = 0xFFFFFFu;
inline constexpr QRgb TickedColour = 0xFEFFFFu;

struct GridCell
{
    QString text;
    // An Action cell's price to close at: the cell then shows "Close At " and the price, made
    // when read (a price wave rewrites every position row of the grid).
    std::optional<double> closeAt;
    std::optional<QRgb> back; // none: never coloured
    int picture = 0;          // 0: none
    int pictureAlignment = 0; // 1 left-centre, 2 left-bottom
    int textAlignment = 0;    // 0 the grid's own, 1 left-centre
    friend bool operator==(const GridCell &, const GridCell &) = default;

    // The text the cell shows.
    QString shown() const;
};

struct GridRow
{
    std::array<GridCell, 4> cells;
};

class ClosePosGrid final : public QAbstractTableModel, private RefreshClient
{
    Q_OBJECT
public:
    static constexpr int Columns = 4;
    // Item-data roles of the cells beside the usual ones.
    enum Role { PictureRole = Qt::UserRole + 1, PictureAlignmentRole };

    // With a scheduler, cell writes are announced once per batch over the changed span (a
    // price rewrites every position row); without one, each at once.
    explicit ClosePosGrid(QObject *parent = nullptr, RefreshScheduler *scheduler = nullptr);
    ~ClosePosGrid() override;

    // --- the grid's rows (row 0 the header)
    int Rows() const;
    const std::vector<GridRow> &rows() const;
    // Replaces every row at once, announced as one reset.
    void reset(std::vector<GridRow> rows);
    // Inserts one row before grid row `row` (1..Rows()), announced as an insert.
    void insertRow(int row, GridRow cells);

    // --- a derived grid: `refill` rebuilds the rows (ending with reset()).
    void setRefill(std::function<void()> refill) { m_refill = std::move(refill); }
    // The rows are out of date; without a scheduler they are refilled at once.
    void setStale();
    bool stale() const { return m_stale; }

    // --- cells; a row or column out of range raises a Fault (Subscript)
    const GridCell &cell(int row, int column) const;
    QString TextMatrix(int row, int column) const { return cell(row, column).shown(); }
    void setTextMatrix(int row, int column, const QString &text);
    // The cell shows "Close At " and the price.
    void setCloseAt(int row, int column, double price);
    void setBackColor(int row, int column, QRgb colour);
    void setPicture(int row, int column, int picture, int alignment);

    // --- the current cell
    int Row() const;
    int Col() const;
    void setRow(int row);
    void setCol(int column);
    const GridCell &current() const { return cell(m_row, m_col); }

    // --- the item model
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    GridCell &edit(int row, int column);
    void changed(int row, int column);
    void askForBatch();
    void flushChanges() override;
    // Runs a pending refill: every read and write of the rows comes here first.
    void settle() const;

    RefreshScheduler *m_scheduler;
    bool m_batchAsked = false;
    std::function<void()> m_refill;
    mutable bool m_stale = false;
    // The changed span since the last batch (grid rows and columns); first > last: none.
    int m_firstRow = 0, m_lastRow = -1, m_firstColumn = 0, m_lastColumn = -1;
    std::vector<GridRow> m_rows;
    int m_row = 0;
    int m_col = 0;
};

// The grid's pictures, drawn in code: 101 the Action cells' shading (300 x 15), 104 a ticked
// and 105 an empty check box (18 x 16). A null image for any other id.
QImage closeGridPicture(int id);

// The width a cell's picture and text take as the delegate paints them, with a small margin
// after the text.
int closeGridCellWidth(const QString &text, int picture, const QFontMetrics &metrics);

// Paints a cell's back colour (other than a tick's), its picture and its text; text on a light
// ground is dark. The check boxes 104 and 105 are drawn by the style in the picture's place, so
// that they follow the palette as the other lists' check boxes do.
class ClosePosDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace marvane
