/*
 * Checks FakeTimer against a manual clock and QtTimer on the real event loop. FakeTimer ticks only
 * when ManualClock::advance moves time past its next due point, so tick counts and tick times can
 * be checked exactly. The Qt test instead pumps events under a time cap.
 */
#include "platform/qt_timer.h"
#include "tests/support/fake_timer.h"
#include "tests/support/manual_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using testsupport::FakeTimer;
using testsupport::ManualClock;

TEST(FakeTimer, TicksEveryIntervalWhileEnabled)
{
    ManualClock clock;
    FakeTimer t(clock);
    int ticks = 0;
    t.tick.connect([&] { ++ticks; });
    t.setInterval(1000);
    clock.advance(5000);
    EXPECT_EQ(ticks, 0); // created disabled
    t.setEnabled(true);
    clock.advance(999);
    EXPECT_EQ(ticks, 0);
    clock.advance(1);
    EXPECT_EQ(ticks, 1);
    clock.advance(3000);
    // Enabled at 5000, it ticks at 6000; the advance to 9000 passes 7000, 8000 and 9000, one tick
    // per interval, giving 4.
    EXPECT_EQ(ticks, 4);
    t.setEnabled(false);
    clock.advance(5000);
    EXPECT_EQ(ticks, 4);
}

TEST(FakeTimer, RestartRunsTheFullIntervalAgain)
{
    ManualClock clock;
    FakeTimer t(clock);
    int ticks = 0;
    t.tick.connect([&] { ++ticks; });
    t.setInterval(1000);
    t.setEnabled(true);
    clock.advance(800);
    // Restarting at 800 moves the due point to 1800, so the tick comes 200 ms after the next
    // check.
    t.restart();
    clock.advance(800);
    EXPECT_EQ(ticks, 0);
    clock.advance(200);
    EXPECT_EQ(ticks, 1);
}

TEST(FakeTimer, IntervalChangeTakesEffectOnNextEnable)
{
    ManualClock clock;
    FakeTimer t(clock);
    QList<qint64> at;
    t.tick.connect([&] { at << clock.elapsedMsecs(); });
    t.setInterval(1000);
    t.setEnabled(true);
    clock.advance(1000);
    t.setEnabled(false);
    t.setInterval(300);
    t.setEnabled(true);
    clock.advance(600);
    // The tick at 1000 runs before the disable; re-enabled at 1000 with 300, it ticks at 1300 and
    // 1600.
    EXPECT_EQ(at, (QList<qint64>{1000, 1300, 1600}));
}

TEST(FakeTimer, ChangeIntervalKeepsRunningOrStopped)
{
    ManualClock clock;
    FakeTimer t(clock);
    QList<qint64> at;
    t.tick.connect([&] { at << clock.elapsedMsecs(); });
    t.changeInterval(1000);
    EXPECT_FALSE(t.enabled());
    t.setEnabled(true);
    clock.advance(800);
    // At 800 the next ticks fall at 1100 and 1400, both within the 1400 reached.
    t.changeInterval(300); // the new interval starts now
    EXPECT_TRUE(t.enabled());
    clock.advance(600);
    EXPECT_EQ(t.interval(), 300);
    EXPECT_EQ(at, (QList<qint64>{1100, 1400}));
}

TEST(FakeTimer, IntervalZeroOrLessNeverTicks)
{
    ManualClock clock;
    // The clock is shared across both rounds; each timer is fresh and starts disabled.
    for (int interval : {0, -5}) {
        FakeTimer t(clock);
        int ticks = 0;
        t.tick.connect([&] { ++ticks; });
        t.setInterval(interval);
        t.setEnabled(true);
        clock.advance(100000);
        EXPECT_EQ(ticks, 0) << interval;
    }
}

TEST(FakeTimer, HandlerMayDisableOrDestroyItsTimer)
{
    ManualClock clock;
    auto single = std::make_unique<FakeTimer>(clock);
    auto other = std::make_unique<FakeTimer>(clock);
    int singleTicks = 0, otherTicks = 0;
    // A timer that disables itself inside its tick gets no further ticks, though 1000 ms covers
    // ten intervals.
    single->tick.connect([&] { ++singleTicks; single->setEnabled(false); });
    // Destroys its own timer inside the tick; the fake must not touch it afterwards.
    other->tick.connect([&] { ++otherTicks; other.reset(); });
    single->setInterval(100);
    other->setInterval(150);
    single->setEnabled(true);
    other->setEnabled(true);
    clock.advance(1000);
    EXPECT_EQ(singleTicks, 1);
    EXPECT_EQ(otherTicks, 1);
    EXPECT_EQ(other, nullptr);
}

TEST(QtTimer, TicksOnTheEventLoopAndZeroNeverTicks)
{
    platform::QtTimer t;
    int ticks = 0;
    t.tick.connect([&] {
        if (++ticks == 2)
            t.setEnabled(false);
    });
    t.setInterval(5);
    t.setEnabled(true);
    QElapsedTimer wait;
    wait.start();
    while (ticks < 2 && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(ticks, 2);

    platform::QtTimer zero;
    int zeroTicks = 0;
    zero.tick.connect([&] { ++zeroTicks; });
    zero.setInterval(0);
    zero.setEnabled(true);
    wait.restart();
    // A QTimer with interval zero would fire on every pass of the loop, so 50 ms of silence shows
    // that zero is treated as never.
    while (wait.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(zeroTicks, 0);
}
