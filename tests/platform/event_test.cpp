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
