// The main menu.
#pragma once

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

void AskMenuChoice(Console& con, GameState& gs);

}  // namespace lj
