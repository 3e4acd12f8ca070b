#pragma once
// CResponse: the server side of a multi-row result in the trading library. Rows are built cell
// by cell; Handle sends the row count and then every row, framing each row message as it goes,
// and rows the client reports lost can be sent again. Each row sent is logged through the
// event manager before it goes out.

#include "trading/infrastructure/data_protocol.h"
#include "trading/infrastructure/event_manager.h"
#include "trading/infrastructure/string_values.h"

#include "platform/socket_connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace kestro {

class CResponse
{
public:
    CResponse();
    CResponse(const CResponse &) = delete;
    CResponse &operator=(const CResponse &) = delete;

    // Sends the rows reported lost, in the order reported, taking each off the list. False on
    // any fault (no connection or event manager, a send failure, a row number that is not a
    // number or lies outside 1 ... Results()); the rows not yet sent then stay on the list.
    bool SendNotRecievedResults();
    // Sends the count message (RESULT_COUNT_TOKEN with the count as its only parameter), then
    // every row as a RESULT_TOKEN message (row number from 1, row text). False on any fault;
    // what was sent stays sent.
    bool Handle();
    // Appends one cell to the row being built.
    void AddCell(const QVariant &CellVal);
    // Stores the row being built and starts the next one. An InvalidProcedureCall fault when no
    // cell was added since the last row.
    void AddRow();
    // Notes a row number the client reports lost.
    void ResultNotRecieved(double ResultID);

    std::shared_ptr<platform::ISocketConnection> Child() const { return m_child; }
    void SetChild(std::shared_ptr<platform::ISocketConnection> child) { m_child = std::move(child); }
    qint32 Results() const { return m_resultCount; }
    bool HasNotRecievedResults() const { return !m_notRecieved.isEmpty(); }
    bool Handled() const { return m_handled; }
    // Not owned: the result set only reports to it while it lives.
    void SetEventManager(const std::shared_ptr<CEventManager> &eventManager) { m_eventManager = eventManager; }

private:
    // Logs row i (from 1) and then sends it. Faults reach the caller.
    void SendRow(double i);
    void NewRow();

    std::shared_ptr<platform::ISocketConnection> m_child;
    QStringList m_results;
    qint32 m_resultCount = 0;
    QString m_notRecieved;
    bool m_handled = false;
    CStringValues m_formatter;
    CDataProtocol m_protocol;
    std::weak_ptr<CEventManager> m_eventManager;
};

} // namespace kestro
