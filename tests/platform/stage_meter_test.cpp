/*
 * Tests StageMeter and StageScope. A scope counts time and entries only while a meter is
 * installed, and Installed objects nest, bringing back the previous meter when they end. Nested
 * scopes split the time so that each stage counts only its own. busyFor spins on the steady clock
 * instead of sleeping, so each span lasts at least its requested length.
 */
#include "platform/stage_meter.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <stdexcept>

using platform::StageMeter;
using platform::StageScope;

namespace {

using Clock = std::chrono::steady_clock;

qint64 nsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count();
}

void busyFor(std::chrono::microseconds span)
{
    const Clock::time_point end = Clock::now() + span;
    while (Clock::now() < end) {
    }
}

constexpr auto kSpan = std::chrono::microseconds(2000);
// Must equal kSpan in nanoseconds: 2000 µs is 2,000,000 ns.
constexpr qint64 kSpanNs = 2000000;

} // namespace

TEST(StageMeter, ScopesCountNothingWithoutAnInstalledMeter)
{
    StageMeter meter;
    EXPECT_EQ(StageMeter::current(), nullptr);
    {
        // No meter is installed here, so this scope leaves the meter's totals at zero, as checked
        // at the end.
        const StageScope scope(StageMeter::Parse);
    }
    {
        const StageMeter::Installed outer(meter);
        StageMeter inner;
        {
            const StageMeter::Installed installed(inner);
            EXPECT_EQ(StageMeter::current(), &inner);
        }
        EXPECT_EQ(StageMeter::current(), &meter); // the previous meter comes back
    }
    EXPECT_EQ(StageMeter::current(), nullptr);
    EXPECT_EQ(meter.totalNs(), 0);
    EXPECT_EQ(meter.entries[StageMeter::Parse], 0);
}

// An inner scope pauses the outer one: the stages add up to the outer span, not more, and a
// scope left by an exception hands the time back to the stage around it.
TEST(StageMeter, NestedScopesCountOwnTimeOnlyAndUnwindOnFaults)
{
    StageMeter meter;
    const StageMeter::Installed installed(meter);
    const Clock::time_point start = Clock::now();
    {
        const StageScope receive(StageMeter::Receive);
        busyFor(kSpan);
        {
            const StageScope parse(StageMeter::Parse);
            busyFor(kSpan);
            // Opened and closed at once, yet it still counts one entry.
            const StageScope model(StageMeter::Model);
        }
        try {
            const StageScope handlers(StageMeter::Handlers);
            busyFor(kSpan);
            throw std::runtime_error("a listener's fault");
        } catch (const std::runtime_error &) {
        }
        busyFor(kSpan);
    }
    // Taken after the outer scope has closed, so the stages' sum cannot exceed it unless time was
    // counted twice.
    const qint64 outerNs = nsBetween(start, Clock::now());
    busyFor(kSpan); // no stage runs now

    // Receive runs alone before Parse and after Handlers: two spans, 2 × 2,000,000 ns.
    EXPECT_GE(meter.ns[StageMeter::Receive], 2 * kSpanNs);
    EXPECT_GE(meter.ns[StageMeter::Parse], kSpanNs);
    EXPECT_GE(meter.ns[StageMeter::Handlers], kSpanNs);
    EXPECT_LE(meter.totalNs(), outerNs);
    // Six counters, four expected at one; this relies on Receive, Parse, Model and Handlers being
    // the first four indices.
    const std::array<qint64, StageMeter::Count> entries{1, 1, 1, 1, 0, 0};
    EXPECT_EQ(meter.entries, entries);
}
