/*
 * Implements COClient by forwarding each getter to the shared client node through client(), which
 * passes m_client to pointed on every call, so values are read fresh and setClient can repoint the
 * view at any time.
 */
#include "client_api/facade/o_client.h"

#include "client_api/facade/view_access.h"
#include "trading/model/client.h"

#include <utility>

namespace orbiton {

const kestro::CClient &COClient::client() const { return pointed(m_client); }

void COClient::setClient(std::shared_ptr<kestro::CClient> value) { m_client = std::move(value); }
qint32 COClient::ClientID() const { return client().ClientID(); }
QString COClient::FirstName() const { return client().FirstName(); }
QString COClient::SecondName() const { return client().SecondName(); }
QString COClient::ThirdName() const { return client().ThirdName(); }
QString COClient::LastName() const { return client().LastName(); }
QString COClient::FullName() const { return client().FullName(); }
kestro::ClientTypeEnum COClient::ClientType() const { return client().ClientType(); }

} // namespace orbiton
