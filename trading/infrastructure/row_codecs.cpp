/*
 * Turns record values into row strings and comma lists, and reads them back. Each builder converts
 * its arguments to text in cell order and passes the list to joinCells, which checks every cell
 * for the delimiter before joining. Splitters read a row through Cells, either one cell at a time
 * with a conversion or, for rows of text only, through readTextCells and a table of field
 * pointers. Comma lists go through CommaGroups, which counts the groups once and checks group and
 * piece bounds only as the reading loop reaches them.
 */
#include "trading/infrastructure/row_codecs.h"

#include "general/framing.h"
#include "platform/date_format.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/variants.h"
#include "trading/infrastructure/generals.h"
#include "trading/infrastructure/string_values.h"

namespace kestro {

namespace {

// It is marked noreturn so that callers such as Cells::operator() need nothing after the check.
[[noreturn]] void subscriptFault(const QString &what)
{
    throw platform::Fault(platform::FaultKind::Subscript, what);
}

[[noreturn]] void nullFault(const char *argument)
{
    throw platform::Fault(platform::FaultKind::InvalidArgument,
                          QStringLiteral("Invalid use of Null (%1)").arg(QLatin1String(argument)));
}

// The cells of one row, read by number from 1.
class Cells
{
public:
    explicit Cells(const QString &row) : m_cells(splitRowCells(row)) {}

    const QString &operator()(qsizetype n) const
    {
        // The index is checked on each lookup, so a short row faults at its first missing cell,
        // after the earlier fields have already been filled.
        if (n < 1 || n > m_cells.size())
            subscriptFault(QStringLiteral("the row has %1 cells, cell %2 was asked for")
                               .arg(m_cells.size())
                               .arg(n));
        return m_cells[n - 1];
    }

private:
    QStringList m_cells;
};

// Reads cells 1..N of a row as text into the fields, in order.
template <std::size_t N>
void readTextCells(const QString &row, QString *const (&fields)[N], bool trimmed)
{
    const Cells cell(row);
    // Field n (0-based) reads cell n + 1. The trimmed flag applies to every field alike.
    for (std::size_t n = 0; n < N; ++n)
        *fields[n] = trimmed ? cell(qsizetype(n) + 1).trimmed() : cell(qsizetype(n) + 1);
}

// Refuses a cell that holds the delimiter: it would shift every later cell of the row.
QString joinCells(const QStringList &cells)
{
    // n + 1 in the message gives the 1-based cell number that a splitter would use.
    for (qsizetype n = 0; n < cells.size(); ++n)
        qdg::framing::checkCellText(cells[n], qdg::framing::CellDelimiter, QStringLiteral("cell %1 of the row").arg(n + 1));
    return cells.join(RowCellDelimiter);
}

// NVL(value, "") as text.
QString textOrEmpty(const QVariant &value)
{
    return platform::variantText(value);
}

// NVL(value, 0) as text.
QString textOrZero(const QVariant &value)
{
    // Empty text gives "0" as well as Null does.
    return platform::isNullOrEmptyText(value) ? QStringLiteral("0") : platform::variantText(value);
}

// A comma list read as groups of `groupSize` pieces. The group count is the piece count
// divided by the group size, rounded (halves to even); a list that is not whole groups
// raises Subscript at the first group or piece that does not exist.
class CommaGroups
{
public:
    CommaGroups(const QString &list, int groupSize)
        : m_pieces(list.split(u',')), m_groupSize(groupSize),
          m_count(platform::roundToInt32(double(m_pieces.size()) / groupSize))
    {
    }

    qint32 count() const { return m_count; }
    void requireGroups() const
    {
        // Short lists round to 0 groups and are refused here. With groups of 9 this means 4 pieces
        // or fewer (4/9 = 0.44), and with groups of 10 it means 5 or fewer, because 0.5 rounds to
        // the even 0.
        if (m_count < 1)
            subscriptFault(QStringLiteral("a list of %1 values holds no whole group of %2")
                               .arg(m_pieces.size())
                               .arg(m_groupSize));
    }
    // The groups' first pieces: 0, size, 2 * size ... while one exists.
    qsizetype pieceCount() const { return m_pieces.size(); }
    void requireSlot(qint32 group) const
    {
        // group is the 0-based group about to be filled. Reaching m_count means the list holds
        // pieces beyond the rounded count, as when 13 pieces round down to 1 group and the loop
        // reaches group 1.
        if (group >= m_count)
            subscriptFault(QStringLiteral("a list of %1 values has values beyond its %2 whole groups")
                               .arg(m_pieces.size())
                               .arg(m_count));
    }
    const QString &piece(qsizetype index) const
    {
        // This is reached when the count rounded up: with 17 pieces in groups of 9 the count is 2,
        // and group 2 asks for piece 17.
        if (index >= m_pieces.size())
            subscriptFault(QStringLiteral("a list of %1 values ends inside a group of %2")
                               .arg(m_pieces.size())
                               .arg(m_groupSize));
        return m_pieces[index];
    }

private:
    QStringList m_pieces;
    int m_groupSize;
    qint32 m_count;
};

} // namespace

QStringList splitRowCells(const QString &row)
{
    if (row.isEmpty())
        return {};
    // Empty pieces are kept, so text that ends with the delimiter has an empty last cell. Only an
    // empty row gives no cells at all, whereas split would have returned one empty cell.
    return row.split(RowCellDelimiter);
}

// ---- Position row

QString posRowString(const PosRowArgs &a)
{
    // Only account and side are refused when Null. The other arguments go straight to their
    // converters.
    if (platform::isNull(a.account))
        nullFault("account");
    if (platform::isNull(a.side))
        nullFault("side");
    // account is written as the leading number of its value. side is that number rounded to an
    // OperationTypeEnum code, which BuySellDesc turns into the text that splitPosRow reads back
    // with BuySellCode.
    const double account = platform::leadingNumberOf(a.account);
    const auto side = OperationTypeEnum(platform::roundToInt32(platform::leadingNumberOf(a.side)));
    // The list is in cell order, which differs from the field order of PosRowArgs. A new cell must
    // take the same position here and in splitPosRow.
    return joinCells({
        CStringValues::NumberToString(a.client),
        platform::numberText(account),
        CStringValues::NumberToString(a.ticket),
        a.time,
        CGenerals::BuySellDesc(side, false),
        CStringValues::NumberToString(a.lots),
        textOrEmpty(a.symbolId).trimmed(),
        CStringValues::NumberToString(a.price),
        CGenerals::SlTpDesc(a.stopLoss),
        CGenerals::SlTpDesc(a.takeProfit),
        CStringValues::NumberToString(a.checked),
        CStringValues::NumberToString(a.originalLots),
        textOrEmpty(a.symbolName),
        CStringValues::NumberToString(a.openInterest),
        textOrEmpty(a.method),
        textOrEmpty(a.note),
    });
}

void splitPosRow(const QString &row, PosRow &out)
{
    const Cells cell(row);
    out.client = platform::toInt32(cell(1));
    out.account = platform::toInt32(cell(2));
    // Only the ticket is trimmed before its strict read. client, account, symbolId and checked are
    // read untrimmed.
    out.ticket = platform::toInt32(cell(3).trimmed());
    out.time = cell(4);
    out.side = CGenerals::BuySellCode(cell(5));
    out.lots = platform::leadingNumber(cell(6));
    out.symbolId = platform::toInt32(cell(7));
    out.price = platform::leadingNumber(cell(8));
    out.stopLossMarker = cell(9);
    out.takeProfitMarker = cell(10);
    out.checked = platform::toInt16(cell(11));
    out.originalLots = platform::leadingNumber(cell(12));
    out.symbolName = cell(13);
    out.openInterest = platform::leadingNumber(cell(14));
    out.method = cell(15);
    out.note = cell(16);
}

// ---- Pending-order row

QString orderRowString(const OrderRowArgs &a)
{
    return joinCells({
        CStringValues::NumberToString(a.ticket),
        a.time,
        platform::variantText(a.side),
        CStringValues::NumberToString(a.lots),
        textOrEmpty(a.symbolId).trimmed(),
        textOrEmpty(a.price),
        textOrEmpty(a.kind),
        textOrEmpty(a.positionTicket),
        textOrEmpty(a.stopLoss),
        textOrEmpty(a.takeProfit),
        textOrEmpty(a.status),
        textOrEmpty(a.note),
    });
}

void splitOrderRow(const QString &row, OrderRow &out)
{
    // The pointer table is in cell order. readTextCells takes its length from the array, so each
    // pointer added here reads one more cell.
    QString *const fields[] = {&out.ticket, &out.time, &out.side, &out.lots,
                               &out.symbolId, &out.price, &out.kind, &out.positionTicket,
                               &out.stopLoss, &out.takeProfit, &out.status, &out.note};
    // Cells are copied untrimmed, so any spacing the builder wrote comes back as it was.
    readTextCells(row, fields, false);
}

// ---- Order-audit row

QString orderAuditRowString(const OrderAuditRowArgs &a, const QDateTime &now)
{
    // orderType and side are cast to qint32 so that their numeric codes are written. The time
    // comes from the caller's now rather than being read here.
    return joinCells({
        platform::numberText(a.client),
        platform::numberText(a.account),
        platform::numberText(qint32(a.orderType)),
        platform::numberText(a.orderId),
        platform::numberText(a.status),
        textOrZero(a.ioId),
        textOrZero(a.cpIoId).trimmed(),
        platform::formatDateTime(now, u"dd/mm/yyyy hh:nn:ss"),
        platform::variantText(a.newBuy).trimmed(),
        platform::variantText(a.newSell).trimmed(),
        platform::variantText(a.amount).trimmed(),
        platform::variantText(a.symbolId).trimmed(),
        platform::variantText(a.oldBuy).trimmed(),
        platform::variantText(a.oldSell).trimmed(),
        platform::numberText(qint32(a.side)),
        a.comment,
    });
}

void splitOrderAuditRow(const QString &row, OrderAuditRow &out)
{
    // There are sixteen pointers, in the order in which orderAuditRowString writes the cells.
    QString *const fields[] = {&out.client, &out.account, &out.orderType, &out.orderId,
                               &out.status, &out.ioId, &out.cpIoId, &out.time,
                               &out.newBuy, &out.newSell, &out.amount, &out.symbolId,
                               &out.oldBuy, &out.oldSell, &out.side, &out.comment};
    readTextCells(row, fields, false);
}

// ---- Account-history row

QString historyRowString(const HistoryRowArgs &a)
{
    // Cell order here must match the pointer table in splitHistoryRow for the first 17 cells.
    return joinCells({
        CStringValues::NumberToString(a.ticket),
        a.time,
        platform::variantText(a.type),
        CStringValues::NumberToString(a.symbolId),
        CStringValues::NumberToString(a.lots),
        CStringValues::NumberToString(a.side),
        a.openTime,
        CStringValues::NumberToString(a.openPrice),
        CStringValues::NumberToString(a.closePrice),
        CStringValues::NumberToString(a.accTransAmount),
        CStringValues::NumberToString(a.comm),
        CStringValues::NumberToString(a.interest),
        CStringValues::NumberToString(a.checked),
        CStringValues::NumberToString(a.refPrice),
        textOrEmpty(a.profit),
        a.symbolName,
        a.method,
        a.note,
    });
}

void splitHistoryRow(const QString &row, HistoryRow &out)
{
    QString *const fields[] = {&out.ticket, &out.time, &out.type, &out.symbolId, &out.lots,
                               &out.side, &out.openTime, &out.openPrice, &out.closePrice,
                               &out.accTransAmount, &out.comm, &out.interest, &out.checked,
                               &out.refPrice, &out.profit, &out.symbolName, &out.note};
    // Unlike the other text splitters, this one trims every cell.
    readTextCells(row, fields, true);
}

// ---- Client-parameter list

qint32 splitClientParameters(const QString &list, ClientParameterArrays &out)
{
    // Whitespace-only text counts as blank. Any other text must hold at least one rounded group,
    // or requireGroups faults before out is touched.
    if (list.trimmed().isEmpty())
        return 0;
    const CommaGroups groups(list, 9);
    groups.requireGroups();
    const qint32 n = groups.count();
    // The arrays are resized, not cleared, so elements keep their old values until they are
    // overwritten. A fault partway through leaves old and new values mixed.
    out.symbolId.resize(n);
    out.spread.resize(n);
    out.sourcePlus.resize(n);
    out.limitOffset.resize(n);
    out.stopOffset.resize(n);
    out.commission.resize(n);
    out.maxLots.resize(n);
    out.minLots.resize(n);
    out.priceOffset.resize(n);
    qint32 i = 0;
    // k steps through the group starts 0, 9, 18 and so on. When the count rounded down, as with 13
    // pieces, the loop reaches one more group than n and requireSlot faults on it.
    for (qsizetype k = 0; k < groups.pieceCount(); k += 9, ++i) {
        groups.requireSlot(i);
        out.symbolId[i] = platform::toInt32(groups.piece(k));
        // spread is stored as the text itself, with no conversion.
        out.spread[i] = groups.piece(k + 1);
        out.sourcePlus[i] = platform::toInt16(groups.piece(k + 2));
        out.limitOffset[i] = platform::toDouble(groups.piece(k + 3));
        out.stopOffset[i] = platform::toDouble(groups.piece(k + 4));
        out.commission[i] = platform::toDouble(groups.piece(k + 5));
        out.maxLots[i] = platform::toDouble(groups.piece(k + 6));
        out.minLots[i] = platform::leadingNumber(groups.piece(k + 7));
        // priceOffset is the leading number rounded to a 16-bit whole number.
        out.priceOffset[i] = platform::roundToInt16(platform::leadingNumber(groups.piece(k + 8)));
    }
    // A normal return needs exactly 9 * n pieces, so i then equals n.
    return i;
}

QString parametersString(const ClientParameterArrays &p)
{
    QStringList values;
    // Only the seven-value form is written. sourcePlus and priceOffset are never read, so their
    // sizes are not checked.
    for (qsizetype i = 0; i < p.symbolId.size(); ++i) {
        if (i >= p.spread.size() || i >= p.limitOffset.size() || i >= p.stopOffset.size()
            || i >= p.commission.size() || i >= p.maxLots.size() || i >= p.minLots.size())
            subscriptFault(QStringLiteral("the parameter arrays are shorter than the symbol ids"));
        const QString spread = textOrEmpty(p.spread[i]);
        // A comma in spread would split it into two values, so the check uses a comma rather than
        // the row delimiter.
        qdg::framing::checkCellText(spread, u",", QStringLiteral("spread %1").arg(i + 1));
        values << platform::numberText(p.symbolId[i]) << spread
               << platform::numberText(p.limitOffset[i]) << platform::numberText(p.stopOffset[i])
               << platform::numberText(p.commission[i]) << platform::numberText(p.maxLots[i])
               << platform::numberText(p.minLots[i]);
    }
    return values.join(u',');
}

// ---- Closed-position list

qint16 splitClosesPos(const QString &list, ClosedPositionArrays &out)
{
    // Only empty text returns 0 here. Whitespace-only text is read as a list of one piece, rounds
    // to 0 groups and faults, unlike in splitClientParameters.
    if (list.isEmpty())
        return 0;
    const CommaGroups groups(list, 10);
    groups.requireGroups();
    // The group count is narrowed to the 16-bit return type.
    const qint16 n = platform::roundToInt16(groups.count());
    QStringList *const arrays[] = {&out.openTicket, &out.closeTicket, &out.closeLots,
                                   &out.closePrice, &out.closeRefPrice, &out.closeTime,
                                   &out.closeComm, &out.closeInt, &out.closeProfit, &out.openTime};
    // Each array is cleared before it is resized, so every element starts empty.
    // splitClientParameters resizes in place instead.
    for (QStringList *array : arrays) {
        array->clear();
        array->resize(n);
    }
    qint16 i = 0;
    for (qsizetype k = 0; k < groups.pieceCount(); k += 10, ++i) {
        groups.requireSlot(i);
        // Piece k + j goes to the j-th array, so the order of the arrays is the order of values
        // within each group.
        for (qsizetype j = 0; j < 10; ++j)
            (*arrays[j])[i] = groups.piece(k + j);
    }
    // As with the parameter list, a normal return means exactly 10 * n pieces, and i then equals
    // n.
    return i;
}

} // namespace kestro
