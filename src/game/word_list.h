// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The 775 built-in words, or the player's own list in their place.
#pragma once

#include <span>
#include <string>

#include "state/game_state.h"

namespace lj {

constexpr int kBuiltInWordCount = 775;

// Fills WordList(1..WordCount) with the built-in words in their fixed order.
void LoadWordList(GameState& gs);
// Plays with `words` (9 to 12 capitals A-Z each, at least one) instead:
// WordCount becomes their number and WordList holds them in this order.
void LoadOwnWordList(GameState& gs, std::span<const std::string> words);

}  // namespace lj
