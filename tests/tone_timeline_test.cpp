// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The tones on the page's audio clock: one offset between the clocks for a
// run of back-to-back tones, a fresh one after silence or when the run has
// fallen behind.
#include <gtest/gtest.h>

#include "sound/tone_timeline.h"

namespace lj {
namespace {

constexpr double kLead = 0.02;
// Times are written out, not computed with the code under test: a second
// is 1193182 / 2048 sub-ticks.
constexpr double kNear = 1e-9;

TEST(ToneTimelineTest, SubTicksInSeconds) {
    EXPECT_NEAR(ToneTimeline::Seconds(1), 0.0017164187861, kNear);
    EXPECT_NEAR(ToneTimeline::Seconds(32), 0.0549254011542, kNear);  // a tick
    EXPECT_NEAR(ToneTimeline::Seconds(1193182 * 32), 65536.0, kNear);
    EXPECT_EQ(ToneTimeline::Seconds(0), 0.0);
}

TEST(ToneTimelineTest, BackToBackTonesKeepOneOffsetHoweverTheClocksMove) {
    ToneTimeline t(kLead);
    // A melody queued while the audio clock runs on unevenly beside the
    // program's: each tone is still placed by the offset of the first.
    const auto a = t.Place({320, 64, 440}, 320, 5.0);
    const auto b = t.Place({384, 96, 660}, 330, 5.05);
    const auto c = t.Place({480, 7, 880}, 331, 5.1);
    ASSERT_TRUE(a && b && c);
    EXPECT_DOUBLE_EQ(a->start, 5.0 + kLead);
    EXPECT_NEAR(a->stop, 5.1298508023084, kNear);  // 64 sub-ticks later
    EXPECT_DOUBLE_EQ(a->stop, b->start);           // no gap, no overlap
    EXPECT_DOUBLE_EQ(b->stop, c->start);
    EXPECT_NEAR(b->stop, 5.2946270057711, kNear);
    // The run's length, 167 sub-ticks, not a sum of rounded parts.
    EXPECT_DOUBLE_EQ(c->stop - a->start, 167 * 2048 / 1193182.0);
    EXPECT_NEAR(c->stop, 5.3066419372736, kNear);
}

TEST(ToneTimelineTest, AnInaudibleToneCarriesItsRun) {
    ToneTimeline t(kLead);
    const auto beep = t.Place({0, 32, 1000}, 0, 1.0);
    EXPECT_FALSE(t.Place({32, 64, 30000}, 0, 1.0));  // the pause between two beeps
    const auto again = t.Place({96, 32, 1000}, 90, 1.1);
    ASSERT_TRUE(beep && again);
    EXPECT_NEAR(again->start - beep->start, 0.1647762034627, kNear);  // 96 sub-ticks
    EXPECT_FALSE(t.Place({128, 32, 0}, 100, 1.1));
}

TEST(ToneTimelineTest, AfterSilenceATonePlaysALeadFromNowAtItsDistanceInTheQueue) {
    ToneTimeline t(kLead);
    ASSERT_TRUE(t.Place({0, 32, 500}, 0, 1.0));
    // A gap in the queue: the run starts afresh from the audio clock.
    const auto later = t.Place({1000, 32, 500}, 900, 7.0);
    ASSERT_TRUE(later);
    EXPECT_NEAR(later->start, 7.0 + kLead + 0.1716418786070, kNear);  // 100 sub-ticks ahead
    // A tone whose time has already come plays at once.
    const auto late = t.Place({2000, 32, 500}, 2010, 9.0);
    ASSERT_TRUE(late);
    EXPECT_DOUBLE_EQ(late->start, 9.0 + kLead);
}

TEST(ToneTimelineTest, ARunThatFellBehindTheAudioClockStartsAfresh) {
    ToneTimeline t(kLead);
    ASSERT_TRUE(t.Place({0, 32, 500}, 0, 1.0));
    // The page was held up for seconds: the next tone of the run would lie
    // in the past, where it could not be heard.
    const auto next = t.Place({32, 32, 600}, 32, 4.0);
    ASSERT_TRUE(next);
    EXPECT_DOUBLE_EQ(next->start, 4.0 + kLead);
    const auto after = t.Place({64, 32, 700}, 40, 4.001);
    ASSERT_TRUE(after);
    EXPECT_DOUBLE_EQ(after->start, next->stop);
}

}  // namespace
}  // namespace lj
