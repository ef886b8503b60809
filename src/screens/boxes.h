// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Double-line boxes drawn from code page 437 glyphs, one string per row,
// and the usual way of writing a text at a place: cursor hidden first.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace lj {
namespace box {

inline std::string Top(int width) { return "\xC9" + std::string(static_cast<std::size_t>(width - 2), '\xCD') + "\xBB"; }
inline std::string Row(std::string_view inside) { return "\xBA" + std::string(inside) + "\xBA"; }
inline std::string Middle(int width) { return Row(std::string(static_cast<std::size_t>(width - 2), ' ')); }
inline std::string Bottom(int width) { return "\xC8" + std::string(static_cast<std::size_t>(width - 2), '\xCD') + "\xBC"; }

}  // namespace box

inline void PutAt(Console& con, int row, int column, std::string_view text, Console::Where where = Console::Where::current()) {
    con.SetCursor(row, column, Cursor::Hidden, where);
    con.PutText(text, where);
}

}  // namespace lj
