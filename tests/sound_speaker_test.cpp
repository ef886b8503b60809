// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The speaker's sample stream on its own: the square wave, silence above
// hearing, lengths from running totals, and where tones land in the stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sound/speaker.h"
#include "sound_analysis.h"

namespace lj {
namespace {

using test::ExactSamples;
using test::Frequency;
using test::HalfPeriods;
using test::SoundAndSilence;
using test::SoundRuns;

constexpr int kRate = 48000;
constexpr int kAmp = 6000;

SpeakerStream::Config Config(int rate = kRate) {
    return {.sampleRate = rate, .amplitude = kAmp, .leadSamples = 384, .toleranceSamples = 256};
}

// Adds the tones back to back from logical time `from` and renders
// `samples` samples.
std::vector<std::int16_t> Play(SpeakerStream& s, const std::vector<std::pair<int, SubTicks>>& tones, std::size_t samples,
                               SubTicks from = 0) {
    for (const auto& [hz, length] : tones) {
        EXPECT_TRUE(s.Add({from, length, hz}));
        from += length;
    }
    std::vector<std::int16_t> out(samples);
    s.Render(out);
    return out;
}

TEST(SpeakerTest, SquareWavesAtTheirPitchForExactlyTheirLength) {
    for (const int hz : {37, 200, 600, 1000, 5000, 19999}) {
        SpeakerStream s(Config());
        const auto out = Play(s, {{hz, 64}}, 8000);
        const auto runs = SoundRuns(out);
        ASSERT_EQ(runs.size(), 1u) << hz;
        EXPECT_EQ(runs[0].begin, 384u) << hz;  // the lead
        EXPECT_NEAR(static_cast<double>(runs[0].length()), ExactSamples(64, kRate), 1.0) << hz;
        for (std::size_t i = runs[0].begin; i < runs[0].end; ++i)
            ASSERT_TRUE(out[i] == kAmp || out[i] == -kAmp) << hz << " " << i;
        // Every half period is the nearest whole number of samples below
        // or above rate / 2f: a clean wave, no jitter.
        const double half = kRate / (2.0 * hz);
        for (const std::size_t h : HalfPeriods(out, runs[0].begin, runs[0].end)) {
            ASSERT_GE(static_cast<double>(h), std::floor(half)) << hz;
            ASSERT_LE(static_cast<double>(h), std::ceil(half)) << hz;
        }
        EXPECT_NEAR(Frequency(out, runs[0].begin, runs[0].end, kRate), hz, hz * 0.002);
    }
}

TEST(SpeakerTest, TonesAboveHearingOrTheSampleRateAreDigitalSilenceOfTheirLength) {
    struct Case {
        int rate;
        int hz;
    };
    for (const Case c : {Case{48000, 20000}, Case{48000, 30000}, Case{48000, 32767}, Case{22050, 11025}, Case{22050, 15000}}) {
        SpeakerStream s(Config(c.rate));
        // A beep, the silent tone, a beep: the silence keeps its length.
        const auto out = Play(s, {{1000, 32}, {c.hz, 32}, {1000, 32}}, 12000);
        const auto runs = SoundRuns(out);
        ASSERT_EQ(runs.size(), 2u) << c.rate << " " << c.hz;
        EXPECT_NEAR(static_cast<double>(runs[1].begin - runs[0].end), ExactSamples(32, c.rate), 1.0) << c.rate << " " << c.hz;
    }
    // The highest audible tones still sound.
    SpeakerStream s(Config(22050));
    EXPECT_EQ(SoundRuns(Play(s, {{11024, 32}}, 4000)).size(), 1u);
}

TEST(SpeakerTest, LengthsComeFromRunningTotalsSoNothingDriftsOverAGame) {
    // 600 alternating 10-unit tones (0.3 tick, 823.87 samples each): every
    // beep is 823 or 824 samples, and the last ends where the exact sum
    // says, to the sample. Rounding each tone on its own would be 0.87
    // samples short every time, 520 over the run.
    SpeakerStream s(Config());
    std::vector<std::pair<int, SubTicks>> tones;
    for (int i = 0; i < 300; ++i) {
        tones.emplace_back(500, 10);
        tones.emplace_back(30000, 10);
    }
    const auto out = Play(s, tones, 520000);
    const auto runs = SoundRuns(out);
    ASSERT_EQ(runs.size(), 300u);
    for (const auto& r : runs) ASSERT_TRUE(r.length() == 823 || r.length() == 824) << r.length();
    const double lastEnd = static_cast<double>(runs.back().end - runs.front().begin);
    EXPECT_NEAR(lastEnd, ExactSamples(5990, kRate), 1.0);
}

TEST(SpeakerTest, ThePhaseRunsOnFromOneToneToTheNext) {
    // 700 Hz then 500 Hz then 300 Hz, 0.3 tick each: the changes fall in
    // the middle of half periods. A wave that restarted at a change would
    // make one half period longer than the slower tone's, or cut one short.
    SpeakerStream s(Config());
    const auto out = Play(s, {{700, 10}, {500, 10}, {300, 10}}, 4000);
    const auto runs = SoundRuns(out);
    ASSERT_EQ(runs.size(), 1u);
    for (const std::size_t h : HalfPeriods(out, runs[0].begin, runs[0].end)) {
        EXPECT_GE(h, 34u);  // 48000 / 1400, rounded down
        EXPECT_LE(h, 80u);  // 48000 / 600
    }
    const auto half = HalfPeriods(out, runs[0].begin, runs[0].end);
    ASSERT_FALSE(half.empty());
    EXPECT_TRUE(half.front() == 34 || half.front() == 35);
    EXPECT_EQ(half.back(), 80u);
}

TEST(SpeakerTest, TheOutputDoesNotDependOnHowItIsCutIntoBuffers) {
    const std::vector<std::pair<int, SubTicks>> tones = {{200, 64}, {30000, 3}, {1000, 1}, {50, 40}, {700, 10}};
    SpeakerStream whole(Config());
    const auto expected = Play(whole, tones, 20000);
    for (const std::size_t chunk : {1u, 7u, 256u, 4096u}) {
        SpeakerStream s(Config());
        SubTicks from = 0;
        for (const auto& [hz, length] : tones) {
            s.Add({from, length, hz});
            from += length;
        }
        std::vector<std::int16_t> out(expected.size());
        for (std::size_t i = 0; i < out.size(); i += chunk) {
            s.Render(std::span(out).subspan(i, std::min(chunk, out.size() - i)));
        }
        EXPECT_EQ(out, expected) << chunk;
    }
}

TEST(SpeakerTest, WhereATonePlacedAfterSilenceLands) {
    // A tone arrives while the stream is at `position`: it sounds after the
    // lead, or at its exact distance from the tone before when that is close
    // to the lead (the usual case when tones arrive as the clock runs).
    struct Case {
        const char* what;
        SubTicks secondStart;        // logical start of the second tone
        std::size_t renderFirst;     // samples rendered before it arrives
        std::int64_t expectedStart;  // of the second tone, in samples
    };
    const std::int64_t first = 384;  // the first tone: lead from sample 0
    const std::vector<Case> cases = {
        // Arrives when the stream is one lead ahead of it: exact distance.
        {"in time", 100, static_cast<std::size_t>(SamplesIn(100, kRate)), first + SamplesIn(100, kRate)},
        // A little early or late: still the exact distance.
        {"early", 100, static_cast<std::size_t>(SamplesIn(100, kRate)) - 200, first + SamplesIn(100, kRate)},
        {"late", 100, static_cast<std::size_t>(SamplesIn(100, kRate)) + 200, first + SamplesIn(100, kRate)},
        // Much too late: right after the lead from where the stream is.
        {"far too late", 100, static_cast<std::size_t>(SamplesIn(100, kRate)) + 2000, SamplesIn(100, kRate) + 2000 + 384},
        // Far ahead of the stream (a virtual clock): after the lead, or
        // right after the tone before when that is still sounding.
        {"far ahead", 5000, 5000, 5000 + 384},
        {"far ahead, first still sounding", 5000, 100, first + SamplesIn(32, kRate)},
    };
    for (const auto& c : cases) {
        SpeakerStream s(Config());
        ASSERT_TRUE(s.Add({0, 32, 1000}));
        std::vector<std::int16_t> out(c.renderFirst);
        s.Render(out);
        ASSERT_TRUE(s.Add({c.secondStart, 32, 500}));
        std::vector<std::int16_t> rest(12000);
        s.Render(rest);
        out.insert(out.end(), rest.begin(), rest.end());
        const auto runs = SoundAndSilence(out);
        // The second tone's first sample: 500 Hz half periods are 48 long,
        // so find the run of sound that starts after the first tone ended.
        std::int64_t second = -1;
        const std::int64_t firstEnd = first + SamplesIn(32, kRate);
        for (const auto& r : runs) {
            if (r.sound && static_cast<std::int64_t>(r.end) > firstEnd) {
                second = std::max<std::int64_t>(static_cast<std::int64_t>(r.begin), firstEnd);
                break;
            }
        }
        EXPECT_EQ(second, c.expectedStart) << c.what;
        EXPECT_NEAR(static_cast<double>(s.End() - c.expectedStart), ExactSamples(32, kRate), 1.0) << c.what;
    }
}

TEST(SpeakerTest, AToneThatShouldAlreadyHaveStartedPlaysWholeFromNow) {
    // The program was held up: the follow-on tone arrives after the stream
    // passed the point where it should have started. It sounds at once, for
    // its full length, and the tones after it follow it without a gap.
    SpeakerStream s(Config());
    ASSERT_TRUE(s.Add({0, 10, 1000}));
    std::vector<std::int16_t> out(3000);
    s.Render(out);
    ASSERT_TRUE(s.Add({10, 32, 500}));
    ASSERT_TRUE(s.Add({42, 32, 30000}));
    ASSERT_TRUE(s.Add({74, 32, 500}));
    std::vector<std::int16_t> rest(12000);
    s.Render(rest);
    const auto runs = SoundRuns(rest);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].begin, 0u);
    EXPECT_NEAR(static_cast<double>(runs[0].length()), ExactSamples(32, kRate), 1.0);
    EXPECT_NEAR(static_cast<double>(runs[1].begin - runs[0].end), ExactSamples(32, kRate), 1.0);
}

TEST(SpeakerTest, CuttingEndsTheStreamAtThatLogicalTime) {
    SpeakerStream s(Config());
    ASSERT_TRUE(s.Add({0, 64, 1000}));
    ASSERT_TRUE(s.Add({64, 64, 500}));
    s.CutAt(80);                         // in the second tone
    EXPECT_TRUE(s.Add({128, 64, 700}));  // after the cut: taken, never played
    std::vector<std::int16_t> out(20000);
    s.Render(out);
    const auto runs = SoundRuns(out);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(static_cast<double>(runs[0].length()), ExactSamples(80, kRate), 1.0);
    EXPECT_EQ(s.End(), static_cast<std::int64_t>(runs[0].end));
}

TEST(SpeakerTest, AFullStreamRefusesMoreTonesUntilItHasRenderedSome) {
    SpeakerStream s(Config());
    SubTicks at = 0;
    for (std::size_t i = 0; i < SpeakerStream::kCapacity; ++i, ++at) ASSERT_TRUE(s.Add({at, 1, 1000}));
    EXPECT_FALSE(s.Add({at, 1, 1000}));
    std::vector<std::int16_t> out(384 + 200);  // the lead and two tones
    s.Render(out);
    EXPECT_TRUE(s.Add({at, 1, 1000}));
}

}  // namespace
}  // namespace lj
