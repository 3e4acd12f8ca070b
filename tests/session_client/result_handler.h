/*
 * A test handler that records the results the session delivers as one readable string each, in
 * arrival order. HasThisToken answers only for the token set given at construction.
 * SetEventManager stores the relay that request sends through.
 */
#pragma once
// A result handler for tests: claims a set of tokens, records every result it receives, and can
// send requests through the relay the session gave it.

#include "session_client/client_server.h"

#include <QStringList>
#include <set>

namespace sessiontest {

class RecordingHandler : public qdc::IClientServer
{
public:
    explicit RecordingHandler(std::set<qint16> tokens, QString name = QStringLiteral("h"))
        : m_tokens(std::move(tokens)), m_name(std::move(name))
    {
    }

    void OneRowResultreceived(qint16 token, qint16 n, const QStringList &values) override
    {
        // For example, token 104, n 3 and values x, "" and z give "h one(104,3,x||z)": empty
        // values stay visible as adjacent bars.
        results << QStringLiteral("%1 one(%2,%3,%4)").arg(m_name).arg(token).arg(n).arg(values.join('|'));
    }
    void MultiRowsResultsreceived(qint16 token, bool noRows, const qdc::ResultRows &rows, qint32 count,
                                  qint16 cells) override
    {
        QStringList lines;
        for (const QStringList &row : rows)
            lines << row.join('|');
        // Cells are joined by '|' and rows by ';'. For example, two rows, no empty flag and one
        // cell count give "h multi(105,0,2,1,a|b;c|)".
        results << QStringLiteral("%1 multi(%2,%3,%4,%5,%6)")
                       .arg(m_name)
                       .arg(token)
                       .arg(noRows)
                       .arg(count)
                       .arg(cells)
                       .arg(lines.join(';'));
    }
    bool HasThisToken(qint16 token) override { return m_tokens.count(token) > 0; }
    void SetEventManager(std::shared_ptr<qdg::CEventManager> events) override { relay = std::move(events); }

    // relay is empty until SetEventManager has run, so the handler must be added to a session
    // before this is called.
    void request(qint16 token, const QStringList &params = {}) { relay->RequestFromServer(token, params); }

    std::shared_ptr<qdg::CEventManager> relay;
    QStringList results;

private:
    std::set<qint16> m_tokens;
    QString m_name;
};

} // namespace sessiontest
