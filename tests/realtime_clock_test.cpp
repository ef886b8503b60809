// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The real backends' clock: exact conversion between nanoseconds and 1/32
// ticks, and a clock that stands still while it is held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "backends/realtime/realtime_clock.h"

namespace lj::realtime {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

TEST(RealtimeClock, ConversionIsExactAndDoesNotDrift) {
    // 1193182 ticks of 65536/1193182 s are exactly 65536 s.
    EXPECT_EQ(SubTicksFromNs(65536 * kSecond), 1193182 * kSubTicksPerTick);
    EXPECT_EQ(NsFromSubTicks(1193182 * kSubTicksPerTick), 65536 * kSecond);
    // 1200 ticks are 65.9104813850695 s.
    EXPECT_EQ(NsFromSubTicks(1200 * kSubTicksPerTick), 65'910'481'386);
    // NsFromSubTicks is the first nanosecond of each unit, far into the future too.
    for (const SubTicks u : {SubTicks{1}, SubTicks{31}, SubTicks{32}, SubTicks{596591}, SubTicks{123456789}, SubTicks{1} << 40}) {
        const std::int64_t ns = NsFromSubTicks(u);
        EXPECT_EQ(SubTicksFromNs(ns), u) << u;
        EXPECT_EQ(SubTicksFromNs(ns - 1), u - 1) << u;
    }
    EXPECT_EQ(SubTicksFromNs(0), 0);
    EXPECT_EQ(NsFromSubTicks(0), 0);
    EXPECT_GT(NsFromSubTicks(SubTicks{1} << 60), 365LL * 86400 * kSecond * 50);  // no overflow: decades away
}

// The blinking's frames of 70 Hz: a day in, as at the start, each frame
// begins exactly at its nanosecond, so blink phases never drift.
TEST(RealtimeClock, FramesOfSeventyHertz) {
    EXPECT_EQ(StartOfFrame(70), kSecond);
    EXPECT_EQ(StartOfFrame(1), 14'285'715);  // 14285714.28... rounded up
    const std::int64_t frames[] = {1, 8, 69, 71, 70LL * 86400 + 13, 70LL * 86400 * 365 * 50};
    for (const std::int64_t f : frames) {
        EXPECT_EQ(FramesIn(StartOfFrame(f)), f) << f;
        EXPECT_EQ(FramesIn(StartOfFrame(f) - 1), f - 1) << f;
    }
}

// What blinks on the screen decides which phases change, and when.
TEST(RealtimeClock, ShownPhaseAndItsNextChange) {
    const std::int64_t start = 5 * kSecond;  // any start: phases count from it
    struct Case {
        std::int64_t frame;  // frames after the start
        bool characters, cursor;
        BlinkPhase shown;
        std::int64_t nextFrame;  // -1: nothing will change
    };
    const Case cases[] = {
        {0, true, true, {true, true}, 8},     {8, true, true, {true, false}, 16},   {16, true, true, {false, true}, 24},
        {31, true, true, {false, false}, 32}, {20, true, false, {false, true}, 32}, {20, false, true, {true, true}, 24},
        {20, false, false, {true, true}, -1},
    };
    for (const Case& c : cases) {
        const std::int64_t now = start + StartOfFrame(c.frame);
        EXPECT_EQ(ShownPhase(start, now, c.characters, c.cursor), c.shown) << c.frame;
        EXPECT_EQ(NextPhaseChange(start, now, c.characters, c.cursor),
                  c.nextFrame < 0 ? kNeverNs : start + StartOfFrame(c.nextFrame))
            << c.frame;
        // The last nanosecond before a change still shows the old phase.
        if (c.nextFrame > 0) {
            EXPECT_EQ(ShownPhase(start, start + StartOfFrame(c.nextFrame) - 1, c.characters, c.cursor), c.shown) << c.frame;
        }
    }
}

TEST(RealtimeClock, TickOfDay) {
    EXPECT_EQ(TickOfDay(0), 0);
    EXPECT_EQ(TickOfDay(3600 * kSecond), 65543);                        // 3600 * 18.2065 = 65543.3
    EXPECT_EQ(TickOfDay(43200 * kSecond), 786521);                      // 43200 * 18.2065 = 786521.3
    EXPECT_EQ(TickOfDay(86399 * kSecond + 999'999'999), 0x1800B0 - 1);  // the BIOS day has 0x1800B0 ticks
}

// The start of the real backends' clock in the day: the local time of day.
// Taken in a zone where it is now about noon, so that the hours count, and
// never Greenwich's own, so that the zone counts. (A C library that takes
// no zone from TZ, as in the browser, is checked in its own zone.)
TEST(RealtimeClock, TickOfDayNowIsTheLocalTimeOfDay) {
    const char* saved = std::getenv("TZ");
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    const int offset = utc.tm_hour == 12 ? 1 : (12 - utc.tm_hour + 24) % 24;  // hours east of Greenwich
    setenv("TZ", ("LJT-" + std::to_string(offset)).c_str(), 1);
    tzset();
    const std::time_t first = std::time(nullptr);
    const std::int64_t tick = TickOfDayNow();
    const std::time_t last = std::time(nullptr);
    std::tm atFirst{}, atLast{};
    localtime_r(&first, &atFirst);
    localtime_r(&last, &atLast);
    if (before) {
        setenv("TZ", before->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();

    const bool zoneTaken = atFirst.tm_hour == (utc.tm_hour + offset) % 24 || atLast.tm_hour == (utc.tm_hour + offset) % 24;
    const auto secondsOfDay = [](const std::tm& t) {
        return std::int64_t{t.tm_hour} * 3600 + t.tm_min * 60 + std::min(t.tm_sec, 59);
    };
    if (atLast.tm_mday != atFirst.tm_mday) GTEST_SKIP() << "midnight passed while the clock was read";
    EXPECT_GE(tick, secondsOfDay(atFirst) * 1193182 / 65536);
    EXPECT_LE(tick, (secondsOfDay(atLast) + 1) * 1193182 / 65536);
    if (zoneTaken) {
        EXPECT_GT(tick, 10 * 3600 * 18);  // about noon
    }
}

TEST(RealtimeClock, StandsStillWhileHeld) {
    const std::int64_t start = 1000 * kSecond;
    RealtimeClock clock(start);
    EXPECT_EQ(clock.At(start), 0);
    EXPECT_EQ(clock.WhenReaches(32), start + NsFromSubTicks(32));
    clock.Hold(kHoldTooSmall, start + kSecond);
    const SubTicks held = clock.At(start + kSecond);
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
    EXPECT_EQ(clock.At(start + 12 * kSecond), SubTicksFromNs(2 * kSecond));
    EXPECT_EQ(clock.WhenReaches(SubTicksFromNs(2 * kSecond)), start + 10 * kSecond + NsFromSubTicks(SubTicksFromNs(2 * kSecond)));
    // Releasing a reason that was never given changes nothing.
    clock.Release(kHoldSuspended, start + 20 * kSecond);
    EXPECT_EQ(clock.At(start + 12 * kSecond), SubTicksFromNs(2 * kSecond));
    // A stop noticed afterwards is skipped.
    clock.Skip(3 * kSecond);
    EXPECT_EQ(clock.At(start + 15 * kSecond), SubTicksFromNs(2 * kSecond));
}

// The program's own stop holds the clock while stopped, and its continue
// changes nothing more; a stop from outside is skipped from the moment the
// process was last seen awake.
TEST(RealtimeClock, StopsOfTheProcess) {
    const std::int64_t start = 7 * kSecond;
    RealtimeClock clock(start);
    clock.Stopping(start + 1 * kSecond);
    clock.Resumed(start + 5 * kSecond);
    EXPECT_FALSE(clock.ContinueEndsOutsideStop(start + 6 * kSecond));
    EXPECT_EQ(clock.At(start + 6 * kSecond), SubTicksFromNs(2 * kSecond));
    clock.Awake(start + 8 * kSecond);
    EXPECT_TRUE(clock.ContinueEndsOutsideStop(start + 11 * kSecond));  // stopped from 8 s to 11 s
    EXPECT_EQ(clock.At(start + 11 * kSecond), SubTicksFromNs(4 * kSecond));
    // A further continue without a stop seen skips only since then.
    EXPECT_TRUE(clock.ContinueEndsOutsideStop(start + 12 * kSecond));
    EXPECT_EQ(clock.At(start + 12 * kSecond), SubTicksFromNs(4 * kSecond));
}

}  // namespace
}  // namespace lj::realtime
