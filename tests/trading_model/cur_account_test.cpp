/*
 * Tests the per-symbol index (the symbol's Ref1, a CCurAccount) that lists which accounts hold
 * positions or orders on a symbol and which clients hold alerts on it. The Index fixture gives the
 * eur and usd symbols a fresh index each. Its open and close helpers keep that index in step: an
 * account is listed after each position add, and the index is told before each removal. The tests
 * check that an account stays listed while it still holds an item on the symbol, that deletion by
 * key removes entries, that a failed walk leaves the index as it was, and that tearing down owners
 * frees them while symbols and their indexes live on.
 */
#include "model_fixture.h"

#include "trading/model/alerts.h"
#include "trading/model/cur_account.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"

#include "platform/fault.h"

using namespace kestro;
using namespace kestro::testing;

namespace {

// Keeps each symbol's index in step the way the accounts engine does: listed on every add,
// told before every removal.
struct Index : Market
{
    Index()
    {
        // Each symbol gets a new index, so every test starts from empty account and client sets.
        eur->setRef1(std::make_shared<CCurAccount>());
        usd->setRef1(std::make_shared<CCurAccount>());
    }

    std::shared_ptr<COpenPosition> open(const std::shared_ptr<CAccount> &a, qint32 ticket, qint32 symbolId)
    {
        // param(symbolId) binds the position to its symbol, which is how the next line reaches
        // that symbol's index through SymbolParam()->Symbol()->Ref1().
        auto p = a->OpenPositions()->Add(1.2, param(symbolId), 1, BuyType, ticket, a, 0, {});
        // Listing the same account again keeps one entry; the first test opens two positions on
        // one symbol and still sees a single key.
        p->SymbolParam()->Symbol()->Ref1()->AccountsHavePositions()->Add(a);
        return p;
    }
    void close(const std::shared_ptr<CAccount> &a, qint32 ticket)
    {
        const auto p = a->OpenPositions()->Item(QString::number(ticket));
        // The index is told while the position is still in the account; the account is dropped
        // only when no other position on that symbol remains.
        p->SymbolParam()->Symbol()->Ref1()->PositionDeleted(a, p);
        a->OpenPositions()->Remove(QString::number(ticket));
    }
    static QStringList keys(const CAccountRefs &refs)
    {
        QStringList k;
        // Keys come out in the set's Items order, so multi-key expectations depend on insertion
        // order.
        for (const auto &ref : refs.Items())
            k << ref->IndexKey();
        return k;
    }
    QStringList withPositions(const std::shared_ptr<CSymbol> &s) { return keys(*s->Ref1()->AccountsHavePositions()); }
};

} // namespace

TEST_F(Index, AccountStaysListedWhileItHoldsAnotherPositionOnTheSymbol)
{
    // Symbol 2 is eur and symbol 3 is usd in the Market fixture, as the expectations show: two
    // positions on eur, one on usd.
    open(account, 1, 2);
    open(account, 2, 2);
    open(account, 3, 3);
    EXPECT_EQ(withPositions(eur), QStringList{QStringLiteral("70")}); // one entry per account
    // Ticket 2 still sits on eur, so account 70 keeps its entry.
    close(account, 1);
    EXPECT_EQ(withPositions(eur), QStringList{QStringLiteral("70")});
    close(account, 2);
    EXPECT_TRUE(withPositions(eur).isEmpty());
    // Clearing eur leaves the usd index untouched.
    EXPECT_EQ(withPositions(usd), QStringList{QStringLiteral("70")});
}

TEST_F(Index, OrdersAndAlertsFollowTheSameRule)
{
    const auto orders = account->Orders();
    const auto index = eur->Ref1();
    for (qint32 id : {1, 2}) {
        orders->Add(0, -1, -1, 1.2, param(2), 1, 0, BuyType, LimitOrdersType, id, 0, {}, {});
        // Adding the account for both orders leaves one entry; after order 1 goes, order 2 still
        // keeps it listed.
        index->AccountsHaveOrders()->Add(account);
    }
    index->OrderDeleted(account, orders->Item(QStringLiteral("1")));
    orders->Remove(QStringLiteral("1"));
    EXPECT_EQ(index->AccountsHaveOrders()->Count(), 1);
    // The record is fetched before Remove so that it can still be handed to OrderDeleted
    // afterwards.
    const auto second = orders->Item(QStringLiteral("2"));
    orders->Remove(QStringLiteral("2")); // told after removal: same answer
    index->OrderDeleted(account, second);
    EXPECT_EQ(index->AccountsHaveOrders()->Count(), 0);

    const auto a1 = client->Alerts()->Add(7, 1, eur, BID_LESS, 1.1);
    // The usd alert does not keep the client on eur's index: deleting a1 alone empties
    // ClientsHaveAlerts.
    client->Alerts()->Add(7, 2, usd, BID_LESS, 1.1);
    index->ClientsHaveAlerts()->Add(client);
    index->ClientsHaveAlerts()->Add(client); // replaces, still one
    EXPECT_EQ(index->ClientsHaveAlerts()->Count(), 1);
    index->AlertDeleted(client, a1);
    EXPECT_EQ(index->ClientsHaveAlerts()->Count(), 0);
}

TEST_F(Index, AccountAndClientDeletionByKey)
{
    const auto other = addAccount(71);
    open(account, 1, 2);
    open(other, 2, 2);
    const auto index = eur->Ref1();
    index->AccountsHaveOrders()->Add(account);
    index->ClientsHaveAlerts()->Add(client);
    // Keys 7/99 and 99 match no entry, so both calls leave every set as it was.
    index->AccountDeleted(7, 99);
    index->ClientDeleted(99);
    EXPECT_EQ(withPositions(eur), (QStringList{QStringLiteral("70"), QStringLiteral("71")}));
    // Deleting account 70 by key clears it from both the positions and the orders sets, while
    // account 71 stays.
    index->AccountDeleted(7, 70);
    EXPECT_EQ(withPositions(eur), QStringList{QStringLiteral("71")});
    EXPECT_EQ(index->AccountsHaveOrders()->Count(), 0);
    index->ClientDeleted(7);
    EXPECT_EQ(index->ClientsHaveAlerts()->Count(), 0);
}

TEST_F(Index, WalkWithAnUnboundItemFailsAndChangesNothing)
{
    const auto p = open(account, 1, 2);
    const auto broken = std::make_shared<CClientParamCl>(); // no symbol
    // The replacement param has no symbol, so PositionDeleted cannot reach an index through this
    // position.
    account->OpenPositions()->Item(1)->setSymbolParam(broken);
    EXPECT_THROW(eur->Ref1()->PositionDeleted(account, p), platform::Fault);
    // The fault leaves account 70 listed: nothing is removed before the walk fails.
    EXPECT_EQ(withPositions(eur), QStringList{QStringLiteral("70")});
}

// The index never hands out an account or client that its owner has torn down, even when the
// engine was not told.
TEST_F(Index, RemovedOwnersAreNeverReachedThroughTheIndex)
{
    open(account, 1, 2);
    const auto other = addAccount(71);
    open(other, 2, 2);
    eur->Ref1()->ClientsHaveAlerts()->Add(client);

    // The index is not told; it still yields only the remaining account.
    client->Accounts()->Remove(QStringLiteral("70"));
    EXPECT_EQ(withPositions(eur), QStringList{QStringLiteral("71")});
    for (const auto &ref : eur->Ref1()->AccountsHavePositions()->NewEnum())
        EXPECT_EQ(ref->Account(), other);

    // Removing client 7 also drops account 71 and the client's alert entry, so both sets end
    // empty.
    clients.Remove(QStringLiteral("7"));
    EXPECT_EQ(eur->Ref1()->AccountsHavePositions()->Count(), 0);
    EXPECT_EQ(eur->Ref1()->ClientsHaveAlerts()->Count(), 0);
}

// Tearing down the owners frees the whole tree although symbols (and their indexes) live on.
TEST_F(Index, ReleasingTheTreeFreesItWhileSymbolsLiveOn)
{
    open(account, 1, 2);
    eur->Ref1()->ClientsHaveAlerts()->Add(client);
    client->Alerts()->Add(7, 1, eur, BID_LESS, 1.1);
    std::weak_ptr<CClient> node = client;
    std::weak_ptr<CAccount> acc = account;
    std::weak_ptr<CClientParam> p2 = param(2);
    // The fixture's own references are dropped first so that only the client tree can keep these
    // objects alive.
    client.reset();
    account.reset();
    clients.Deallocate();
    EXPECT_TRUE(node.expired());
    EXPECT_TRUE(acc.expired());
    EXPECT_TRUE(p2.expired());
    EXPECT_EQ(eur->Ref1()->AccountsHavePositions()->Count(), 0);
    eur->Ref1()->Deallocate();
    // A second Deallocate of an already released index must be accepted.
    eur->Ref1()->Deallocate();
}
