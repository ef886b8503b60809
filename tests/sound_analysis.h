// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// A small analyser for square-wave sample streams: runs of sound and of
// digital silence, half-period runs, and frequencies from rising edges.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "console/types.h"

namespace lj::test {

// A stretch of samples [begin, end): all non-zero (sound) or all zero.
struct Run {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool sound = false;
    std::size_t length() const { return end - begin; }
};

// The stream cut into maximal runs of sound and of exact zeros. A square
// wave is never zero while it sounds, so silence means digital silence.
inline std::vector<Run> SoundAndSilence(std::span<const std::int16_t> s) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < s.size();) {
        const bool sound = s[i] != 0;
        std::size_t j = i;
        while (j < s.size() && (s[j] != 0) == sound) ++j;
        runs.push_back({i, j, sound});
        i = j;
    }
    return runs;
}

inline std::vector<Run> SoundRuns(std::span<const std::int16_t> s) {
    std::vector<Run> out;
    for (const Run& r : SoundAndSilence(s)) {
        if (r.sound) out.push_back(r);
    }
    return out;
}

// Lengths of the runs of one sign inside [begin, end), without the first
// and the last (which the edges may cut short).
inline std::vector<std::size_t> HalfPeriods(std::span<const std::int16_t> s, std::size_t begin, std::size_t end) {
    std::vector<std::size_t> runs;
    std::size_t i = begin;
    while (i < end) {
        std::size_t j = i;
        while (j < end && (s[j] > 0) == (s[i] > 0)) ++j;
        runs.push_back(j - i);
        i = j;
    }
    if (runs.size() < 2) return {};
    return {runs.begin() + 1, runs.end() - 1};
}

// Frequency from the rising edges inside [begin, end): whole periods
// between the first and the last edge. 0 with fewer than two edges.
inline double Frequency(std::span<const std::int16_t> s, std::size_t begin, std::size_t end, int sampleRate) {
    std::vector<std::size_t> rising;
    for (std::size_t i = std::max<std::size_t>(begin, 1); i < end; ++i) {
        if (s[i - 1] < 0 && s[i] > 0) rising.push_back(i);
    }
    if (rising.size() < 2) return 0;
    return static_cast<double>(rising.size() - 1) * sampleRate / static_cast<double>(rising.back() - rising.front());
}

// The exact (fractional) number of samples in `units` of 1/32 tick.
inline double ExactSamples(double units, int sampleRate) { return units * 2048.0 * sampleRate / 1193182.0; }

// Samples as ticks, for messages.
inline double TicksOf(std::size_t samples, int sampleRate) {
    return static_cast<double>(samples) / ExactSamples(static_cast<double>(kSubTicksPerTick), sampleRate);
}

}  // namespace lj::test
