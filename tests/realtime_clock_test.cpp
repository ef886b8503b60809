// The real backends' clock: exact conversion between nanoseconds and 1/32
// ticks, and a clock that stands still while it is held.
#include <gtest/gtest.h>

#include "console/backends/realtime_clock.h"

namespace lj::rt {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

TEST(RealtimeClock, ConversionIsExactAndDoesNotDrift) {
    // 1193182 ticks of 65536/1193182 s are exactly 65536 s.
    EXPECT_EQ(UnitsFromNs(65536 * kSecond), 1193182 * kUnitsPerTick);
    EXPECT_EQ(NsFromUnits(1193182 * kUnitsPerTick), 65536 * kSecond);
    // 1200 ticks are 65.9104813850695 s.
    EXPECT_EQ(NsFromUnits(1200 * kUnitsPerTick), 65'910'481'386);
    // NsFromUnits is the first nanosecond of each unit, far into the future too.
    for (const Units u : {Units{1}, Units{31}, Units{32}, Units{596591}, Units{123456789}, Units{1} << 40}) {
        const std::int64_t ns = NsFromUnits(u);
        EXPECT_EQ(UnitsFromNs(ns), u) << u;
        EXPECT_EQ(UnitsFromNs(ns - 1), u - 1) << u;
    }
    EXPECT_EQ(UnitsFromNs(0), 0);
    EXPECT_EQ(NsFromUnits(0), 0);
    EXPECT_GT(NsFromUnits(Units{1} << 60), 365LL * 86400 * kSecond * 50);  // no overflow: decades away
}

// The blinking's frames of 70 Hz: a day in, as at the start, each frame
// begins exactly at its nanosecond, so blink phases never drift.
TEST(RealtimeClock, FramesOfSeventyHertz) {
    EXPECT_EQ(kBlinkHalfNs, 228'571'428);
    EXPECT_EQ(StartOfFrame(70), kSecond);
    EXPECT_EQ(StartOfFrame(1), 14'285'715);  // 14285714.28... rounded up
    const std::int64_t frames[] = {1, 8, 69, 71, 70LL * 86400 + 13, 70LL * 86400 * 365 * 50};
    for (const std::int64_t f : frames) {
        EXPECT_EQ(FramesIn(StartOfFrame(f)), f) << f;
        EXPECT_EQ(FramesIn(StartOfFrame(f) - 1), f - 1) << f;
    }
}

TEST(RealtimeClock, TickOfDay) {
    EXPECT_EQ(TickOfDay(0), 0);
    EXPECT_EQ(TickOfDay(3600 * kSecond), 65543);  // 3600 * 18.2065 = 65543.3
    EXPECT_EQ(TickOfDay(86399 * kSecond + 999'999'999), kTicksPerDay - 1);
}

TEST(RealtimeClock, StandsStillWhileHeld) {
    const std::int64_t start = 1000 * kSecond;
    RealtimeClock clock(start);
    EXPECT_EQ(clock.At(start), 0);
    EXPECT_EQ(clock.WhenReaches(32), start + NsFromUnits(32));
    clock.Hold(kHoldTooSmall, start + kSecond);
    const Units held = clock.At(start + kSecond);
    EXPECT_EQ(clock.At(start + 5 * kSecond), held);
    // A second reason while held, released first: still held.
    clock.Hold(kHoldSuspended, start + 2 * kSecond);
    clock.Release(kHoldSuspended, start + 3 * kSecond);
    EXPECT_TRUE(clock.Held());
    EXPECT_EQ(clock.At(start + 4 * kSecond), held);
    clock.Release(kHoldTooSmall, start + 11 * kSecond);
    EXPECT_FALSE(clock.Held());
    // It goes on from where it stood: the 10 s held are not counted.
    EXPECT_EQ(clock.At(start + 11 * kSecond), held);
    EXPECT_EQ(clock.At(start + 12 * kSecond), UnitsFromNs(2 * kSecond));
    EXPECT_EQ(clock.WhenReaches(UnitsFromNs(2 * kSecond)), start + 10 * kSecond + NsFromUnits(UnitsFromNs(2 * kSecond)));
    // Releasing a reason that was never given changes nothing.
    clock.Release(kHoldSuspended, start + 20 * kSecond);
    EXPECT_EQ(clock.At(start + 12 * kSecond), UnitsFromNs(2 * kSecond));
    // A stop noticed afterwards is skipped.
    clock.Skip(3 * kSecond);
    EXPECT_EQ(clock.At(start + 15 * kSecond), UnitsFromNs(2 * kSecond));
}

}  // namespace
}  // namespace lj::rt
