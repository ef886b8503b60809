// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The loudness the player asks for, 0 (none) to 100, on the command line
// or in the page's address, and what it means for the square wave.
#pragma once

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace lj {

constexpr int kDefaultVolume = 40;

// The volume written in `text`: a whole number from 0 to 100, nothing else.
inline std::optional<int> ParseVolume(std::string_view text) {
    int volume = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), volume);
    if (ec != std::errc{} || end != text.data() + text.size() || volume < 0 || volume > 100) return std::nullopt;
    return volume;
}

// The square wave's height at `volume`, as a fraction of full scale: half
// at 100, so the default of 40 is a moderate -14 dB.
constexpr double LoudnessOf(int volume) { return std::clamp(volume, 0, 100) * 0.5 / 100; }

}  // namespace lj
