// One complete game of RoundsPerGame rounds, with its scoring.
#pragma once

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

void PlayGame(Console& con, GameState& gs);

}  // namespace lj
