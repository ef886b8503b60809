// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// KeyClick: the answer to every key a menu, prompt or viewer does not accept.
#pragma once

#include "console/console.h"

namespace lj {

inline void KeyClick(Console& con) { con.Click(200, 2); }

}  // namespace lj
