// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// One complete game of RoundsPerGame rounds, with its scoring.
#pragma once

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

void PlayGame(Console& con, GameState& gs);

}  // namespace lj
