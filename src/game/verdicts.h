// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// How a round ended: GOED, FOUT, or the word nobody found.
#pragma once

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

void ShowCorrect(Console& con, GameState& gs);
void ShowWrong(Console& con, GameState& gs);
void ShowNotGuessed(Console& con, GameState& gs);

}  // namespace lj
