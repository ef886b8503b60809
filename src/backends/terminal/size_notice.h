// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The notice a terminal too small for the game shows instead of it, laid
// out to fit whatever room there is.
#pragma once

#include <string>
#include <vector>

namespace lj::term {

// The lines of the notice for a terminal of `columns` x `rows`, to be drawn
// in `roomColumns` x `roomRows` cells (both at least 1): never more lines
// than rows, nor a line longer than the room is wide. The whole notice,
// wrapped at blanks, where it fits; else the first of its shorter forms
// that fits; at the very least as much of the shortest as there is room for.
std::vector<std::string> SizeNotice(int columns, int rows, int roomColumns, int roomRows);

}  // namespace lj::term
