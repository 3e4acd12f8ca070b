/*
 * Sends a stored multi-row result to one client connection. Handle sends the count message and
 * then each row; SendNotRecievedResults resends the rows whose numbers ResultNotRecieved collected
 * as comma-joined text. SendRow codes, sends and logs each message.
 */
#include "general/response.h"

#include "general/connection_tag.h"
#include "general/low_level_tokens.h"
#include "platform/fault.h"
#include "platform/numbers.h"

namespace qdg {

namespace {

const QString ListSeparator = QStringLiteral(",");

} // namespace

CResponse::CResponse() = default;

void CResponse::AddResult(const QString &Rslt)
{
    m_results.append(Rslt);
    m_resultCount += 1;
}

void CResponse::ResultNotRecieved(double ResultID)
{
    // Reporting 3 and then 7 leaves the two numbers' texts joined by a comma.
    if (!m_notRecieved.isEmpty())
        m_notRecieved += ListSeparator;
    m_notRecieved += m_formatter.NumberToString(ResultID);
}

bool CResponse::Handle()
{
    try {
        // The session client reads the number of rows from the first parameter.
        const QString count = m_formatter.NumberToString(m_resultCount);
        SendRow(m_protocol.Response(RESULT_COUNT_TOKEN, {count}));
        for (const QString &row : std::as_const(m_results))
            SendRow(row);
        // Set only after every row has gone out.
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
            // The entry leaves the list before it is checked or sent, so after a fault that entry
            // is gone and only the later ones remain.
            m_notRecieved = rest;
            // Row numbers count from 1, so number 3 sends m_results.at(2).
            const qint32 row = platform::roundToInt32(platform::toDouble(first));
            if (row < 1 || row > m_results.size())
                throw platform::Fault(platform::FaultKind::Subscript,
                                      QStringLiteral("no result row %1").arg(row));
            SendRow(m_results.at(row - 1));
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void CResponse::SendRow(const QString &text)
{
    platform::ISocketConnection &connection = connectiontag::connectionOf(m_child.get());
    connection.send(m_coder.Code(text));
    const QString line = QStringLiteral("Dispatcher sends msg to ") + connection.peerAddress() + u'('
        + QString::number(connection.localPort()) + QStringLiteral(") [") + connectiontag::sidText(&connection)
        + QStringLiteral("]: ") + text;
    const std::shared_ptr<CEventManager> events = m_eventManager.lock();
    // Checked after the send, so a missing event manager faults when the text has already been
    // sent.
    if (!events)
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("the result set has no event manager"));
    events->TriggerEvent(AddLogEntryEvent, line, QStringLiteral("2"), QString());
}

} // namespace qdg
