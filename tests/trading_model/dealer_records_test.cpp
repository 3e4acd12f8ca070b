// Dealer-routed order records: send state and its timing, the dealer setter's stamp, the set's
// request-time default, duplicate ids, and letting go of the dealer object.

#include "../support/manual_clock.h"
#include "../trading_infra/fault_of.h"
#include "trading/model/chat_orders.h"

#include <gtest/gtest.h>

namespace kestro::test {
namespace {

// Stands for a dealer object that the record must only refer to.
struct DealerObject : ISafeObject
{
    // Counts Deallocate calls, so the tests can show that a record never tears its dealer object
    // down.
    void Deallocate() override { ++released; }
    int released = 0;
};

class DealerRecords : public ::testing::Test
{
protected:
    std::shared_ptr<CChatOrder> add(qint32 id, const QDateTime &requestTime)
    {
        // Every argument here is read back through its getter in the Add test, so a change to a
        // value or its place must match there.
        return orders.Add(LimitOrderType, id, 7, 30, 3, 2, SellType, 1.5, 1.2345, 1.2, 1.2346, 1.1, LiquidateType,
                          RequestLiqSell, 9, QStringLiteral("10.0.0.9"), 2.5, 44, 501, requestTime, true);
    }

    // The clock starts at 10:00:00.400, so a sub-second advance can either cross or miss a
    // whole-second boundary.
    std::shared_ptr<testsupport::ManualClock> clock =
        std::make_shared<testsupport::ManualClock>(QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0, 400)));
    // The records share the fixture's clock, so stamps such as ReceivedTime and CreatedDate equal
    // clock->now().
    CChatOrders orders{clock};
};

TEST_F(DealerRecords, SendStateAndSecondsSinceSend)
{
    CChatOrder order(clock);
    EXPECT_EQ(order.CreatedDate(), clock->now());
    EXPECT_FALSE(order.IsSent());
    EXPECT_EQ(order.TimeAfterSend(), -1);

    order.OrderSentNow();
    EXPECT_TRUE(order.IsSent());
    EXPECT_EQ(order.TimeAfterSend(), 0);
    // At the send time plus 599 ms no boundary has been crossed: 0.
    clock->advance(599); // 10:00:00.999: no second boundary crossed yet
    EXPECT_EQ(order.TimeAfterSend(), 0);
    clock->advance(1);
    // Only 600 ms have passed, but 10:00:01.000 crosses a boundary, so the count is 1, not
    // truncated milliseconds.
    EXPECT_EQ(order.TimeAfterSend(), 1);
    clock->advance(61000);
    // 10:00:00.400 to 10:01:02.000 crosses 62 second boundaries.
    EXPECT_EQ(order.TimeAfterSend(), 62);
    // A send time ahead of the clock counts the same distance.
    clock->set(QDateTime(QDate(2026, 3, 2), QTime(9, 59, 58)));
    // From 10:00:00.400 back to 09:59:58 the count is 2, as forward.
    EXPECT_EQ(order.TimeAfterSend(), 2);

    auto dealer = std::make_shared<DealerObject>();
    order.setSentToDealer(dealer);
    order.setDealer(7);
    order.setDealerTime(QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    clock->advance(5000);
    // OrderNotSent clears the send state and dealer id, restamps ReceivedTime and releases the
    // dealer reference, but keeps DealerTime.
    order.OrderNotSent();
    EXPECT_FALSE(order.IsSent());
    EXPECT_EQ(order.TimeAfterSend(), -1);
    EXPECT_EQ(order.Dealer(), -1);
    EXPECT_EQ(order.ReceivedTime(), clock->now());
    EXPECT_EQ(order.DealerTime(), QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    EXPECT_FALSE(order.SentToDealer());
    EXPECT_EQ(dealer->released, 0) << "the dealer object is not the record's to tear down";
    // A use count of 1 shows that the record no longer holds the dealer object.
    EXPECT_EQ(dealer.use_count(), 1);
}

TEST_F(DealerRecords, DealerSetterStampsReceivedTimeOnly)
{
    CChatOrder order(clock);
    const QDateTime dealerTime(QDate(2025, 12, 31), QTime(23, 0));
    order.setDealerTime(dealerTime);
    clock->advance(3000);
    // setDealer stamps ReceivedTime with the time 3 s after construction and leaves the DealerTime
    // set earlier.
    order.setDealer(7);
    EXPECT_EQ(order.Dealer(), 7);
    EXPECT_EQ(order.ReceivedTime(), clock->now());
    EXPECT_EQ(order.DealerTime(), dealerTime);
}

TEST_F(DealerRecords, AddFillsTheRecordAndDefaultsAMissingRequestTime)
{
    const QDateTime given(QDate(2026, 3, 1), QTime(12, 30));
    const auto a = add(11, given);
    // A 1900-01-01 request time is replaced by the clock's now, while a real one is kept.
    const auto b = add(12, QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->RequestTime(), given);
    EXPECT_EQ(b->RequestTime(), clock->now());

    EXPECT_EQ(a->MarketOrLimitOrder(), LimitOrderType);
    EXPECT_EQ(a->ID(), 11);
    EXPECT_EQ(a->Dealer(), 7);
    // Add stamps ReceivedTime from the clock; DealerTime stays invalid and the record starts
    // unsent.
    EXPECT_EQ(a->ReceivedTime(), clock->now());
    EXPECT_EQ(a->AccountID(), 30);
    EXPECT_EQ(a->ClientID(), 3);
    EXPECT_EQ(a->SymbolID(), 2);
    EXPECT_EQ(a->BuySell(), SellType);
    EXPECT_DOUBLE_EQ(a->lots(), 1.5);
    EXPECT_DOUBLE_EQ(a->Price(), 1.2345);
    EXPECT_DOUBLE_EQ(a->OpenPrice(), 1.2);
    EXPECT_DOUBLE_EQ(a->hitPrice(), 1.2346);
    EXPECT_DOUBLE_EQ(a->RefHitPrice(), 1.1);
    EXPECT_EQ(a->NewOrLiquidate(), LiquidateType);
    EXPECT_EQ(a->status(), RequestLiqSell);
    EXPECT_EQ(a->MakerClientID(), 9);
    EXPECT_EQ(a->MakerClientIP(), QStringLiteral("10.0.0.9"));
    EXPECT_DOUBLE_EQ(a->OpenLots(), 2.5);
    EXPECT_EQ(a->ClientSID(), 44);
    EXPECT_EQ(a->OpenTicket(), 501);
    EXPECT_TRUE(a->FromSystem());
    EXPECT_FALSE(a->DealerTime().isValid());
    EXPECT_FALSE(a->IsSent());

    EXPECT_EQ(orders.Count(), 2);
    EXPECT_EQ(orders.Item(QStringLiteral("12")), b);
    // Item also takes a position: 1 returns a, the first record added.
    EXPECT_EQ(orders.Item(1), a);
    EXPECT_FALSE(orders.Item(QStringLiteral("13")));
    // Removing an id that is not in the set is accepted and changes nothing.
    orders.Remove(QStringLiteral("13"));
    orders.Remove(QStringLiteral("11"));
    EXPECT_EQ(orders.NewEnum(), QList<std::shared_ptr<CChatOrder>>{b});
}

TEST_F(DealerRecords, DuplicateIdIsRefused)
{
    const auto first = add(11, QDateTime());
    // Add and AddObject both refuse an id already present with InvalidArgument; the first record
    // and its lots stay.
    EXPECT_EQ(faultOf([&] { add(11, QDateTime()); }), platform::FaultKind::InvalidArgument);
    auto other = std::make_shared<CChatOrder>(clock);
    other->setID(11);
    EXPECT_EQ(faultOf([&] { orders.AddObject(other); }), platform::FaultKind::InvalidArgument);
    EXPECT_EQ(orders.Count(), 1);
    EXPECT_EQ(orders.Item(QStringLiteral("11")), first);
    EXPECT_DOUBLE_EQ(first->lots(), 1.5);
}

TEST_F(DealerRecords, AddObjectKeepsTheCallersRecord)
{
    auto record = std::make_shared<CChatOrder>(clock);
    record->setID(40);
    orders.AddObject(record);
    // AddObject leaves the caller's pointer set, and the set stores that same object, counted once
    // among its children.
    ASSERT_TRUE(record);
    EXPECT_EQ(orders.Item(QStringLiteral("40")), record);
    EXPECT_EQ(orders.Children().Count(), 1);
}

TEST_F(DealerRecords, ReleaseDropsDealerReferencesOnly)
{
    auto dealer = std::make_shared<DealerObject>();
    const auto a = add(1, QDateTime());
    const auto b = add(2, QDateTime());
    a->setSentToDealer(dealer);
    b->setSentToDealer(dealer);

    // Deallocate empties the set and clears each record's dealer reference without calling the
    // dealer's Deallocate.
    orders.Deallocate();
    EXPECT_EQ(orders.Count(), 0);
    EXPECT_FALSE(a->SentToDealer());
    EXPECT_FALSE(b->SentToDealer());
    EXPECT_EQ(dealer->released, 0);
    EXPECT_EQ(dealer.use_count(), 1);
    orders.Deallocate(); // a second run does nothing
}

} // namespace
} // namespace kestro::test
