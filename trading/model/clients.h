#pragma once
// Every node of the client tree the logged-in user may see, keyed by client id. The collection
// owns the nodes; parents and children are linked by non-owning references.

#include "trading/model/client.h"
#include "trading/model/keyed_set.h"

namespace kestro {

class CAccount;

class CClients : public KeyedSet<CClient>, public ISafeObject
{
public:
    ~CClients() override;

    // Links every node whose parent is listed to that parent (parents that arrived late).
    void SetClientsParents();
    // Adds a node; links it to its parent when the parent is already listed. No object, and
    // nothing changes (no parent's children list included), when the id is already listed or
    // the parameter list cannot be loaded.
    std::shared_ptr<CClient> Add(qint32 ClientID, const QString &Spreads, const QVariant &ParentID,
                                 ClientTypeEnum vClientType, bool EnableInterest, LiquidationTypeEnum LiqType,
                                 double LiqPoint, const QString &fname, const QString &sname, const QString &tname,
                                 const QString &lname, const QString &Username, const CSymbols &Symbols,
                                 const std::shared_ptr<CGenerals> &Generals, qint16 ClientOrServer,
                                 CommCalcTypeEnum CommCalcType);
    bool AccountExists(qint32 vAccountID) const;
    // True when the ids are equal or ParentID is an ancestor of ChildID. A cycle in the parent
    // links answers false instead of walking forever.
    bool isChild(qint32 ChildID, qint32 ParentID) const;
    void InitializeParams(const CSymbols &Symbols, qint16 ClientOrServer);
    void RefreshSymbols(const CSymbols &Symbols);
    // The first account with that id in any node, in collection order.
    std::shared_ptr<CAccount> AccountByAccountID(qint32 vAccountID) const;
    // The account only under its own node.
    std::shared_ptr<CAccount> Account(qint32 ClientID, qint32 AccountID) const;
    // False when the node is not listed. Its children stay listed.
    bool Remove(const QString &key);
    bool Remove(int position);
    // Moves a node under a new parent (see the implementation for a parent that is not listed).
    void ClientParentChanged(qint32 ClientID, qint32 ParnetID);
    // The first node whose first name, trimmed and upper-cased, equals Name treated the same.
    std::shared_ptr<CClient> ClientByName(const QString &Name) const;
    std::shared_ptr<CClient> ClientByUserName(const QString &Username) const;

    void Deallocate() override { releaseAll(m_items); }

private:
    std::shared_ptr<CClient> parentOf(const QVariant &ParentID) const;
    bool removeNode(std::shared_ptr<CClient> node);
};

} // namespace kestro
