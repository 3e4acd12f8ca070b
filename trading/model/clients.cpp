/*
 * Implements the client collection: adding nodes and linking them into the parent tree, walking
 * ancestors, finding accounts across nodes, removing and moving nodes, and looking nodes up by
 * name. Parent links come from ParentID, either when a node is added or later through
 * SetClientsParents. Each link is mirrored in the parent's ChildrenClients, which Remove and
 * ClientParentChanged update before they change the collection.
 */
#include "trading/model/clients.h"

#include "platform/fault.h"
#include "platform/variants.h"
#include "trading/model/accounts.h"
#include "trading/model/client_refs.h"
#include "trading/model/model_numbers.h"

namespace kestro {

namespace {

QString comparable(const QString &text)
{
    // For example, " abc " and "ABC" compare equal.
    return text.trimmed().toUpper();
}

} // namespace

CClients::~CClients()
{
    CClients::Deallocate();
}

std::shared_ptr<CClient> CClients::parentOf(const QVariant &ParentID) const
{
    // A null ParentID means a root node. Otherwise the id's text is looked up, and a parent that
    // is not listed gives no object.
    if (platform::isNull(ParentID))
        return {};
    return Item(platform::strictVariantText(ParentID));
}

std::shared_ptr<CClient> CClients::Add(qint32 ClientID, const QString &Spreads, const QVariant &ParentID,
                                       ClientTypeEnum vClientType, bool EnableInterest, LiquidationTypeEnum LiqType,
                                       double LiqPoint, const QString &fname, const QString &sname,
                                       const QString &tname, const QString &lname, const QString &Username,
                                       const CSymbols &Symbols, const std::shared_ptr<CGenerals> &Generals,
                                       qint16 ClientOrServer, CommCalcTypeEnum CommCalcType)
{
    const QString key = idKey(ClientID);
    // A duplicate id returns before any node is built.
    if (m_items.Contains(key))
        return {};
    auto node = std::make_shared<CClient>();
    const auto parent = parentOf(ParentID);
    node->setParent(parent);
    node->setClientID(ClientID);
    node->setParentID(ParentID);
    node->setClientType(vClientType);
    node->setEnableInterest(EnableInterest);
    node->setLiquidationType(LiqType);
    node->setLiquidationPoint(LiqPoint);
    node->setFirstName(fname);
    node->setSecondName(sname);
    node->setThirdName(tname);
    node->setLastName(lname);
    node->setUsername(Username);
    node->setCommCalcType(CommCalcType);
    // Only platform faults are caught. The half-built node is released and never listed.
    try {
        if (!Spreads.isEmpty())
            node->RefreshClientParams(Spreads, Symbols, Generals, true, ClientOrServer);
    } catch (const platform::Fault &) {
        SafeRelease(node);
        return {};
    }
    m_items.Add(node, key);
    // Linked only once listed, so a failed add leaves no trace in the parent's children.
    if (parent)
        parent->ChildrenClients()->Add(node);
    return node;
}

void CClients::SetClientsParents()
{
    // Nodes that are already linked are added again, but CClientRefs::Add replaces the entry under
    // the same id, so repeated calls create no duplicates.
    for (const auto &node : NewEnum()) {
        if (platform::isNull(node->ParentID()))
            continue;
        if (const auto parent = parentOf(node->ParentID())) {
            node->setParent(parent);
            parent->ChildrenClients()->Add(node);
        }
    }
}

bool CClients::AccountExists(qint32 vAccountID) const
{
    return bool(AccountByAccountID(vAccountID));
}

bool CClients::isChild(qint32 ChildID, qint32 ParentID) const
{
    if (ChildID == ParentID)
        return true;
    // A ChildID that is not listed leaves current empty, so the loop never runs and the answer is
    // false.
    auto current = Item(idKey(ChildID));
    // In a tree every ancestor is a distinct listed node, so a walk longer than the collection
    // has gone round a cycle of parent links.
    for (qint32 steps = Count(); current && steps >= 0; --steps) {
        const auto parent = current->Parent();
        if (!parent)
            return false;
        if (parent->ClientID() == ParentID)
            return true;
        current = parent;
    }
    return false;
}

void CClients::InitializeParams(const CSymbols &Symbols, qint16 ClientOrServer)
{
    for (const auto &node : NewEnum())
        node->InitializeParams(Symbols, ClientOrServer);
}

void CClients::RefreshSymbols(const CSymbols &Symbols)
{
    for (const auto &node : NewEnum())
        node->RefreshSymbols(Symbols);
}

std::shared_ptr<CAccount> CClients::AccountByAccountID(qint32 vAccountID) const
{
    const QString key = idKey(vAccountID);
    // This is a linear scan over every node. Nodes without an Accounts collection are skipped.
    for (const auto &node : m_items) {
        if (node->Accounts()) {
            if (auto account = node->Accounts()->Item(key))
                return account;
        }
    }
    return {};
}

std::shared_ptr<CAccount> CClients::Account(qint32 ClientID, qint32 AccountID) const
{
    const auto node = Item(idKey(ClientID));
    if (!node || !node->Accounts())
        return {};
    return node->Accounts()->Item(idKey(AccountID));
}

bool CClients::Remove(const QString &key)
{
    return removeNode(Item(key));
}

bool CClients::Remove(int position)
{
    return removeNode(Item(position));
}

bool CClients::removeNode(std::shared_ptr<CClient> node)
{
    if (!node)
        return false;
    const QString key = idKey(node->ClientID());
    // The node is unhooked from its parent's children before it leaves the collection.
    if (const auto parent = node->Parent(); parent && parent->ChildrenClients())
        parent->ChildrenClients()->Remove(key);
    // Positions start at 1. The node is found by identity, and only the first match is removed.
    for (qint32 pos = 1; pos <= m_items.Count(); ++pos) {
        if (m_items.ItemAt(pos) == node) {
            m_items.RemoveAt(pos);
            break;
        }
    }
    // The node is released only after it has been unlisted, and the method answers true even if no
    // listed position matched.
    SafeRelease(node);
    return true;
}

void CClients::ClientParentChanged(qint32 ClientID, qint32 ParnetID)
{
    // Both lookups happen first. Only a missing node stops the move.
    const auto node = Item(idKey(ClientID));
    const auto newParent = Item(idKey(ParnetID));
    if (!node)
        return;
    if (const auto oldParent = node->Parent(); oldParent && oldParent->ChildrenClients())
        oldParent->ChildrenClients()->Remove(idKey(node->ClientID()));
    // A new parent that is not listed leaves the node out of its old parent's children while
    // Parent and ParentID keep their old values.
    if (newParent) {
        newParent->ChildrenClients()->Add(node);
        node->setParent(newParent);
        node->setParentID(ParnetID);
    }
}

std::shared_ptr<CClient> CClients::ClientByName(const QString &Name) const
{
    const QString wanted = comparable(Name);
    for (const auto &node : m_items) {
        // Only the first name is compared, so nodes sharing a first name return the earliest in
        // collection order.
        if (comparable(node->FirstName()) == wanted)
            return node;
    }
    return {};
}

std::shared_ptr<CClient> CClients::ClientByUserName(const QString &Username) const
{
    const QString wanted = comparable(Username);
    for (const auto &node : m_items) {
        if (comparable(node->Username()) == wanted)
            return node;
    }
    return {};
}

} // namespace kestro
