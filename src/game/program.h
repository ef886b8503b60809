// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Start-up, the main loop, the error trap and shutdown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "game/daily.h"
#include "state/game_state.h"

namespace lj {

void PrepareConsole(Console& con, GameState& gs);
void SetDefaults(Console& con, GameState& gs);
// Run in place of the rest of a failing step.
void ErrorTrap(Console& con, GameState& gs, int code, std::uint32_t place);
// Where the words come from: the list to play (checked already, 9 to 12
// capitals A-Z each), or none for the built-in words. It is asked again at
// the start of every game, so a list chosen meanwhile (the page lets the
// player choose one at any time) plays from the next game on.
using WordSource = std::function<std::vector<std::string>()>;

// The whole program, from the first step to the last; returns the exit
// status. Without a source the built-in words are played; without `games`
// every game is as random as ever.
int RunProgram(Console& con, GameState& gs, const WordSource& words = {}, const Games& games = {});

// How the program ended: its exit status, and what to tell the player when
// it had to end at once (empty otherwise), in English: a message of the
// catalogue where it is one.
struct ProgramOutcome {
    int status = 0;
    std::string message;
};
// RunProgram on a console and a state of its own over `backend`; an end at
// once (a fault the trap cannot take, damaged storage) becomes the outcome.
ProgramOutcome RunProgramOn(Backend& backend, const WordSource& words = {}, const Games& games = {});

}  // namespace lj
