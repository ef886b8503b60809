// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The abort prompt, over any screen of a game, with its save and restore of the screen.
#pragma once

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

// The prompt's box, over the letter field.
inline constexpr ScreenBox kAbortPromptBox{11, 15, 27, 26};

void SaveScreen(Console& con, GameState& gs, int& row, int& column, int& background, int& foreground);
void RestoreScreen(Console& con, GameState& gs, int row, int column, int background, int foreground);
void AskAbort(Console& con, GameState& gs);

}  // namespace lj
