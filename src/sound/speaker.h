// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The speaker as a sample stream: the tones the console scheduled, laid out
// on a stream of samples and rendered as a square wave. Pure and
// deterministic: the audio callback owns one and feeds it, and the tests
// drive one directly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "console/types.h"

namespace lj {

// Samples in `units` of 1/32 tick at `sampleRate`, rounded down. A tick is
// 65536/1193182 s, so a unit is 2048/1193182 s. Exact integer arithmetic;
// `units` must be 0 .. about a day.
constexpr std::int64_t SamplesIn(SubTicks units, int sampleRate) { return units * 2048 * sampleRate / 1193182; }

// The highest tone the speaker sounds: anything from here on (the 30000 Hz
// gaps between beeps, say) is silence, as it was to the ear.
constexpr int kHighestAudibleHz = 19999;

class SpeakerStream {
public:
    struct Config {
        int sampleRate = 48000;
        int amplitude = 6554;  // of 32767
        // A tone that follows silence starts this many samples after the
        // current position, so that the tones queued with it in the same
        // breath are there before it ends. Keep it above one device buffer.
        int leadSamples = 384;
        // Such a tone keeps its exact distance from the tone before when
        // that lands within this many samples of the lead; otherwise (the
        // device's clock drifted, or the program was held up) the stream
        // starts it afresh.
        int toleranceSamples = 256;
    };

    explicit SpeakerStream(const Config& config);

    // Lays the tone out on the stream. A tone that starts where the one
    // before ended follows it without a gap, its end counted from the start
    // of the run so that rounding never adds up. Returns false, taking
    // nothing, when too many tones wait to be rendered.
    bool Add(const ToneEvent& tone);

    // Nothing at or after logical time `at` sounds any more.
    void CutAt(SubTicks at);

    // The next out.size() samples of the stream.
    void Render(std::span<std::int16_t> out);

    // Samples rendered so far.
    std::int64_t Position() const { return position_; }
    // The sample after the last one that belongs to a tone (0 before any).
    std::int64_t End() const { return end_; }
    int SampleRate() const { return config_.sampleRate; }

    // Tones laid out and not yet fully rendered; the stream holds this many.
    static constexpr std::size_t kCapacity = 1024;

private:
    struct Placed {
        std::int64_t s0 = 0, s1 = 0;  // samples [s0, s1)
        SubTicks u0 = 0, u1 = 0;      // the logical tone
        int hz = 0;
        SubTicks anchorUnits = 0;  // the run it belongs to
        std::int64_t anchorSample = 0;
    };
    bool Audible(int hz) const {
        return hz > 0 && hz <= kHighestAudibleHz && 2 * static_cast<std::int64_t>(hz) < config_.sampleRate;
    }
    Placed& At(std::size_t i) { return placed_[(head_ + i) % kCapacity]; }
    std::int64_t SampleOf(SubTicks u) const { return anchorSample_ + SamplesIn(u - anchorSubTicks_, config_.sampleRate); }
    void Anchor(SubTicks u, std::int64_t sample);
    // Drops the tones the stream has played to their end.
    void Retire();

    Config config_;
    std::array<Placed, kCapacity> placed_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;

    // Logical time anchorSubTicks_ is sample anchorSample_ of the stream.
    SubTicks anchorSubTicks_ = 0;
    std::int64_t anchorSample_ = 0;
    bool anchored_ = false;
    SubTicks lastEnd_ = 0;  // logical end of the last tone laid out
    SubTicks cut_ = INT64_MAX;

    std::int64_t position_ = 0;
    std::int64_t end_ = 0;
    // Square-wave phase in 1/sampleRate of a cycle: it carries on from one
    // tone to the next, so a change of pitch never restarts the wave.
    std::int64_t phase_ = 0;
};

}  // namespace lj
