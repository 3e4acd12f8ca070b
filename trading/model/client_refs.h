#pragma once
// Non-owning references to client nodes: a node's list of children and the per-symbol set of
// clients with alerts. A reference never keeps a node alive and never yields a node that its
// owner has released.

#include "trading/model/reference_set.h"

namespace kestro {

class CClient;

class CClientRef : public ISafeObject
{
public:
    // The node's id as decimal text; a fault when there is no node.
    QString IndexKey() const;
    // No object once the node has been released or freed.
    std::shared_ptr<CClient> Client() const;
    void setClient(const std::shared_ptr<CClient> &v) { m_client = v; }

    void Deallocate() override { m_client.reset(); }
    bool isLive() const { return bool(Client()); }

private:
    std::weak_ptr<CClient> m_client;
};

class CClientRefs : public ReferenceSet<CClientRef>
{
public:
    // Replaces any reference already listed under the node's id. No object when there is no
    // node.
    std::shared_ptr<CClientRef> Add(const std::shared_ptr<CClient> &Client);
};

} // namespace kestro
