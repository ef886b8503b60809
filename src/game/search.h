// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The search phase: the field, the key legend, the search clock and the buzzer keys.
#pragma once

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

void RunSearch(Console& con, GameState& gs);
void ShowKeyLegend(Console& con, GameState& gs);

}  // namespace lj
