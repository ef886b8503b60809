// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The glyphs of code page 437: every one of the 256 codes has a Unicode
// character to draw, so that no cell ever sends a control byte anywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lj::cp437 {

// Unicode code point of the glyph of code `c` (0 is drawn as a blank).
char32_t ToUnicode(std::uint8_t c);

// UTF-8 text of the glyph of code `c`.
std::string ToUtf8(std::uint8_t c);

// The code page 437 code of a Unicode character typed at the keyboard, if
// there is one. Printable ASCII maps to itself; control characters have no
// code here (the keyboard decoder handles them).
std::optional<std::uint8_t> FromUnicode(char32_t u);

// Convert a whole UTF-8 string of glyphs to code page 437 bytes; for
// writing literal screen texts in the source. Unknown characters become '?'.
std::string FromUtf8(std::string_view text);

}  // namespace lj::cp437
