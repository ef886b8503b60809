// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The speaker's square wave, laid out from the tone events.
#include "sound/speaker.h"

#include <algorithm>

namespace lj {
namespace {

// Offsets beyond this are never turned into samples (they would overflow);
// a tone that far from the anchor starts a new run anyway.
constexpr SubTicks kLongestSpan = kTicksPerDay * kSubTicksPerTick;

}  // namespace

SpeakerStream::SpeakerStream(const Config& config) : config_(config) {}

void SpeakerStream::Anchor(SubTicks u, std::int64_t sample) {
    anchorSubTicks_ = u;
    anchorSample_ = sample;
    anchored_ = true;
}

bool SpeakerStream::Add(const ToneEvent& tone) {
    if (tone.length <= 0 || tone.start >= cut_) return true;
    if (count_ == kCapacity) return false;
    const SubTicks u0 = tone.start;
    const SubTicks u1 = tone.start + std::min<SubTicks>(tone.length, cut_ - tone.start);
    const bool inRange = anchored_ && u0 >= anchorSubTicks_ && u1 - anchorSubTicks_ <= kLongestSpan;
    const std::int64_t earliest = std::max(position_, end_);
    if (inRange && u0 == lastEnd_) {
        // Straight on from the tone before. Only when the stream has
        // already passed that point (the program was held up) does the run
        // start afresh, late but whole.
        if (SampleOf(u0) < position_) Anchor(u0, position_);
    } else {
        const std::int64_t target = std::max(position_ + config_.leadSamples, end_);
        const bool keep = inRange && SampleOf(u0) >= earliest && SampleOf(u0) >= target - config_.toleranceSamples &&
                          SampleOf(u0) <= target + config_.toleranceSamples;
        if (!keep) Anchor(u0, target);
    }
    Placed& p = At(count_++);
    p = Placed{SampleOf(u0), SampleOf(u1), u0, u1, tone.hz, anchorSubTicks_, anchorSample_};
    lastEnd_ = tone.start + tone.length;
    end_ = std::max(end_, p.s1);
    return true;
}

void SpeakerStream::CutAt(SubTicks at) {
    cut_ = std::min(cut_, at);
    std::int64_t end = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        Placed& p = At(i);
        if (p.u0 >= cut_) {
            p.s1 = p.s0;
        } else if (p.u1 > cut_) {
            p.s1 = std::max(p.s0, p.anchorSample + SamplesIn(cut_ - p.anchorUnits, config_.sampleRate));
            p.u1 = cut_;
        }
        if (p.s1 > p.s0) end = p.s1;
    }
    // Whatever was rendered already stays rendered.
    end_ = std::max(end, std::min(end_, position_));
}

void SpeakerStream::Render(std::span<std::int16_t> out) {
    const std::int64_t rate = config_.sampleRate;
    const auto high = static_cast<std::int16_t>(config_.amplitude);
    const auto low = static_cast<std::int16_t>(-config_.amplitude);
    std::size_t i = 0;
    while (i < out.size()) {
        Retire();
        const std::int64_t bufferEnd = position_ + static_cast<std::int64_t>(out.size() - i);
        std::int64_t until = bufferEnd;
        if (count_ > 0 && At(0).s0 <= position_) {
            const Placed& p = At(0);
            until = std::min(p.s1, bufferEnd);
            const auto n = static_cast<std::size_t>(until - position_);
            if (Audible(p.hz)) {
                for (std::size_t k = 0; k < n; ++k) {
                    out[i + k] = 2 * phase_ < rate ? high : low;
                    phase_ += p.hz;
                    if (phase_ >= rate) phase_ -= rate;
                }
            } else {
                std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(i), n, std::int16_t{0});
            }
        } else {
            if (count_ > 0) until = std::min(At(0).s0, bufferEnd);
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(i), static_cast<std::size_t>(until - position_),
                        std::int16_t{0});
        }
        i += static_cast<std::size_t>(until - position_);
        position_ = until;
    }
    Retire();
}

void SpeakerStream::Retire() {
    while (count_ > 0 && At(0).s1 <= position_) {
        head_ = (head_ + 1) % kCapacity;
        --count_;
    }
}

}  // namespace lj
