// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The one-row text field in which a player types his answer. While it is
// open the backends are told that someone types (Awaited::Typing): a
// player's button or pad gives nothing; the keyboard types as ever.
#pragma once

#include <string>

#include "console/console.h"
#include "state/game_state.h"

namespace lj {

void EditLine(Console& con, GameState& gs, std::string& text, int width, const std::string& initialText);

}  // namespace lj
