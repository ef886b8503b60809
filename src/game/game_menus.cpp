// Placeholder until this part of the game lands.
#include "game/game_menus.h"

namespace lj {

// Until the menus are built, choice 1 gives up at once.
void AskPlayerCount(Console& con, GameState& gs) {
    (void)con;
    gs.AbortRequested = true;
}
void AskLevel(Console& con, GameState& gs) {
    (void)con;
    gs.AbortRequested = true;
}

}  // namespace lj
