// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The title screen: the shaded menu frame, the banner and the credit line.
// The main menu, the instructions and the results are drawn on it.
#pragma once

#include <string_view>

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

// The credit, 24 characters; the title screen and the game screen show it.
inline constexpr std::string_view kCreditText = "Door het Letterjagt-team";

void DrawMenuFrame(Console& con, GameState& gs);
void DrawBanner(Console& con, GameState& gs);
void DrawCreditLine(Console& con, GameState& gs);
void ShowTitleScreen(Console& con, GameState& gs);

}  // namespace lj
