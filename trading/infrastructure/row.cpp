/*
 * Holds two things that share only the delimiter. The first is a row value that starts Null and
 * grows with each AddCell. The second is a cell list that Add fills by splitting text and that
 * Count and Item read.
 */
#include "trading/infrastructure/row.h"

#include "platform/variants.h"

#include "general/framing.h"

#include "platform/fault.h"

namespace kestro {

CRow::CRow()
    : m_delimiter(qdg::framing::CellDelimiter.toString())
    , m_rowVal(QVariant::fromValue(nullptr))
{
}

void CRow::Add(const QString &vStrings)
{
    // Empty text gives an empty list rather than one empty cell, so Count then returns 0.
    if (vStrings.isEmpty())
        m_cells = QStringList();
    else if (m_delimiter.isEmpty())
        m_cells = QStringList{vStrings};
    else
        m_cells = vStrings.split(m_delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

qint32 CRow::Count() const
{
    if (!m_cells)
        throw platform::Fault(platform::FaultKind::Subscript, QStringLiteral("The row has not been split yet"));
    return qint32(m_cells->size());
}

QString CRow::Item(qint32 Index) const
{
    if (Index < 1 || Index > Count())
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("Cell %1 is outside the row").arg(Index));
    return m_cells->at(Index - 1);
}

void CRow::NewRow()
{
    m_rowVal = QVariant::fromValue(nullptr);
}

void CRow::AddCell(const QVariant &CellVal)
{
    const QString text = platform::variantText(CellVal);
    qdg::framing::checkCellText(text, m_delimiter, QStringLiteral("a cell"));
    if (platform::isNull(m_rowVal))
        m_rowVal = CellVal;
    else
        m_rowVal = platform::variantText(m_rowVal) + m_delimiter + text;
}

} // namespace kestro
