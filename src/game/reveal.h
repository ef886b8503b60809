// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The blinking hint letters and the letter-by-letter reveal of the word.
#pragma once

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

enum class Hint { First, Second };

void ShowHintLetter(Console& con, GameState& gs, Hint which);
void RevealWord(Console& con, GameState& gs);

}  // namespace lj
