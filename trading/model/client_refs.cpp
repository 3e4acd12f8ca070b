/*
 * Resolves references to live client nodes and keys each one by its client's id, keeping one
 * reference per id.
 */
#include "trading/model/client_refs.h"

#include "platform/fault.h"
#include "trading/model/client.h"
#include "trading/model/model_numbers.h"

namespace kestro {

QString CClientRef::IndexKey() const
{
    const auto client = Client();
    if (!client)
        objectNotSet();
    return idKey(client->ClientID());
}

std::shared_ptr<CClient> CClientRef::Client() const
{
    // The reference is held weakly, so a freed node gives no object here.
    return liveTarget(m_client);
}

std::shared_ptr<CClientRef> CClientRefs::Add(const std::shared_ptr<CClient> &Client)
{
    // A released node is refused just as a missing one is.
    if (!Client || Client->isReleased())
        return {};
    const QString key = idKey(Client->ClientID());
    // The old entry is removed first, so each id keeps only its newest reference.
    m_items.Remove(key);
    auto ref = std::make_shared<CClientRef>();
    ref->setClient(Client);
    m_items.Add(ref, key);
    return ref;
}

} // namespace kestro
