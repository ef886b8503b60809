// Placeholder until this part of the game lands.
#include "game/game_loop.h"

namespace lj {

void PlayGame(Console& con, GameState& gs) {
    (void)con;
    (void)gs;
}

}  // namespace lj
