// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The game screen: title line, field frame, message, score and value boxes.
#pragma once

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

// The game screen's double-line boxes.
inline constexpr ScreenBox kFieldFrame{3, 16, 3, 76};
inline constexpr ScreenBox kMessageBox{17, 24, 3, 55};
inline constexpr ScreenBox kScoreBox{17, 21, 59, 20};
inline constexpr ScreenBox kValueBox{22, 24, 59, 20};

void DrawGameScreen(Console& con, GameState& gs);
void ShowRoundNumber(Console& con, GameState& gs);
void ShowScores(Console& con, GameState& gs);
void ClearMessageBox(Console& con, GameState& gs);

}  // namespace lj
