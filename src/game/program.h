// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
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

// How the program ended: its exit status, and what to tell the player when
// it had to end at once (empty otherwise).
struct ProgramOutcome {
    int status = 0;
    std::string message;
};
// RunProgram on a console and a state of its own over `backend`; an end at
// once (a fault the trap cannot take, damaged storage) becomes the outcome.
ProgramOutcome RunProgramOn(Backend& backend, std::span<const std::string> ownWords = {});

}  // namespace lj
