// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The player-count and level menus.
#pragma once

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

void AskPlayerCount(Console& con, GameState& gs);
void AskLevel(Console& con, GameState& gs);

}  // namespace lj
