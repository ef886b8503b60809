// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// A readable picture of the screen: the 25 text rows (as UTF-8 glyphs), then
// a map of the foreground and one of the background colours (a hex digit per
// cell; a background digit of 8-F means the cell blinks), then the cursor.
// Used by the golden screens and by failure messages of the tests.
#pragma once

#include <string>

#include "console/types.h"

namespace lj {

std::string DumpText(const ScreenImage& screen);
std::string DumpScreen(const ScreenImage& screen);

}  // namespace lj
