// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The answer phase: the answer box, the 25 seconds and the judgement.
#pragma once

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

void AskAnswer(Console& con, GameState& gs, int player);
// The timeout handler of the answer time.
void AnswerTimeUp(Console& con, GameState& gs);

}  // namespace lj
