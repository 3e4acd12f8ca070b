/*
 * Checks the client tree held by CClients. Nodes are keyed by id text, linked to a parent given as
 * a number or as text, and listed under that parent through non-owning child references. A parent
 * listed after its child is linked only by a later SetClientsParents call. Moves, removals, cycles
 * in the parent links, lookups of nodes and accounts, and the release of the whole tree are all
 * covered.
 */
#include "trading/model/accounts.h"
#include "trading/model/client_param.h"
#include "trading/model/client_refs.h"
#include "trading/model/clients.h"
#include "trading/model/summaries.h"
#include "trading/model/symbols.h"

#include "platform/fault.h"

#include <gtest/gtest.h>

using namespace kestro;

namespace {

// The variant passed as parent for a root node; ParentID reports it back with a null type.
const QVariant NoParent = QVariant::fromValue(nullptr);

struct ClientTree : ::testing::Test
{
    CSymbols symbols;
    CClients clients;

    // Builds a node whose name is N followed by the id, so name lookup can be checked; the other
    // fields take fixed defaults.
    std::shared_ptr<CClient> add(qint32 id, const QVariant &parent = NoParent, const QString &username = {},
                                 const QString &params = {})
    {
        return clients.Add(id, params, parent, CLIENT_TYPE, false, EQUITY_LIQUIDATION, 0, QStringLiteral("N%1").arg(id),
                           {}, {}, {}, username, symbols, nullptr, 1, ON_OPEN_TYPE);
    }

    // Collects the ids of the nodes listed under a node through its child references, in list
    // order.
    QList<qint32> childIds(qint32 id)
    {
        QList<qint32> ids;
        for (const auto &ref : clients.Item(QString::number(id))->ChildrenClients()->Items())
            ids << ref->Client()->ClientID();
        return ids;
    }

    // 1 <- 2 <- 3
    void chain()
    {
        add(1);
        add(2, 1);
        // Node 2's parent is given as a number and node 3's as text; both link.
        add(3, QStringLiteral("2"));
    }
};

} // namespace

TEST(ClientNode, FullNameLeavesOutEmptyParts)
{
    // Empty parts are skipped, but an empty first name still leaves a leading space before the
    // last name, as the third case shows.
    struct Case { const char *first, *second, *third, *last, *full; };
    const Case cases[] = {
        {"Ann", "", "B", "Cole", "Ann B Cole"},
        {"", "", "", "", ""},
        {"", "", "", "Cole", " Cole"},
        {"Ann", "Q", "", "", "Ann Q"},
    };
    for (const Case &c : cases) {
        CClient node;
        node.setFirstName(QString::fromLatin1(c.first));
        node.setSecondName(QString::fromLatin1(c.second));
        node.setThirdName(QString::fromLatin1(c.third));
        node.setLastName(QString::fromLatin1(c.last));
        EXPECT_EQ(node.FullName(), QString::fromLatin1(c.full)) << c.full;
    }
}

TEST(ClientNode, NewNodeOwnsEmptySets)
{
    CClient node;
    EXPECT_EQ(node.Accounts()->Count(), 0);
    EXPECT_EQ(node.ChildrenClients()->Count(), 0);
    EXPECT_FALSE(node.ParamsLoaded());
    EXPECT_FALSE(node.ParentID().isValid());
    EXPECT_FALSE(node.Parent());
}

TEST_F(ClientTree, ParentsLinkWhenListedFirst)
{
    chain();
    EXPECT_EQ(clients.Item(QStringLiteral("3"))->Parent(), clients.Item(QStringLiteral("2")));
    EXPECT_EQ(clients.Item(QStringLiteral("2"))->Parent(), clients.Item(1));
    EXPECT_EQ(childIds(1), QList<qint32>{2});
    EXPECT_EQ(clients.Item(QStringLiteral("3"))->ParentID(), QVariant(QStringLiteral("2")));
    EXPECT_EQ(clients.Item(1)->ParentID().typeId(), QMetaType::Nullptr);

    // isChild walks up the parent links from the first id. A node counts as its own child, even
    // one that is not listed, and an ancestor is not a child of its descendant.
    EXPECT_TRUE(clients.isChild(3, 1));
    EXPECT_TRUE(clients.isChild(3, 3));
    EXPECT_FALSE(clients.isChild(1, 3));
    EXPECT_TRUE(clients.isChild(9, 9));
    EXPECT_FALSE(clients.isChild(9, 1));
}

TEST_F(ClientTree, LateParentIsLinkedBySetClientsParents)
{
    // Parent 4 is not listed yet, so node 5 stays unlinked; adding 4 afterwards does not link it
    // either.
    const auto five = add(5, 4);
    EXPECT_FALSE(five->Parent());
    add(4);
    EXPECT_TRUE(childIds(4).isEmpty());
    clients.SetClientsParents();
    EXPECT_EQ(five->Parent(), clients.Item(QStringLiteral("4")));
    EXPECT_EQ(childIds(4), QList<qint32>{5});
    clients.SetClientsParents(); // again: the child reference is replaced, not doubled
    EXPECT_EQ(childIds(4), QList<qint32>{5});
}

TEST_F(ClientTree, DuplicateAddLeavesNoGhostChild)
{
    add(1);
    const auto listed = add(2, 1);
    // The repeated id returns null and adds no second child reference under the parent.
    EXPECT_FALSE(add(2, 1));
    EXPECT_EQ(clients.Count(), 2);
    EXPECT_EQ(clients.Item(QStringLiteral("2")), listed);
    ASSERT_EQ(childIds(1), QList<qint32>{2});
    EXPECT_EQ(clients.Item(1)->ChildrenClients()->Item(1)->Client(), listed);

    // A parameter list that cannot be read costs the new node its parameters, not its place:
    // it is listed and linked under its parent once.
    const auto unreadable = add(6, 1, {}, QStringLiteral("1,2,3"));
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->Params()->Count(), 0);
    EXPECT_EQ(clients.Item(QStringLiteral("6")), unreadable);
    EXPECT_EQ(childIds(1), (QList<qint32>{2, 6}));
}

TEST_F(ClientTree, LookupsByUserNameAndName)
{
    add(1, NoParent, QStringLiteral("  "));
    add(2, NoParent, QStringLiteral("DEALER1"));
    // User names match after trimming and without regard to case. An empty name matches the node
    // whose user name is only spaces.
    EXPECT_EQ(clients.ClientByUserName(QStringLiteral(" dealer1 "))->ClientID(), 2);
    EXPECT_EQ(clients.ClientByUserName(QString())->ClientID(), 1);
    EXPECT_FALSE(clients.ClientByUserName(QStringLiteral("nobody")));
    // Name lookup also ignores case: n2 finds N2.
    EXPECT_EQ(clients.ClientByName(QStringLiteral("n2"))->ClientID(), 2);
}

TEST_F(ClientTree, RemoveDetachesFromParentAndTearsDown)
{
    chain();
    const auto two = clients.Item(QStringLiteral("2"));
    const auto account = two->Accounts()->Add(two, std::make_shared<CSummaries>(), 20, 2, NormalAccountType,
                                              false, false, false);
    // Remove tells whether anything was removed: true the first time, false for a repeat or an
    // unknown id.
    EXPECT_TRUE(clients.Remove(QStringLiteral("2")));
    EXPECT_FALSE(clients.Remove(QStringLiteral("2")));
    EXPECT_FALSE(clients.Remove(QStringLiteral("99")));
    EXPECT_TRUE(childIds(1).isEmpty());
    EXPECT_FALSE(two->Accounts());
    EXPECT_TRUE(account->isReleased());
    EXPECT_FALSE(clients.AccountExists(20));
    // Node 3 stays listed; its released parent is no longer reachable.
    ASSERT_TRUE(clients.Item(QStringLiteral("3")));
    EXPECT_FALSE(clients.Item(QStringLiteral("3"))->Parent());
    EXPECT_FALSE(clients.isChild(3, 1));
}

TEST_F(ClientTree, ClientParentChangedMovesTheNode)
{
    chain();
    // Moving node 3 takes it out of node 2's child list and appends it to node 1's. ParentID then
    // holds the number.
    clients.ClientParentChanged(3, 1);
    EXPECT_EQ(childIds(1), (QList<qint32>{2, 3}));
    EXPECT_TRUE(childIds(2).isEmpty());
    EXPECT_EQ(clients.Item(QStringLiteral("3"))->ParentID(), QVariant(qint32(1)));

    // An unknown new parent drops the node from its old parent's list but leaves its Parent link
    // in place.
    clients.ClientParentChanged(3, 99);
    EXPECT_EQ(childIds(1), QList<qint32>{2});
    EXPECT_EQ(clients.Item(QStringLiteral("3"))->Parent(), clients.Item(1)); // kept
    clients.ClientParentChanged(42, 1); // unlisted node: nothing
}

TEST_F(ClientTree, IsChildStopsOnACycle)
{
    chain();
    clients.ClientParentChanged(1, 3); // inconsistent ids close a loop 1 -> 3 -> 2 -> 1
    // Ids on the loop are found, and an id outside it gives false instead of the walk never
    // ending.
    EXPECT_TRUE(clients.isChild(2, 3));
    EXPECT_FALSE(clients.isChild(2, 77));
    clients.ClientParentChanged(3, 3); // a node that is its own parent
    EXPECT_FALSE(clients.isChild(3, 77));
}

TEST_F(ClientTree, AccountLookups)
{
    add(1);
    add(2);
    const auto node = clients.Item(QStringLiteral("2"));
    const auto account = node->Accounts()->Add(node, std::make_shared<CSummaries>(), 20, 2, NormalAccountType,
                                               false, false, false);
    // Account(client, account) finds the account only under the client named; under another listed
    // client or an unknown one it returns null.
    EXPECT_EQ(clients.AccountByAccountID(20), account);
    EXPECT_EQ(clients.Account(2, 20), account);
    EXPECT_FALSE(clients.Account(1, 20));
    EXPECT_FALSE(clients.Account(5, 20));
    EXPECT_TRUE(clients.AccountExists(20));
    EXPECT_FALSE(clients.AccountExists(21));
}

TEST_F(ClientTree, ClientRefsReplaceAndNeverOwn)
{
    const auto one = add(1);
    CClientRefs refs;
    const auto first = refs.Add(one);
    // Adding the same client again replaces its entry with a new reference object instead of
    // refusing it.
    const auto second = refs.Add(one);
    EXPECT_NE(first, second);
    EXPECT_EQ(refs.Count(), 1);
    EXPECT_EQ(refs.Item(QStringLiteral("1")), second);
    EXPECT_FALSE(refs.Add(nullptr));
    // Deallocating the reference set leaves the client's accounts in place.
    refs.Deallocate();
    EXPECT_TRUE(one->Accounts());
    CClientRef empty;
    EXPECT_THROW(empty.IndexKey(), platform::Fault);
}

// Releasing the collection frees every node, account and back reference: nothing survives.
TEST_F(ClientTree, ReleasingTheCollectionFreesTheTree)
{
    chain();
    std::weak_ptr<CClient> three = clients.Item(QStringLiteral("3"));
    std::weak_ptr<CAccount> account;
    {
        const auto node = three.lock();
        account = node->Accounts()->Add(node, std::make_shared<CSummaries>(), 30, 3, NormalAccountType, false,
                                        false, false);
    }
    // The loop from 1 to 3 does not keep Deallocate from freeing every node and account.
    clients.ClientParentChanged(1, 3); // even with a loop in the parent links
    clients.Deallocate();
    EXPECT_EQ(clients.Count(), 0);
    EXPECT_TRUE(three.expired());
    EXPECT_TRUE(account.expired());
    // A second Deallocate on the empty collection does nothing.
    clients.Deallocate();
}
