#include "platform/event.h"
#include "platform/fault.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

using platform::Event;

TEST(Event, CallsSlotsInOrderWithReferenceArguments)
{
    Event<int, QString &> ev;
    QStringList calls;
    ev.connect([&](int n, QString &s) { calls << QStringLiteral("a%1").arg(n); s += u'a'; });
    ev.connect([&](int n, QString &s) { calls << QStringLiteral("b%1").arg(n); s += u'b'; });
    QString text;
    ev.raise(7, text);
    EXPECT_EQ(calls, (QStringList{"a7", "b7"}));
    EXPECT_EQ(text, "ab"); // listeners write back through the reference
}

TEST(Event, SlotMayDisconnectItselfAndConnectAnother)
{
    Event<> ev;
    int first = 0, second = 0, late = 0;
    Event<>::Connection self;
    self = ev.connect([&] {
        ++first;
        self.disconnect();
        ev.connect([&] { ++late; }); // joins from the next raise on
    });
    ev.connect([&] { ++second; });
    ev.raise();
    ev.raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(late, 1);
}

TEST(Event, SlotDisconnectingALaterSlotSkipsIt)
{
    Event<> ev;
    int later = 0;
    Event<>::Connection c2;
    ev.connect([&] { c2.disconnect(); });
    c2 = ev.connect([&] { ++later; });
    ev.raise();
    EXPECT_EQ(later, 0);
}

TEST(Event, SlotMayDestroyTheRaiser)
{
    struct Raiser { Event<> ev; };
    auto raiser = std::make_unique<Raiser>();
    int after = 0;
    raiser->ev.connect([&] { raiser.reset(); });
    raiser->ev.connect([&] { ++after; });
    raiser->ev.raise();
    EXPECT_EQ(raiser, nullptr);
    EXPECT_EQ(after, 0); // nothing runs on a dead raiser
}

TEST(Event, ExceptionReachesTheRaisersCaller)
{
    Event<> ev;
    ev.connect([] { throw platform::Fault(platform::FaultKind::Overflow, QStringLiteral("boom")); });
    try {
        ev.raise();
        FAIL() << "no fault";
    } catch (const platform::Fault &f) {
        EXPECT_EQ(f.kind(), platform::FaultKind::Overflow);
        EXPECT_EQ(f.message(), "boom");
        EXPECT_EQ(f.number(), 6);
    }
}

TEST(Event, ScopedConnectionDisconnectsOnDestruction)
{
    Event<> ev;
    int calls = 0;
    {
        Event<>::ScopedConnection c = ev.connect([&] { ++calls; });
        ev.raise();
    }
    ev.raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ev.hasSlots());
}

// Short slot lists are walked from a copy on the stack, long ones from a copy on the heap:
// both keep the rules for slots that change the list or destroy the raiser while it runs.
TEST(Event, ShortAndLongSlotListsFollowTheSameRules)
{
    struct Raiser { Event<int &> ev; };
    for (int slotCount : {3, 4, 5, 9}) {
        SCOPED_TRACE(slotCount);
        auto raiser = std::make_unique<Raiser>();
        std::vector<Event<int &>::Connection> connections;
        std::vector<int> called;
        int round = 1;
        int late = 0;
        for (int i = 0; i < slotCount; ++i) {
            connections.push_back(raiser->ev.connect([&, i](int &total) {
                called.push_back(i);
                ++total;
                if (i == 0 && round == 1) {
                    connections[1].disconnect();                 // skipped from now on
                    raiser->ev.connect([&](int &) { ++late; }); // joins from the next raise
                }
                if (i == 2 && round == 2)
                    raiser.reset(); // nothing after this slot runs
            }));
        }
        int total = 0;
        raiser->ev.raise(total);
        std::vector<int> expected{0};
        for (int i = 2; i < slotCount; ++i)
            expected.push_back(i);
        EXPECT_EQ(called, expected);
        EXPECT_EQ(total, slotCount - 1) << "every slot wrote through the reference";
        EXPECT_EQ(late, 0);

        round = 2;
        called.clear();
        raiser->ev.raise(total);
        EXPECT_EQ(raiser, nullptr);
        EXPECT_EQ(called, (std::vector<int>{0, 2}));
        EXPECT_EQ(late, 0);
    }
}

// The slots are held in place and walked without a copy: a slot that connects enough slots to
// outgrow the list's storage keeps running on its own captures, raises nested in it see the list
// as the outer raise does, and what the raise left waiting settles even when a slot throws.
TEST(Event, SlotListChangesDuringARaiseSettleWhenItEnds)
{
    Event<int> ev;
    QStringList calls;
    Event<int>::Connection self;
    const QString name = QStringLiteral("grower, with a name long enough to live on the heap");
    self = ev.connect([&, name](int depth) {
        for (int i = 0; i < 40; ++i)
            ev.connect([&](int) { calls << QStringLiteral("late"); });
        calls << name; // its captures have not moved
        if (depth == 0)
            ev.raise(1); // the slots joined above are not called yet
        self.disconnect();
        if (depth == 0)
            throw platform::Fault(platform::FaultKind::Overflow, QStringLiteral("after the changes"));
    });
    ev.connect([&](int depth) { calls << QStringLiteral("second %1").arg(depth); });
    EXPECT_THROW(ev.raise(0), platform::Fault);
    EXPECT_EQ(calls, (QStringList{name, name, "second 1"}));
    EXPECT_FALSE(self.connected());

    calls.clear();
    ev.raise(0);
    ASSERT_EQ(calls.size(), 81) << "the grower is gone, the 80 joined slots run after the second";
    EXPECT_EQ(calls.first(), "second 0");

    ev.disconnectAll();
    EXPECT_FALSE(ev.hasSlots());
}

// A raise nested in another may destroy the raiser: both walks stop, and the state goes with
// the outer one.
TEST(Event, NestedRaiseMayDestroyTheRaiser)
{
    struct Raiser { Event<int> ev; };
    auto raiser = std::make_unique<Raiser>();
    std::vector<int> after;
    Event<int>::Connection first = raiser->ev.connect([&](int depth) {
        if (depth == 0)
            raiser->ev.raise(1);
        else
            raiser.reset();
    });
    raiser->ev.connect([&](int depth) { after.push_back(depth); });
    raiser->ev.raise(0);
    EXPECT_EQ(raiser, nullptr);
    EXPECT_TRUE(after.empty());
    EXPECT_FALSE(first.connected());
    first.disconnect(); // harmless after the event is gone
}
