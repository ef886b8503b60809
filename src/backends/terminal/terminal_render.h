// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// How a cell of the PC screen looks in a terminal: the glyph of its code
// page 437 code and the colours or monochrome attributes of its attribute
// byte. Pure functions; the terminal backend feeds their results to curses.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "console/attributes.h"

namespace lj::term {

// A glyph as the terminal draws it. With `acs` set, `ch` is the letter of a
// line-drawing character of the terminal's alternate character set (q is a
// horizontal line, a a shade ...), which curses resolves for the terminal.
struct Glyph {
    char32_t ch = U' ';
    bool acs = false;
    friend bool operator==(const Glyph&, const Glyph&) = default;
};

// The plain-ASCII or line-drawing stand-in for code `code`, for a locale or
// terminal that cannot show its Unicode glyph: always a printable ASCII
// character.
Glyph FallbackGlyph(std::uint8_t code);

// Glyphs for all 256 codes: the Unicode glyph where `usable` accepts it, the
// fallback elsewhere.
std::array<Glyph, 256> GlyphTable(const std::function<bool(char32_t)>& usable);

enum class ColourMode {
    Monochrome,  // attributes only: bold, reverse, underline
    Eight,       // 8 colours; a bright foreground is drawn bold, a bright background reversed
    Sixteen,     // 16 colours
};

// The terminal's colour number of PC colour `pc` (0-15): the PC counts
// blue, green, cyan, red ...; ANSI terminals red, green, yellow, blue ...
int TerminalColour(int pc);

struct Style {
    int fg = -1;  // terminal colour numbers; -1 in monochrome
    int bg = -1;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    bool blank = false;  // draw a blank instead of the glyph
    friend bool operator==(const Style&, const Style&) = default;
};

// The look of attribute byte `attr`, its bit 7 taken as `bit`. `blinkShown`
// is false during the off half of the blink cycle, when a blinking cell
// shows only its background.
Style StyleFor(std::uint8_t attr, ColourMode mode, BlinkBit bit, bool blinkShown);

// A cell that shows nothing but its background (a blank glyph, or `blank`)
// has a foreground nobody can see, unless it is reversed or underlined.
// Such cells take the foreground and boldness of the cell before them in
// the row when that has the same background, or else of the next cell of
// their run that has one, so that the terminal is never told to change
// colour just for them. `space[i]` says that cell i's glyph is a blank;
// `styles` is the screen in rows of `columns`. Marks those cells blank.
void ShareInvisibleForegrounds(std::span<Style> styles, std::span<const bool> space, int columns);

}  // namespace lj::term
