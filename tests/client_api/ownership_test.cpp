/*
 * Checks how facade views and symbol slots share ownership of trading model objects. The first
 * test wraps the fixture's position and order in views, drops the fixture's pointers and deletes
 * the position through the engine. It then expects the views to still answer from model objects
 * they keep alive. The other two tests store objects in a symbol's Ref2, Ref3 and Ref4 slots and
 * expect them to last exactly as long as the symbol's table. A later load or the manager's
 * destruction frees them, even where the stored objects point back at the symbol.
 */
#include "tests/client_api/book_fixture.h"

#include "client_api/facade/open_pos_refs.h"
#include "client_api/facade/value_objects.h"
#include "trading/model/delivery_items.h"

using namespace orbiton;
using namespace orbiton::test;

TEST_F(BookTest, ViewsStayReadableAfterTheModelDropsTheirObjects)
{
    COOpenPosition position;
    position.setOpenPos(buy);
    COOrder pending;
    pending.setOrder(order);
    // A weak pointer does not own the position, so expired() later shows whether anything still
    // holds it.
    std::weak_ptr<kestro::COpenPosition> modelPosition = buy;
    buy.reset();
    order.reset();

    engine.DeleteOpenPosition(7, 70, 1001); // also drops order 501, which belongs to the position
    ASSERT_FALSE(account->OpenPositions()->Item("1001"));
    ASSERT_FALSE(account->Orders()->Item("501"));
    // Both account lists have lost the items, yet the position lives, so the view must be one of
    // its owners.
    EXPECT_FALSE(modelPosition.expired());

    EXPECT_EQ(position.Ticket(), 1001);
    EXPECT_EQ(position.SymbolName(), "EURGBP");
    // The close price is read through the view and matches parameter 2's BidWithSpread, so the
    // view still reaches the symbol parameter after the deletion.
    EXPECT_EQ(position.ClosePrice(), param(2)->BidWithSpread());
    EXPECT_EQ(pending.OrderID(), 501);
    EXPECT_EQ(pending.SymbolName(), "EURGBP");
}

TEST_F(BookTest, TheSymbolSlotsHoldTheApisObjectsUntilTheSymbolIsReleased)
{
    auto refs = std::make_shared<COpenPosRefs>();
    refs->Add(buy);
    auto delivery = std::make_shared<kestro::CDeliveryItems>();
    const auto eurgbp = symbol(2);
    eurgbp->setRef2(refs);
    eurgbp->setRef3(param(2));
    eurgbp->setRef4(delivery);
    // Each slot is read back with a static_pointer_cast to the type that was stored; equality
    // shows the slot kept that very object.
    EXPECT_EQ(std::static_pointer_cast<COpenPosRefs>(eurgbp->Ref2()), refs);
    EXPECT_EQ(std::static_pointer_cast<kestro::CClientParam>(eurgbp->Ref3()), param(2));
    EXPECT_EQ(std::static_pointer_cast<kestro::CDeliveryItems>(eurgbp->Ref4()), delivery);

    const std::weak_ptr<COpenPosRefs> heldRefs = refs;
    const std::weak_ptr<kestro::CDeliveryItems> heldDelivery = delivery;
    refs.reset();
    delivery.reset();
    // Only the symbol's slots can still own the set and the delivery items here.
    EXPECT_FALSE(heldRefs.expired()) << "the symbol owns what its slots hold";

    load({symbolRow(2, "EURGBP")}); // the next load releases the old symbols
    EXPECT_TRUE(heldRefs.expired());
    EXPECT_TRUE(heldDelivery.expired());
    // The old symbol's Ref3 is empty after the load, so its slots were cleared, not just the
    // symbol dropped from the table.
    EXPECT_FALSE(eurgbp->Ref3());
}

// symbol -> Ref3 parameter -> symbol and symbol -> Ref2 set -> position -> parameter -> symbol
// are cycles of shared owners; the table's teardown breaks them.
TEST(SymbolSlots, TheTablesTeardownBreaksTheCyclesThroughTheSlots)
{
    // Declared outside the inner block so they can observe the objects after the manager is
    // destroyed.
    std::weak_ptr<kestro::CSymbol> heldSymbol;
    std::weak_ptr<kestro::CClientParam> heldParam;
    std::weak_ptr<kestro::COpenPosition> heldPosition;
    {
        testsupport::FakeRuntime fake;
        CSymbolsManager manager(fake.runtime());
        const auto rows = testsupport::symbolListRows({symbolRow(2, "EURUSD")});
        ASSERT_TRUE(manager.SymbolsRecieved(false, rows, 1, 35));
        const auto symbol = manager.Symbols()->Item("2");

        const auto param = std::make_shared<kestro::CClientParamCl>();
        param->setSymbol(symbol);
        const auto position = std::make_shared<kestro::COpenPosition>();
        position->setSymbolParam(param);
        position->setTicket(5);
        const auto refs = std::make_shared<COpenPosRefs>();
        refs->Add(position);
        // These two calls close the cycles named above the test: the symbol owns the set and the
        // parameter, and both lead back to the symbol.
        symbol->setRef2(refs);
        symbol->setRef3(param);

        heldSymbol = symbol;
        heldParam = param;
        heldPosition = position;
    }
    // A cycle of shared owners never frees itself, so these expiries show that the manager's
    // teardown cleared the slots.
    EXPECT_TRUE(heldSymbol.expired());
    EXPECT_TRUE(heldParam.expired());
    EXPECT_TRUE(heldPosition.expired());
}
