// Placeholder until the instructions land.
#include "screens/instructions.h"

namespace lj {

void ShowInstructions(Console& con, GameState& gs) {
    (void)con;
    (void)gs;
}

}  // namespace lj
