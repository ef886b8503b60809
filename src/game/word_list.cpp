// Placeholder until this part of the game lands.
#include "game/word_list.h"

namespace lj {

void LoadWordList(GameState& gs) { gs.WordList.assign(1, std::string{}); }

}  // namespace lj
