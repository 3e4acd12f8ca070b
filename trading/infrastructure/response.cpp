/*
 * Keeps each finished row as text in m_results and a comma list of row numbers reported lost. All
 * sending goes through SendRow, which checks the row number, needs both the connection and a live
 * event manager, logs the row and then sends it through m_protocol. Handle and
 * SendNotRecievedResults turn any std::exception they catch into false.
 */
#include "trading/infrastructure/response.h"

#include "trading/infrastructure/tokens_enum.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/variants.h"

#include <limits>

namespace kestro {

namespace {

const QString ListSeparator = QStringLiteral(",");

platform::ISocketConnection &connectionOf(const std::shared_ptr<platform::ISocketConnection> &child)
{
    if (!child)
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("the result set has no connection"));
    return *child;
}

} // namespace

CResponse::CResponse()
{
    NewRow();
}

void CResponse::NewRow()
{
    m_protocol.RowString()->NewRow();
}

void CResponse::AddCell(const QVariant &CellVal)
{
    m_protocol.RowString()->AddCell(m_protocol.ParamValue(platform::variantText(CellVal)));
}

void CResponse::AddRow()
{
    const QVariant row = m_protocol.RowString()->RowVal();
    // The row value stays Null until a cell is added after NewRow, so a row with no cells is
    // refused here.
    if (platform::isNull(row))
        throw platform::Fault(platform::FaultKind::InvalidProcedureCall,
                              QStringLiteral("a result row needs at least one cell"));
    // This is checked before appending, so the count cannot wrap and stays equal to the size of
    // m_results.
    if (m_resultCount == std::numeric_limits<qint32>::max())
        throw platform::Fault(platform::FaultKind::Overflow, QStringLiteral("too many result rows"));
    m_results.append(platform::variantText(row));
    ++m_resultCount;
    NewRow();
}

void CResponse::ResultNotRecieved(double ResultID)
{
    // A comma goes only between entries, so the list never begins or ends with one.
    if (!m_notRecieved.isEmpty())
        m_notRecieved += ListSeparator;
    m_notRecieved += CStringValues::NumberToString(ResultID);
}

bool CResponse::Handle()
{
    try {
        const QString count = CStringValues::NumberToString(m_resultCount);
        connectionOf(m_child).send(m_protocol.Response(RESULT_COUNT_TOKEN, {count}));
        // Rows go out in the order they were built, numbered from 1 as SendRow expects. A fault
        // stops the loop and leaves m_handled false.
        for (qint32 i = 1; i <= m_resultCount; ++i)
            SendRow(i);
        m_handled = true;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool CResponse::SendNotRecievedResults()
{
    try {
        while (!m_notRecieved.isEmpty()) {
            QString rest;
            const QString first = m_formatter.get_first_val(m_notRecieved, rest, ListSeparator);
            // The list is shortened before SendRow runs. If that row fails, it is already off the
            // list and only the entries after it remain.
            m_notRecieved = rest;
            // The text is read as a number and rounded. SendRow's range check then rejects 0,
            // negative numbers and numbers past the count.
            SendRow(platform::roundToInt32(platform::toDouble(first)));
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void CResponse::SendRow(double i)
{
    if (i < 1 || i > m_resultCount)
        throw platform::Fault(platform::FaultKind::Subscript, QStringLiteral("no result row %1").arg(i));
    platform::ISocketConnection &connection = connectionOf(m_child);
    const QString number = CStringValues::NumberToString(i);
    const QString &row = m_results.at(qsizetype(i) - 1);
    const std::shared_ptr<CEventManager> events = m_eventManager.lock();
    if (!events)
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("the result set has no event manager"));
    const QString line = QStringLiteral("Dispatcher sent row ") + number + QStringLiteral(" <<") + row
        + QStringLiteral(">>") + QStringLiteral(" to ") + m_protocol.SessionDescription(connection);
    // The row is logged before it is sent, so a row whose send fails still appears in the log.
    events->TriggerEvent(AddLogEntryEvent, {line, QStringLiteral("2")});
    connection.send(m_protocol.Response(RESULT_TOKEN, {number, row}));
}

} // namespace kestro
