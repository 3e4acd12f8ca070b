#pragma once
// One row of cells joined by a delimiter ("R,@" unless changed): built cell by cell with
// NewRow/AddCell/RowVal, or split with Add and read with Count/Item.

#include "trading/infrastructure/safe_object.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace kestro {

class CRow : public ISafeObject
{
public:
    CRow();

    // Splits vStrings at every delimiter into the cells (empty pieces kept; the empty text gives
    // no cells).
    void Add(const QString &vStrings);
    // Cells of the last Add; a Subscript fault before the first Add.
    qint32 Count() const;
    // Cell Index, counted from 1; a Subscript fault outside 1..Count or before the first Add.
    QString Item(qint32 Index) const;

    void NewRow();
    // The first cell becomes RowVal as given (text, number or Null); every later one appends the
    // delimiter and the cell's text (a Null cell appends nothing after the delimiter). A cell
    // holding the delimiter raises platform::Fault (InvalidArgument) and is not added.
    void AddCell(const QVariant &CellVal);
    QString Delimiter() const { return m_delimiter; }
    void SetDelimiter(const QString &delimiter) { m_delimiter = delimiter; }
    // Null when the row has no cell yet.
    QVariant RowVal() const { return m_rowVal; }

    // The row holds no objects.
    void Deallocate() override {}

private:
    QString m_delimiter;
    QVariant m_rowVal;
    std::optional<QStringList> m_cells;
};

} // namespace kestro
