// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The letter field: choosing the word, filling the grid, hiding the word.
#pragma once

#include <utility>

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

struct Step2D {
    int column;
    int row;
};
// The step from one letter of the word to the next, for Direction 1..8.
Step2D DirectionStep(int direction);

void ChooseWord(Console& con, GameState& gs);
void BuildGrid(Console& con, GameState& gs);
// Screen (row, column) of Grid cell (row, column).
std::pair<int, int> CellScreenPosition(const GameState& gs, int row, int column);

}  // namespace lj
