// Start-up, the main loop, the error trap and shutdown.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

void PrepareConsole(Console& con, GameState& gs);
void SetDefaults(Console& con, GameState& gs);
// Run in place of the rest of a failing step.
void ErrorTrap(Console& con, GameState& gs, int code, std::uint32_t place);
// The whole program, from the first step to the last; returns the exit
// status. With `ownWords` (checked already) they are played instead of the
// built-in words.
int RunProgram(Console& con, GameState& gs, std::span<const std::string> ownWords = {});

}  // namespace lj
