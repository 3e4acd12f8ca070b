// The accounts engine's upkeep of positions and orders from the server's rows, with the
// figures and the reverse index in step.

#include "engine_fixture.h"

namespace kestro::test {
namespace {

// Sets up trader 3 with account 10 before each test. position and order look items up in that
// account by the decimal text of the ticket or order id, and they return null when nothing is
// held.
class Upkeep : public EngineFixture
{
protected:
    Upkeep()
    {
        addTrader(3);
        account = addAccount(3, 10);
    }

    std::shared_ptr<COpenPosition> position(qint32 ticket) const
    {
        return account->OpenPositions()->Item(QString::number(ticket));
    }
    std::shared_ptr<COrder> order(qint32 id) const { return account->Orders()->Item(QString::number(id)); }

    std::shared_ptr<CAccount> account;
};

TEST_F(Upkeep, PositionRowsAddUpdateAndRemove)
{
    account->setLockLiquidate(true);
    // A new ticket with lots 1 is added and clears the account's liquidation lock. Account 10 is
    // listed as a holder of the symbol, and one figures update reports one open position.
    const auto added = engine.DefineOpenPosRow(3, 10, 0, posRow(500, EURUSD, 1, 1.1, BuyType, 0, QStringLiteral("n1")));
    ASSERT_TRUE(added);
    EXPECT_FALSE(account->LockLiquidate());
    EXPECT_EQ(added->Ticket(), 500);
    EXPECT_EQ(added->Note(), QStringLiteral("n1"));
    EXPECT_EQ(added->PosTime(), QStringLiteral("01/02/2024 10:00:00"));
    EXPECT_EQ(holders(EURUSD), QStringList{QStringLiteral("10")});
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].openPositions, 1);

    // A held ticket with lots 2.5: lots, price, side, interest and note change; time stays.
    updates.clear();
    QString row = generals.PosRowString(7, 12, 500, QStringLiteral("later"), 2.5, 1.0990, EURUSD, QVariant(),
                                        QVariant(), SellType, 0, 2.5, QString(), 4, QString(), QStringLiteral("n2"));
    // A row for a ticket already held returns the same object, updated in place, and sends one
    // update for the change.
    EXPECT_EQ(engine.DefineOpenPosRow(3, 10, 0, row), added);
    EXPECT_DOUBLE_EQ(added->lots(), 2.5);
    EXPECT_DOUBLE_EQ(added->Price(), 1.099);
    EXPECT_EQ(added->Type_no(), SellType);
    EXPECT_DOUBLE_EQ(added->Interest(), 4);
    EXPECT_EQ(added->Note(), QStringLiteral("n2"));
    EXPECT_EQ(added->PosTime(), QStringLiteral("01/02/2024 10:00:00"));
    EXPECT_EQ(updates.size(), 1u);

    // An unknown ticket with no lots adds nothing.
    updates.clear();
    EXPECT_FALSE(engine.DefineOpenPosRow(3, 10, 0, posRow(501, EURUSD, 0, 1.1)));
    EXPECT_EQ(account->OpenPositions()->Count(), 1);
    EXPECT_TRUE(updates.empty());

    // A held ticket with lots 0 removes it and reports twice.
    EXPECT_EQ(engine.DefineOpenPosRow(3, 10, 0, posRow(500, EURUSD, 0, 1.1)), added);
    EXPECT_FALSE(position(500));
    // The last of the two updates counts zero open positions. With its only position gone, account
    // 10 leaves the symbol's holder list.
    EXPECT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates.back().openPositions, 0);
    EXPECT_TRUE(holders(EURUSD).isEmpty());

    // A malformed row is an error; nothing else changed.
    EXPECT_THROW(engine.DefineOpenPosRow(3, 10, 0, QStringLiteral("1R,@2")), platform::Fault);
    // An unknown account returns null instead of throwing.
    EXPECT_FALSE(engine.DefineOpenPosRow(3, 99, 0, posRow(502, EURUSD, 1, 1.1)));
}

TEST_F(Upkeep, EmptyRowRemovesThePositionAndItsOrders)
{
    engine.DefineOpenPosRow(3, 10, 0, posRow(500, EURUSD, 1, 1.1));
    engine.DefineOpenPosRow(3, 10, 0, posRow(600, EURUSD, 1, 1.1));
    engine.DefineOrder(3, 10, orderRow(1, EURUSD, QStringLiteral("SL"), 500, 1.05, 1.05, -1, SellType));
    engine.DefineOrder(3, 10, orderRow(2, EURUSD, QStringLiteral("TP"), 500, 1.2, -1, 1.2, SellType));
    engine.DefineOrder(3, 10, orderRow(3, EURUSD, QStringLiteral("SL"), 600, 1.05, 1.05, -1, SellType));
    updates.clear();

    // An empty row with 500 as the third argument deletes that position and returns null. Its two
    // orders go with it, the order on ticket 600 stays, and only one update is sent.
    EXPECT_FALSE(engine.DefineOpenPosRow(3, 10, 500, QString()));
    EXPECT_FALSE(position(500));
    EXPECT_EQ(updates.size(), 1u);
    EXPECT_EQ(account->Orders()->Count(), 1);
    EXPECT_TRUE(order(3));
    EXPECT_EQ(holders(EURUSD), QStringList{QStringLiteral("10")}) << "ticket 600 still holds it";
}

// The orders of a removed position leave with it, wherever they stand in the list; the other
// orders of the account keep their places.
TEST_F(Upkeep, DeletedPositionTakesItsOrdersAndTheRestKeepTheirOrder)
{
    engine.DefineOpenPosRow(3, 10, 0, posRow(500, EURUSD, 1, 1.1));
    engine.DefineOpenPosRow(3, 10, 0, posRow(600, GBPUSD, 1, 1.3));
    // Orders on ticket 500 sit in first, third and fifth place, mixed with orders on 600 and one
    // with ticket 0, so removal is checked at the front, in the middle and at the end.
    const std::pair<qint32, qint32> orders[] = {{1, 500}, {2, 600}, {3, 500}, {4, 0}, {5, 500}, {6, 600}};
    for (auto [id, ticket] : orders)
        engine.DefineOrder(3, 10, orderRow(id, EURUSD, QStringLiteral("SL"), ticket, 1.05, 1.05, -1, SellType));

    engine.DeleteOpenPosition(3, 10, 500);
    QList<qint32> left;
    for (const auto &o : account->Orders()->NewEnum())
        left << o->OrderId();
    // The remaining orders keep their relative order: 2, 4, 6.
    EXPECT_EQ(left, (QList<qint32>{2, 4, 6}));
    EXPECT_TRUE(position(600));
}

// Positions and orders on a deleted symbol: they can still be removed, and removing the
// others still keeps the indexes of the symbols that remain.
TEST_F(Upkeep, ItemsOnADeletedSymbolStillLeave)
{
    engine.DefineOpenPosRow(3, 10, 0, posRow(500, GBPUSD, 1, 1.3));
    engine.DefineOpenPosRow(3, 10, 0, posRow(600, EURUSD, 1, 1.1));
    engine.DefineOrder(3, 10, orderRow(1, GBPUSD, QStringLiteral("LO"), 0));
    engine.DefineOrder(3, 10, orderRow(2, EURUSD, QStringLiteral("LO"), 0));
    // A symbol is deleted by its id text while the account still holds a position and an order
    // that refer to it.
    engine.DeleteSymbol(QStringLiteral("3"));

    // The account's figures cannot be computed while it holds a position on no symbol; the
    // removal is done by then.
    EXPECT_THROW(engine.DeleteOpenPosition(3, 10, 600), platform::Fault);
    EXPECT_FALSE(position(600));
    EXPECT_TRUE(holders(EURUSD).isEmpty());
    // An order is removed whatever state its symbol is in, and EURUSD's order index stays in step.
    EXPECT_TRUE(engine.DeleteOrder(3, 10, 2));
    EXPECT_TRUE(orderHolders(EURUSD).isEmpty());

    // Once the other position is gone, removing the last position, which sits on the deleted
    // symbol, goes through without throwing.
    engine.DeleteOpenPosition(3, 10, 500);
    EXPECT_FALSE(position(500));
    EXPECT_TRUE(engine.DeleteOrder(3, 10, 1));
    EXPECT_EQ(account->Orders()->Count(), 0);
}

// After the symbol list is reloaded, and before the tree is bound to it again, a removal
// tells the index of the symbol that now carries the id.
TEST_F(Upkeep, RemovalAfterAReloadTellsTheNewIndex)
{
    engine.DefineOpenPosRow(3, 10, 0, posRow(500, EURUSD, 1, 1.1));
    engine.DefineOpenPosRow(3, 10, 0, posRow(600, GBPUSD, 1, 1.3));
    // The reload creates new symbol objects. The position's index is seeded by hand on the new
    // EURUSD object, so the removal has an entry there to clear.
    symbols->ClearSymbols();
    for (qint32 id : {USD, EURUSD, GBPUSD, AUDUSD})
        addSymbol(id, USD, 1.2, 1.2002);
    indexOf(EURUSD)->AccountsHavePositions()->Add(account);
    engine.DeleteOpenPosition(3, 10, 500);
    EXPECT_TRUE(holders(EURUSD).isEmpty());
}

TEST_F(Upkeep, AddNewOpenPositionRules)
{
    // Parameters not loaded yet: ignored.
    addTrader(4)->setParamsLoaded(false);
    addAccount(4, 40);
    EXPECT_FALSE(engine.AddNewOpenPosition(4, 40, 1, EURUSD, 1, 1.1, 1, 0, QString(), QString(), false));
    EXPECT_TRUE(updates.empty());
    EXPECT_TRUE(holders(EURUSD).isEmpty());

    // Loading: added quietly. Not loading: one report, even when the ticket was already held.
    ASSERT_TRUE(engine.AddNewOpenPosition(3, 10, 1, EURUSD, 1, 1.1, 1, QVariant::fromValue(nullptr), QString(), QString(), true));
    EXPECT_TRUE(updates.empty());
    EXPECT_FALSE(engine.AddNewOpenPosition(3, 10, 1, EURUSD, 1, 1.1, 1, 0, QString(), QString(), false));
    EXPECT_EQ(updates.size(), 1u);

    // A symbol the table does not hold is an error before anything is added.
    EXPECT_THROW(engine.AddNewOpenPosition(3, 10, 2, 77, 1, 1.1, 1, 0, QString(), QString(), true), platform::Fault);
    EXPECT_FALSE(position(2));
}

TEST_F(Upkeep, UpdateOpenPositionOfAnUnheldTicketIsAnError)
{
    // For a held account, an unknown ticket throws platform::Fault. An unknown account is ignored
    // without an error. Neither case sends an update.
    EXPECT_THROW(engine.UpdateOpenPosition(3, 10, 9, 1, 1.1, BuyType, EURUSD, 0, QString(), QString()),
                 platform::Fault);
    engine.UpdateOpenPosition(3, 99, 9, 1, 1.1, BuyType, EURUSD, 0, QString(), QString()); // no account
    EXPECT_TRUE(updates.empty());
}

TEST_F(Upkeep, OrderRowsReplaceAndIndex)
{
    // The row's type text sets the order type: LO gives a limit order carrying the given limit
    // price, and an unset stop-loss reads -1.
    const auto first = engine.DefineOrder(3, 10, orderRow(7, GBPUSD, QStringLiteral("LO"), 0, 1.25));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->OrderType(), LimitOrdersType);
    EXPECT_DOUBLE_EQ(first->LimitPrice(), 1.25);
    EXPECT_DOUBLE_EQ(first->slPrice(), -1);
    EXPECT_EQ(first->status(), 0);
    EXPECT_EQ(orderHolders(GBPUSD), QStringList{QStringLiteral("10")});

    // Lower-case lo does not match LO and yields SlTpType. Because the order id is repeated, a new
    // object replaces the old one and the count stays 1.
    const auto second = engine.DefineOrder(3, 10, orderRow(7, GBPUSD, QStringLiteral("lo"), 0, 1.26));
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->OrderType(), SlTpType);
    EXPECT_EQ(account->Orders()->Count(), 1);
    EXPECT_TRUE(updates.empty()) << "orders do not touch the figures";

    // An empty row gives null. While setJustAccounts is on, order rows and position rows are both
    // ignored and return null.
    EXPECT_FALSE(engine.DefineOrder(3, 10, QString()));
    engine.setJustAccounts(true);
    EXPECT_FALSE(engine.DefineOrder(3, 10, orderRow(8, GBPUSD, QStringLiteral("LO"), 0)));
    EXPECT_FALSE(engine.DefineOpenPosRow(3, 10, 0, posRow(500, EURUSD, 1, 1.1)));
    engine.setJustAccounts(false);

    // DeleteOrder returns the removed order, or null for an id the account does not hold, and it
    // clears the symbol's order index.
    EXPECT_FALSE(engine.DeleteOrder(3, 10, 99));
    EXPECT_EQ(engine.DeleteOrder(3, 10, 7), second);
    EXPECT_TRUE(orderHolders(GBPUSD).isEmpty());
}

TEST_F(Upkeep, OrdersArrivingHitAreAnnouncedAgain)
{
    struct Hit
    {
        OrdersTypeEnum type;
        qint16 slOrTp;
    };
    std::vector<Hit> hits;
    // The handler records each announcement and checks that each names the account, with the
    // second and done flags false.
    engine.RaiseHitOrder.connect([&](OrdersTypeEnum &t, std::shared_ptr<COrder> &o, std::shared_ptr<CAccount> &a,
                                     bool &second, bool &done, qint16 &which) {
        EXPECT_TRUE(o);
        EXPECT_EQ(a, account);
        EXPECT_FALSE(second);
        EXPECT_FALSE(done);
        hits.push_back({t, which});
    });
    const QDateTime when(QDate(2024, 1, 2), QTime(10, 0));
    // With both stop-loss 1.05 and take-profit 1.2 set, the order is announced twice, with which 1
    // and then 2. The next order has stop-loss -1 and is announced once, with which 2.
    engine.AddNewOrder(3, 10, 1, SlTpType, SellType, 5, 1, EURUSD, 0, 1.05, 1.2, 11, 0, when, QString());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].type, SlTpType);
    EXPECT_EQ(hits[0].slOrTp, 1);
    EXPECT_EQ(hits[1].slOrTp, 2);

    hits.clear();
    engine.AddNewOrder(3, 10, 2, SlTpType, SellType, 5, 1, EURUSD, 0, -1, 1.2, 1, 0, when, QString());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].slOrTp, 2);

    hits.clear();
    // The two limit orders differ only in the argument after the take-profit price. Only the one
    // with 1 is announced.
    engine.AddNewOrder(3, 10, 3, LimitOrdersType, BuyType, 0, 1, EURUSD, 1.09, -1, -1, 1, 0, when, QString());
    engine.AddNewOrder(3, 10, 4, LimitOrdersType, BuyType, 0, 1, EURUSD, 1.09, -1, -1, 0, 0, when, QString());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].type, LimitOrdersType);
    EXPECT_EQ(hits[0].slOrTp, 1);
    // The hit time passed in is stored on the order.
    EXPECT_EQ(order(1)->hitTime(), when);
}

TEST_F(Upkeep, ClosesAndServerAnswers)
{
    engine.DefineOpenPosRow(3, 10, 0, posRow(500, EURUSD, 3, 1.1));
    engine.DefineOpenPosRow(3, 10, 0, posRow(600, GBPUSD, 1, 1.3));
    engine.DefineOrder(3, 10, orderRow(1, EURUSD, QStringLiteral("SL"), 500, 1.05, 1.05));
    updates.clear();

    // Closing 1 of 3 lots lowers lots to 2 without an update. Closing the remaining 2 removes the
    // position and its order and sends one update.
    engine.ClosePosition(3, 10, 500, 1);
    EXPECT_DOUBLE_EQ(position(500)->lots(), 2);
    EXPECT_TRUE(updates.empty());
    engine.ClosePosition(3, 10, 500, 2);
    EXPECT_FALSE(position(500));
    EXPECT_FALSE(order(1));
    EXPECT_EQ(updates.size(), 1u);

    position(600)->setLiquidated(true);
    // Close results are told apart by value: -50 only clears the liquidated flag, 0 leaves the
    // position in place, and -10 below removes it.
    engine.CloseResultReceived(-50, 3, 10, 600);
    EXPECT_FALSE(position(600)->Liquidated());
    engine.CloseResultReceived(0, 3, 10, 600);
    EXPECT_TRUE(position(600));
    engine.DefineOrder(3, 10, orderRow(2, GBPUSD, QStringLiteral("LO"), 0));
    order(2)->setStatus(11);
    // A rejection resets the order's status to 0, and a status change afterwards removes the
    // order.
    engine.OrderRejected(LimitOrderType, 3, 10, 2, 0);
    EXPECT_EQ(order(2)->status(), 0);
    engine.OrderStatusChanged(3, 10, 2);
    EXPECT_FALSE(order(2));
    engine.CloseResultReceived(-10, 3, 10, 600);
    EXPECT_FALSE(position(600));

    engine.DefineOpenPosRow(3, 10, 0, posRow(700, EURUSD, 1, 1.1));
    engine.DefineOpenPosRow(3, 10, 0, posRow(701, EURUSD, 1, 1.1));
    // Closing all positions empties the account and the symbol's holder list. Unlike the row
    // calls, an unknown account throws here.
    engine.CloseAllPositions(3, 10);
    EXPECT_EQ(account->OpenPositions()->Count(), 0);
    EXPECT_TRUE(holders(EURUSD).isEmpty());
    EXPECT_THROW(engine.CloseAllPositions(3, 99), platform::Fault);
}

} // namespace
} // namespace kestro::test
