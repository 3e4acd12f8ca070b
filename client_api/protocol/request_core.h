#pragma once
// The request side every request object of the client API shares: it keeps the request relay
// the session hands it and sends each request through it. A request made before the relay is
// set raises platform::Fault (Object) and sends nothing; a parameter holding a framing marker is
// refused by the session with an InvalidArgument fault, raised to the caller with nothing queued.

#include "session_client/client_server.h"

#include <QStringList>

#include <memory>

namespace orbiton {

class RequestParameters;

class RequestCore : public qdc::IClientServer
{
public:
    // Keeps the relay; a later one replaces it.
    void SetEventManager(std::shared_ptr<qdg::CEventManager> vEventManager) override;

protected:
    // Hands one request (a token and its fifty parameters) to the session through the relay.
    void Request(qint16 token, const RequestParameters &params);
    void Request(qint16 token, const QStringList &params);

private:
    std::shared_ptr<qdg::CEventManager> m_eventManager;
};

} // namespace orbiton
