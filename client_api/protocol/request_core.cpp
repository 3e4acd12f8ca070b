/*
 * Sends each request of the client API through the relay kept by SetEventManager; the
 * RequestParameters overload only turns its fifty texts into a list and takes the same path.
 */
#include "client_api/protocol/request_core.h"

#include "client_api/protocol/request_parameters.h"
#include "general/event_manager.h"
#include "platform/fault.h"

namespace orbiton {

void RequestCore::SetEventManager(std::shared_ptr<qdg::CEventManager> vEventManager)
{
    m_eventManager = std::move(vEventManager);
}

void RequestCore::Request(qint16 token, const RequestParameters &params)
{
    Request(token, params.list());
}

void RequestCore::Request(qint16 token, const QStringList &params)
{
    // This is checked on every call, so a request made before SetEventManager, or after it was
    // given a null pointer, stops here.
    if (!m_eventManager)
        throw platform::Fault(platform::FaultKind::Object,
                              QStringLiteral("No request relay is set: request %1 is not sent").arg(token));
    m_eventManager->RequestFromServer(token, params);
}

} // namespace orbiton
