/*
 * Checks the account collection and the sets that sit beside it. CAccounts creates accounts, keys
 * them by the decimal text of their id, refuses a repeated id and tears an account down when it is
 * removed. CAccountRefs lists the same accounts by the same key without owning them, and it stops
 * showing an entry once the owner removes that account. CDeliveryItems takes items from the caller
 * and keys them by their raw id text. Each test gets a fresh fixture, so no state passes from one
 * test to the next.
 */
#include "trading/model/account_refs.h"
#include "trading/model/accounts.h"
#include "trading/model/client.h"
#include "trading/model/delivery_items.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"
#include "trading/model/summaries.h"

#include "platform/fault.h"

#include <gtest/gtest.h>

using namespace kestro;

namespace {

// Gives each test a new client and an empty account collection; add fills the fields not under
// test with fixed values: client id 7, the normal type, and the three flags false, true, false.
struct AccountsFixture : ::testing::Test
{
    std::shared_ptr<CClient> client = std::make_shared<CClient>();
    CAccounts accounts;

    std::shared_ptr<CAccount> add(qint32 id)
    {
        return accounts.Add(client, std::make_shared<CSummaries>(), id, 7, NormalAccountType, false, true, false);
    }
};

} // namespace

TEST_F(AccountsFixture, AddSetsEveryFieldAndKeysByPlainDecimalText)
{
    auto summaries = std::make_shared<CSummaries>();
    const auto a = accounts.Add(client, summaries, 42, 7, CoverageAccountType, true, true, true);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Client(), client);
    EXPECT_EQ(a->SummeryInfo(), summaries);
    EXPECT_EQ(a->AccountID(), 42);
    EXPECT_EQ(a->ClientID(), 7);
    EXPECT_EQ(a->AccountType(), CoverageAccountType);
    EXPECT_TRUE(a->DemoAccount() && a->DontLiquidate() && a->Locked());
    EXPECT_FALSE(a->LockLiquidate());
    EXPECT_EQ(a->OpenPositions()->Count(), 0);
    EXPECT_EQ(a->Orders()->Count(), 0);
    // The key is the id formatted as plain decimal text, with no padding and no sign for positive
    // ids.
    EXPECT_EQ(a->IndexKey(), QStringLiteral("42"));

    // Text lookup compares keys exactly and does not parse them back to numbers, so "042" and "
    // 42" miss. Position lookup is one-based, so 1 is the first account and 0 finds nothing.
    EXPECT_EQ(accounts.Item(QStringLiteral("42")), a);
    EXPECT_EQ(accounts.Item(1), a);
    EXPECT_FALSE(accounts.Item(QStringLiteral("042")));
    EXPECT_FALSE(accounts.Item(QStringLiteral(" 42")));
    EXPECT_FALSE(accounts.Item(2));
    EXPECT_FALSE(accounts.Item(0));

    // An account built outside the collection still forms its key from its id, and a negative id
    // keeps its minus sign.
    CAccount negative;
    negative.setAccountID(-5);
    EXPECT_EQ(negative.IndexKey(), QStringLiteral("-5"));
}

TEST_F(AccountsFixture, DuplicateIdIsRefusedAndTheFirstStays)
{
    const auto first = add(42);
    first->SummeryInfo()->setCredit(9);
    auto other = std::make_shared<CSummaries>();
    other->setCredit(1);
    // The refused Add returns null and swaps nothing in. The listed account keeps its summaries
    // with credit 9, and the caller's other summaries object keeps its credit of 1.
    EXPECT_FALSE(accounts.Add(client, other, 42, 8, DemoAccountType, true, false, true));
    EXPECT_EQ(accounts.Count(), 1);
    EXPECT_EQ(accounts.Item(QStringLiteral("42")), first);
    EXPECT_EQ(first->SummeryInfo()->Credit(), 9);
    EXPECT_EQ(other->Credit(), 1);
}

TEST_F(AccountsFixture, RemoveTearsTheAccountDownAndKeepsOrder)
{
    add(1);
    const auto removed = add(42);
    add(3);
    accounts.Remove(QStringLiteral("43")); // not listed: nothing happens
    EXPECT_EQ(accounts.Count(), 3);
    accounts.Remove(QStringLiteral("42"));
    EXPECT_EQ(accounts.Count(), 2);
    // Removal releases everything the account held: summaries, positions, orders and the client
    // link all read null. The caller's shared pointer still keeps the object itself alive.
    EXPECT_FALSE(removed->SummeryInfo());
    EXPECT_FALSE(removed->OpenPositions());
    EXPECT_FALSE(removed->Orders());
    EXPECT_FALSE(removed->Client());
    EXPECT_TRUE(removed->isReleased());
    // Positions close up after a removal: account 3 moves from third place to second, and after
    // position 1 is removed it is first.
    EXPECT_EQ(accounts.Item(2)->AccountID(), 3);
    accounts.Remove(1);
    EXPECT_EQ(accounts.Item(1)->AccountID(), 3);
    removed->Deallocate(); // a second run does nothing
}

TEST_F(AccountsFixture, InterestIsAPlainProduct)
{
    // The rate and the amount are multiplied: 0.5 × 4 = 2.
    EXPECT_EQ(accounts.Interest(0.5, 4), 2);
}

TEST_F(AccountsFixture, ReferencesNeitherOwnNorTearDownAccounts)
{
    const auto a = add(42);
    CAccountRefs refs;
    const auto ref = refs.Add(a);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->IndexKey(), QStringLiteral("42"));
    // A second Add of the same account returns null, and so does an Add of null; the set still
    // holds one entry.
    EXPECT_FALSE(refs.Add(a));
    EXPECT_FALSE(refs.Add(nullptr));
    EXPECT_EQ(refs.Count(), 1);
    EXPECT_EQ(refs.Item(QStringLiteral("42")), ref);

    // Removing the same key twice is harmless. Neither Remove nor Deallocate on the reference set
    // releases the account's summaries, positions or orders.
    refs.Remove(QStringLiteral("42"));
    refs.Remove(QStringLiteral("42"));
    EXPECT_EQ(refs.Count(), 0);
    EXPECT_TRUE(a->SummeryInfo() && a->OpenPositions() && a->Orders());

    refs.Add(a);
    refs.Deallocate();
    EXPECT_EQ(refs.Count(), 0);
    EXPECT_TRUE(a->SummeryInfo() && a->OpenPositions() && a->Orders());

    // A reference with no account has no key to give, so it throws platform::Fault instead of
    // returning empty text.
    CAccountRef empty;
    EXPECT_THROW(empty.IndexKey(), platform::Fault);
}

// An account its owner has removed is never reached through a reference set, even while
// something else still holds the account object.
TEST_F(AccountsFixture, RemovedAccountIsNotReachedThroughReferences)
{
    const auto kept = add(1);
    auto removed = add(42);
    CAccountRefs refs;
    refs.Add(kept);
    refs.Add(removed);
    const auto staleRef = refs.Item(QStringLiteral("42"));

    // Once the owner removes the account, the reference already held reports no account. The set
    // also drops the entry from its count, its lookup and its iteration, even though the local
    // pointer still keeps the object alive.
    accounts.Remove(QStringLiteral("42"));
    EXPECT_FALSE(staleRef->Account());
    EXPECT_EQ(refs.Count(), 1);
    EXPECT_FALSE(refs.Item(QStringLiteral("42")));
    for (const auto &ref : refs.Items())
        EXPECT_EQ(ref->Account(), kept);

    // A new account with the same id may be listed again.
    const auto again = add(42);
    EXPECT_TRUE(refs.Add(again));

    // Freed outright, too.
    removed.reset();
    // Once the last outside pointer is gone and the owner deallocates, the reference set is empty
    // as well.
    accounts.Deallocate();
    EXPECT_EQ(refs.Count(), 0);
}

// Add moves the caller's pointer into the collection and leaves it null. The key is the id text
// exactly as given, leading space included.
TEST(DeliveryItems, KeyedByIdTextAndTakenFromTheCaller)
{
    CDeliveryItems items;
    auto gold = std::make_shared<CDeliveryItem>();
    gold->setID(QStringLiteral(" G1"));
    gold->setWeight(2.5);
    const auto added = items.Add(gold);
    EXPECT_FALSE(gold);
    EXPECT_EQ(items.Item(QStringLiteral(" G1")), added);
    EXPECT_FALSE(items.Item(QStringLiteral("G1")));

    auto twin = std::make_shared<CDeliveryItem>();
    twin->setID(QStringLiteral(" G1"));
    // A repeated id throws platform::Fault instead of returning null. The caller's pointer is then
    // left untouched, and the first item keeps its weight.
    EXPECT_THROW(items.Add(twin), platform::Fault);
    EXPECT_TRUE(twin);
    EXPECT_EQ(items.Count(), 1);
    EXPECT_EQ(items.Item(1)->Weight(), 2.5);
    // Removing an id that is not listed does nothing.
    items.Remove(QStringLiteral("none"));
    items.Remove(QStringLiteral(" G1"));
    EXPECT_EQ(items.Count(), 0);
}
