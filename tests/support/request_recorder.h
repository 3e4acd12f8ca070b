#pragma once
// Records the requests a request object sends: owns the request relay (a qdg::CEventManager),
// listens to its ERequestFromServer and keeps each token with its fifty parameters. Hand it to
// the object under test with SetEventManager(recorder.eventManager()).

#include "general/event_manager.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace testsupport {

struct RecordedRequest
{
    qint16 token = 0;
    QStringList params; // p1 ... p50 as the relay raised them

    bool operator==(const RecordedRequest &) const = default;
};

class RequestRecorder
{
public:
    RequestRecorder()
        : m_connection(m_events->ERequestFromServer.connect(
              [this](qint16 &token, QStringList &params) { m_requests.append({token, params}); }))
    {
    }

    std::shared_ptr<qdg::CEventManager> eventManager() const { return m_events; }
    const QList<RecordedRequest> &requests() const { return m_requests; }
    qsizetype count() const { return m_requests.size(); }
    // The latest request; a default one (token 0, no parameters) when there is none.
    RecordedRequest last() const { return m_requests.isEmpty() ? RecordedRequest{} : m_requests.last(); }
    void clear() { m_requests.clear(); }

private:
    std::shared_ptr<qdg::CEventManager> m_events = std::make_shared<qdg::CEventManager>();
    platform::Event<qint16 &, QStringList &>::ScopedConnection m_connection;
    QList<RecordedRequest> m_requests;
};

} // namespace testsupport
