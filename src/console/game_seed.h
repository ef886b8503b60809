// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Which games the program plays, as the command line (--dag, --zaad N) and
// the page's address (?dag, ?zaad=N) choose them: as random as ever, the
// games of a chosen number, or the game of the day. How a choice becomes
// the generator's seed is the game's (game/daily.h).
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lj {

struct GameChoice {
    enum class Kind {
        Random,    // each game seeded from the clock
        Numbered,  // each game the one of `number` at its level
        Day,       // each game the day's at its level
    };
    Kind kind = Kind::Random;
    std::uint64_t number = 0;
};

// The largest chosen number: twelve digits, so that with the level it is
// still a whole number a double holds exactly.
constexpr std::uint64_t kMaxGameNumber = 999'999'999'999;

// The number written in `text`: digits only, 0 to kMaxGameNumber.
inline std::optional<std::uint64_t> ParseGameNumber(std::string_view text) {
    std::uint64_t number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc{} || end != text.data() + text.size() || number > kMaxGameNumber) return std::nullopt;
    return number;
}

}  // namespace lj
