// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// One complete game of RoundsPerGame rounds, with its scoring.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

// How a round ended: who pressed his key (0: nobody before the clock ran
// out), the points at stake then, and whether his word was right.
struct RoundEnd {
    int buzzer = 0;
    int value = 0;
    bool correct = false;
};

// What a game is beyond the menus' choices.
struct GameSetup {
    // The generator's seed; none: the clock's, as always.
    std::optional<double> seed;
    // The last round has been played: how each round ended, just before
    // the results show.
    std::function<void(const std::vector<RoundEnd>&)> finished;
    // A key has ended the results.
    std::function<void()> resultsLeft;
};

void PlayGame(Console& con, GameState& gs, const GameSetup& setup = {});

}  // namespace lj
