// The 775 built-in words.
#pragma once

#include "game/game_state.h"

namespace lj {

// Fills WordList(1..WordCount) with the built-in words in their fixed order.
void LoadWordList(GameState& gs);

}  // namespace lj
