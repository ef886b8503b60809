// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The game screen: title line, field frame, message, score and value boxes.
#pragma once

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

void DrawGameScreen(Console& con, GameState& gs);
void ShowRoundNumber(Console& con, GameState& gs);
void ShowScores(Console& con, GameState& gs);
void ClearMessageBox(Console& con, GameState& gs);

}  // namespace lj
