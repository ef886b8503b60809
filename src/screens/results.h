// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The ranked results after the last round.
#pragma once

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

void ShowResults(Console& con, GameState& gs);

}  // namespace lj
