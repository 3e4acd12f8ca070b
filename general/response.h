#pragma once
// CResponse: the server side of a multi-row result for one request of one client connection.
// It collects the row messages, sends the row count and then every row, and later sends again
// the rows the client reports lost. Each sent message is logged through the event manager.

#include "general/event_manager.h"
#include "general/protocol.h"
#include "general/secure.h"
#include "general/string_values.h"
#include "platform/socket_connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace qdg {

class CResponse
{
public:
    CResponse();
    CResponse(const CResponse &) = delete;
    CResponse &operator=(const CResponse &) = delete;

    // Sends the rows reported lost, in the order reported, taking each off the list. False on
    // any fault (no connection, a send or log failure, a row number that is not a number or lies
    // outside 1 ... Results()); the rows not yet sent then stay on the list.
    bool SendNotRecievedResults();
    // Sends the count message (RESULT_COUNT_TOKEN, the count as its first parameter) and every
    // row in the order added. False on any fault; what was sent stays sent.
    bool Handle();
    // Stores the complete text of one row message (usually a RESULT_TOKEN response whose first
    // parameter is the row number from 1 and the second the row text), sent unchanged.
    void AddResult(const QString &Rslt);
    // Notes a row number the client reports lost.
    void ResultNotRecieved(double ResultID);

    std::shared_ptr<platform::ISocketConnection> Child() const { return m_child; }
    void SetChild(std::shared_ptr<platform::ISocketConnection> child) { m_child = std::move(child); }
    // The number of stored rows, as a double.
    QVariant Results() const { return QVariant(m_resultCount); }
    bool HasNotRecievedResults() const { return !m_notRecieved.isEmpty(); }
    bool Handled() const { return m_handled; }
    // Not owned: the result set only reports to it while it lives.
    void SetEventManager(const std::shared_ptr<CEventManager> &eventManager) { m_eventManager = eventManager; }

private:
    // Sends one text and logs it (level 2). Faults reach the caller.
    void SendRow(const QString &text);

    std::shared_ptr<platform::ISocketConnection> m_child;
    QStringList m_results;
    double m_resultCount = 0;
    QString m_notRecieved;
    bool m_handled = false;
    CStringValues m_formatter;
    CDataProtocol m_protocol;
    CSecure m_coder;
    std::weak_ptr<CEventManager> m_eventManager;
};

} // namespace qdg
