// The accounts engine's model: loading clients and accounts, lookups, edits of the tree,
// symbols, and teardown.

#include "engine_fixture.h"

namespace kestro::test {
namespace {

using AccountsLoading = EngineFixture;

// A default-built engine reports execution mode zero, no symbols and no accounts, yet already owns
// an empty clients tree. The fixture's engine, by contrast, is bound to the fixture's symbols and
// runs client side.
TEST_F(AccountsLoading, NewEngineIsEmptyAndClientSide)
{
    CAccountsTransactions fresh;
    EXPECT_EQ(fresh.ExecutionSide(), ExecutionModeEnum(0));
    EXPECT_FALSE(fresh.JustAccounts());
    EXPECT_FALSE(fresh.Symbols());
    ASSERT_TRUE(fresh.Clients());
    EXPECT_EQ(fresh.AccountsCount(), 0);
    EXPECT_EQ(engine.ExecutionSide(), CLIENT_SIDE_EXECUTION);
    EXPECT_EQ(engine.Symbols(), symbols);
}

TEST_F(AccountsLoading, AddNewAccountStoresFiguresAndAnnouncesIt)
{
    addTrader(3);
    // Worked figures: deposit 10000, previous margin 20, net profit 250, commission -5 and
    // interest -3 give a balance of 10262. Adding credit 100 with nothing floating gives equity
    // 10362. The final true marks this as a load, so the account is announced without a new total.
    const auto quiet = engine.AddNewAccount(3, 10, 2, 1, -5, 500, 250, 10000, 100, 20, 1, -3, true, true, true);
    ASSERT_TRUE(quiet);
    EXPECT_TRUE(accountCounts.empty()) << "loading raises no ParametersChanged";
    ASSERT_EQ(newAccounts.size(), 1u);
    const Figures &f = newAccounts[0];
    EXPECT_EQ(f.clientId, 3);
    EXPECT_EQ(f.accountId, 10);
    EXPECT_DOUBLE_EQ(f.balance, 10000 + 20 + 250 - 5 - 3);
    EXPECT_DOUBLE_EQ(f.floating, 0);
    EXPECT_DOUBLE_EQ(f.credit, 100);
    EXPECT_DOUBLE_EQ(f.equity, f.balance + 100);
    EXPECT_DOUBLE_EQ(f.marginRequirement, 500);
    EXPECT_EQ(f.openPositions, 0);
    EXPECT_EQ(quiet->AccountType(), CoverageAccountType);
    EXPECT_TRUE(quiet->DemoAccount());
    EXPECT_TRUE(quiet->DontLiquidate());
    EXPECT_TRUE(quiet->Locked());
    EXPECT_TRUE(quiet->SummeryInfo()->MarginAccount());

    // Not loading: the new total comes first, then the account's figures.
    ASSERT_TRUE(addAccount(3, 11, false));
    // Outside a load, the listener first receives the new account total, here 2, and only then the
    // account's figures.
    EXPECT_EQ(accountCounts, std::vector<qint32>{2});
    EXPECT_EQ(newAccounts.size(), 2u);
}

TEST_F(AccountsLoading, AddNewAccountDefaultsAndRefusals)
{
    addTrader(3);
    const QVariant null = QVariant::fromValue(nullptr);
    // Null ids do not block creation: the account id falls back to -1, the type to normal, and the
    // demo flag stays off.
    const auto defaults = engine.AddNewAccount(3, null, null, null, 0, 0, 0, 0, 0, 0, null, 0, false, false, true);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->AccountID(), -1);
    EXPECT_EQ(defaults->AccountType(), NormalAccountType);
    EXPECT_FALSE(defaults->DemoAccount());

    const auto first = addAccount(3, 10);
    newAccounts.clear();
    // An account id already under the node is refused. The first account stays, with its margin
    // requirement of 500, and no listener hears anything.
    EXPECT_FALSE(engine.AddNewAccount(3, 10, 1, 0, 0, 999, 0, 1, 0, 0, 0, 0, false, false, false));
    EXPECT_FALSE(addAccount(99, 10, false)) << "no such node";
    EXPECT_TRUE(newAccounts.empty());
    EXPECT_TRUE(accountCounts.empty());
    EXPECT_DOUBLE_EQ(engine.Account(3, 10)->SummeryInfo()->MarginRequirement(), 500);
    EXPECT_EQ(engine.Account(3, 10), first);
    // A figure that is no number is trapped: no account.
    EXPECT_FALSE(engine.AddNewAccount(3, 12, 1, 0, QStringLiteral("abc"), 0, 0, 0, 0, 0, 0, 0, false, false, true));
}

TEST_F(AccountsLoading, LookupsAndUpdates)
{
    addTrader(3);
    addTrader(4);
    const auto a = addAccount(3, 10);
    const auto b = addAccount(4, 10);
    addAccount(4, 20);
    EXPECT_EQ(engine.AccountsCount(), 3);
    EXPECT_EQ(engine.Account(4, 10), b);
    EXPECT_FALSE(engine.Account(3, 20));
    // Account id 10 exists under both client 3 and client 4. A lookup by id alone returns the one
    // under client 3, which the tree reaches first.
    EXPECT_EQ(engine.AccountByAccountID(10), a) << "the first node in the tree wins";
    EXPECT_EQ(engine.AccountByAccountID(20)->ClientID(), 4);
    EXPECT_FALSE(engine.AccountByAccountID(30));

    engine.UpdateAccount(3, 10, DemoAccountType, true, true, true);
    EXPECT_EQ(a->AccountType(), DemoAccountType);
    EXPECT_TRUE(a->DemoAccount());
    EXPECT_TRUE(a->Locked());
    EXPECT_TRUE(a->DontLiquidate());
    // When the account id is unknown under the node, the call changes nothing and raises no
    // figures update.
    engine.UpdateAccount(3, 99, DemoAccountType, true, true, true); // nothing to update
    EXPECT_TRUE(updates.empty());
}

TEST_F(AccountsLoading, DeleteClientRemovesDeepestNodesFirst)
{
    addTrader(1);
    // The last argument names the parent, so clients 1, 2 and 3 form a chain three levels deep.
    addClient(2, paramList({{USD}, {EURUSD}}), 1);
    addClient(3, paramList({{USD}, {EURUSD}}), 2);
    addAccount(1, 10);
    addAccount(2, 20);
    addAccount(3, 30);
    addAccount(3, 31);
    engine.AddNewOpenPosition(3, 30, 500, EURUSD, 1, 1.1, 1, 0, QString(), QString(), true);
    ASSERT_EQ(holders(EURUSD), QStringList{QStringLiteral("30")});

    // Deleting the root reports the accounts of the deepest client first, and one client's
    // accounts in the order they were added. It also drops account 30 from the EURUSD holders
    // index.
    engine.DeleteClient(1);
    const std::vector<std::pair<qint32, qint32>> expected{{3, 30}, {3, 31}, {2, 20}, {1, 10}};
    EXPECT_EQ(deleted, expected);
    EXPECT_EQ(engine.Clients()->Count(), 0);
    EXPECT_TRUE(holders(EURUSD).isEmpty());

    deleted.clear();
    // Neither an unknown client nor an unknown account under an unknown client reports a deletion.
    engine.DeleteClient(42);
    engine.DeleteAccount(42, 1);
    EXPECT_TRUE(deleted.empty());
    addTrader(5);
    engine.DeleteAccount(5, 77); // a known node still reports the account gone
    EXPECT_EQ(deleted, (std::vector<std::pair<qint32, qint32>>{{5, 77}}));
}

// Parent links that go round: a node that names itself, and two nodes made each other's parent.
// Deleting any node of the cycle ends, and deletes every node of it once.
TEST_F(AccountsLoading, DeleteClientEndsOnParentCycles)
{
    const auto params = paramList({{USD}, {EURUSD}});
    // Client 5 names itself as its parent. Once SetClientsParents links the parents, the node's
    // Parent() is the node itself.
    addClient(5, params, 5); // its parent is not listed yet when it is added
    addAccount(5, 50);
    engine.Clients()->SetClientsParents();
    ASSERT_EQ(engine.Clients()->Item(QStringLiteral("5"))->Parent(), engine.Clients()->Item(QStringLiteral("5")));

    addClient(7, params);
    addClient(8, params, 7);
    addAccount(7, 70);
    addAccount(8, 80);
    // After this change, 7 and 8 are each other's parent, which the two isChild checks confirm in
    // both directions.
    engine.Clients()->ClientParentChanged(7, 8);
    ASSERT_TRUE(engine.Clients()->isChild(8, 7));
    ASSERT_TRUE(engine.Clients()->isChild(7, 8));

    engine.DeleteClient(5);
    EXPECT_EQ(deleted, (std::vector<std::pair<qint32, qint32>>{{5, 50}}));
    deleted.clear();
    // Deleting 7 walks the cycle once: it reports 8's account, then 7's, and stops. Afterwards the
    // tree and the account count are both empty.
    engine.DeleteClient(7);
    EXPECT_EQ(deleted, (std::vector<std::pair<qint32, qint32>>{{8, 80}, {7, 70}}));
    EXPECT_EQ(engine.Clients()->Count(), 0);
    EXPECT_EQ(engine.AccountsCount(), 0);
}

TEST_F(AccountsLoading, UnloadKeepsSettingsAndEmptiesEveryIndex)
{
    engine.setJustAccounts(true);
    engine.setJustAccounts(false);
    addTrader(3);
    const auto account = addAccount(3, 10);
    engine.AddNewOpenPosition(3, 10, 500, EURUSD, 1, 1.1, 1, 0, QString(), QString(), true);
    engine.AddNewOrder(3, 10, 900, LimitOrdersType, BuyType, 0, 1, GBPUSD, 1.2, -1, -1, 0, 0, {}, QString());
    ASSERT_EQ(holders(EURUSD).size(), 1);

    // Unload empties the accounts and every symbol's position and order indexes. It keeps the
    // symbol table and the execution side, and leaves the JustAccounts toggle set just above as it
    // was.
    engine.Unload();
    EXPECT_EQ(engine.AccountsCount(), 0);
    EXPECT_EQ(engine.Symbols(), symbols);
    EXPECT_EQ(engine.ExecutionSide(), CLIENT_SIDE_EXECUTION);
    EXPECT_EQ(indexOf(EURUSD)->AccountsHavePositions()->Items().Count(), 0);
    EXPECT_EQ(indexOf(GBPUSD)->AccountsHaveOrders()->Items().Count(), 0);

    // The old account is still held here, yet the road no longer reaches it.
    tick(EURUSD, 1.2, 1.2002);
    EXPECT_TRUE(updates.empty());
    // The test still holds the account through its shared pointer, but the account is marked
    // released. A later tick therefore reaches nobody.
    EXPECT_TRUE(account->isReleased());
}

TEST_F(AccountsLoading, SymbolsAddedRemovedAndRefreshed)
{
    const auto node = addTrader(3);
    const auto eur = symbols->Item(QStringLiteral("2"));
    ASSERT_TRUE(eur->Ref1()) << "every new symbol carries its own reverse index";
    // Each symbol's reverse index is its own object, so EURUSD and GBPUSD never share one.
    EXPECT_NE(eur->Ref1(), symbols->Item(QStringLiteral("3"))->Ref1());
    EXPECT_EQ(node->SymbolParam(EURUSD)->Symbol(), eur);

    // A reloaded table: the node's parameters follow the new symbol objects.
    auto replacement = std::make_shared<CSymbols>();
    // Binding an empty table succeeds. Only after EURUSD is added to it and the table is refreshed
    // again does the node's parameter point at the new symbol object.
    engine.RefreshSymbols(replacement);
    EXPECT_EQ(engine.Symbols(), replacement);
    const auto newEur = addSymbol(EURUSD, USD, 1.5, 1.5002);
    engine.RefreshSymbols(replacement);
    EXPECT_EQ(node->SymbolParam(EURUSD)->Symbol(), newEur);
    // This rebinds the fixture's table, so the rest of the test and teardown run against the
    // original symbols.
    engine.RefreshSymbols(symbols);

    // Symbols are deleted by their key string. The removed symbol is returned and disappears from
    // both the table and the node's parameters. A second delete of the same key returns null.
    const auto removed = engine.DeleteSymbol(QStringLiteral("3"));
    EXPECT_EQ(removed ? removed->ID() : 0, GBPUSD);
    EXPECT_FALSE(symbols->Item(QStringLiteral("3")));
    EXPECT_FALSE(node->SymbolParam(GBPUSD));
    EXPECT_FALSE(engine.DeleteSymbol(QStringLiteral("3")));
}

// The owner reloads its symbol list (new symbol objects, each with an empty index) and binds the
// engine to it: price changes reach the holders of positions, orders and alerts again.
TEST_F(AccountsLoading, ReloadedSymbolsAreIndexedAgain)
{
    const auto node = addTrader(3);
    addAccount(3, 10);
    engine.AddNewOpenPosition(3, 10, 500, EURUSD, 1, 1.1, 1, 0, QString(), QString(), true);
    engine.AddNewOrder(3, 10, 900, LimitOrdersType, BuyType, 0, 1, GBPUSD, 1.2, -1, -1, 0, 0, {}, QString());
    engine.AddNewAlert(3, 1, AUDUSD, BID_GREATER, 0.5, SoundAlertType, true);

    // Each re-added symbol is a new object with an empty index. RefreshSymbols has to rebuild the
    // holders from the loaded positions, orders and alerts, or no price would reach them.
    symbols->ClearSymbols();
    for (qint32 id : {USD, EURUSD, GBPUSD, AUDUSD})
        addSymbol(id, USD, 1.2, 1.2002);
    engine.RefreshSymbols(symbols);

    EXPECT_EQ(holders(EURUSD), QStringList{QStringLiteral("10")});
    EXPECT_EQ(orderHolders(GBPUSD), QStringList{QStringLiteral("10")});
    EXPECT_EQ(indexOf(AUDUSD)->ClientsHaveAlerts()->Count(), 1);
    EXPECT_EQ(node->SymbolParam(EURUSD)->Symbol(), symbols->Item(QStringLiteral("2")));
    // Only account 10 holds EURUSD, so exactly one figures update is expected.
    tick(EURUSD, 1.3, 1.3002);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].accountId, 10);
}

TEST_F(AccountsLoading, TeardownRunsTwiceAndLeavesSymbolsToTheirOwner)
{
    addTrader(3);
    addAccount(3, 10);
    // A second Deallocate must run without fault. The clients tree is gone, yet the four symbols
    // remain with the fixture, which owns them.
    engine.Deallocate();
    engine.Deallocate();
    EXPECT_FALSE(engine.Clients());
    EXPECT_EQ(symbols->Count(), 4);
}

} // namespace
} // namespace kestro::test
