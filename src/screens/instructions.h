// The three pages of instructions.
#pragma once

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

void ShowInstructions(Console& con, GameState& gs);

}  // namespace lj
