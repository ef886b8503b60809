// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Glyphs and colours of the terminal backend.
#include "backends/terminal/terminal_render.h"

#include <string_view>

#include "console/attributes.h"
#include "console/cp437.h"
#include "console/types.h"

namespace lj::term {
namespace {

// Stand-ins for 0x00-0x1F; a letter after '~' marks a line-drawing letter.
struct Low {
    char ch;
    // When set, `ch` is passed on as an alternate-character-set letter, not as a character to draw
    // as it stands: code 0x04 becomes the letter '`'.
    bool acs;
};
// Indexed directly by the code, so the order counts: 0x1B finds ',' with `acs` set, the left
// arrow.
constexpr std::array<Low, 32> kLow = {{
    {' ', false}, {'o', false}, {'o', false}, {'v', false}, {'`', true},  {'*', false}, {'*', false}, {'~', true},
    {'#', false}, {'o', false}, {'#', false}, {'m', false}, {'f', false}, {'d', false}, {'d', false}, {'*', false},
    {'+', true},  {',', true},  {'|', false}, {'!', false}, {'P', false}, {'S', false}, {'_', false}, {'|', false},
    {'-', true},  {'.', true},  {'+', true},  {',', true},  {'L', false}, {'-', false}, {'-', true},  {'.', true},
}};

// Letters and signs of 0x80-0xAF and 0xE0-0xFF as the nearest ASCII.
constexpr std::string_view kHighAscii = "CueaaaaceeeiiiAAEaAooouuyOUc$YPfaiounNao?--%%!<>";
// The entries for codes that FallbackGlyph's switch answers itself, such as 'p' at 0xE3, only keep
// the later ones at their offsets.
constexpr std::string_view kGreekAscii = "aBGpSsutOOOd8oen=+><()/~o..vn2# ";
// Line-drawing letters of 0xB0-0xDF: doubled lines become single ones.
constexpr std::string_view kBoxAcs = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl0s00o";

}  // namespace

Glyph FallbackGlyph(std::uint8_t code) {
    // Each test relies on the ones before it having returned, which keeps every table index below
    // in range.
    if (code < 0x20) return Glyph{static_cast<char32_t>(kLow[code].ch), kLow[code].acs};
    if (code == 0x7F) return Glyph{U'^', false};
    if (code < 0x80) return Glyph{static_cast<char32_t>(code), false};
    if (code < 0xB0) {
        if (code == 0x9C) return Glyph{U'}', true};  // pound sign
        return Glyph{static_cast<char32_t>(kHighAscii[code - 0x80]), false};
    }
    // 0xC4 is entry 20, 'q', the horizontal line.
    if (code < 0xE0) return Glyph{static_cast<char32_t>(kBoxAcs[code - 0xB0]), true};
    switch (code) {
        case 0xE3: return Glyph{U'{', true};  // pi
        case 0xF1: return Glyph{U'g', true};  // plus-minus
        case 0xF2: return Glyph{U'z', true};  // greater or equal
        case 0xF3: return Glyph{U'y', true};  // less or equal
        case 0xF8: return Glyph{U'f', true};  // degree
        case 0xF9: return Glyph{U'~', true};  // bullet
        default: return Glyph{static_cast<char32_t>(kGreekAscii[code - 0xE0]), false};
    }
}

std::array<Glyph, 256> GlyphTable(const std::function<bool(char32_t)>& usable) {
    std::array<Glyph, 256> table{};
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would never
    // end.
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<std::uint8_t>(c);
        const char32_t u = cp437::ToUnicode(code);
        table[code] = usable(u) ? Glyph{u, false} : FallbackGlyph(code);
    }
    return table;
}

int TerminalColour(int pc) {
    // The two numberings differ by swapping bits 0 and 2, so 1 becomes 4, 6 becomes 3, and 0, 2, 5
    // and 7 stay.
    static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
    // Bit 3, the brightness, is carried over unchanged: 9 gives 4 + 8 = 12.
    return kAnsi[static_cast<std::size_t>(pc & 7)] + (pc & 8);
}

Style StyleFor(std::uint8_t attr, ColourMode mode, BlinkBit bit, bool blinkShown) {
    const ColourLook look = ColourLookOf(attr, bit, blinkShown);
    Style s;
    s.blank = !look.glyph;
    switch (mode) {
        case ColourMode::Sixteen:
            s.fg = TerminalColour(look.fg);
            s.bg = TerminalColour(look.bg);
            // Equal colours hide the glyph, so the cell counts as blank and can share a
            // neighbour's foreground later.
            s.blank = s.blank || s.fg == s.bg;
            break;
        case ColourMode::Eight:
            s.fg = TerminalColour(look.fg & 7);
            s.bg = TerminalColour(look.bg & 7);
            s.bold = (look.fg & 8) != 0;
            // No bright backgrounds: the cell is reversed instead, lit in
            // its foreground's colour (bright where bold brightens).
            s.reverse = look.bg >= 8;
            // Bold keeps a glyph whose colours differ only in brightness: foreground 8 on
            // background 0 reduces to 0 on 0, but is still drawn.
            s.blank = s.blank || (s.fg == s.bg && !s.bold);
            break;
        case ColourMode::Monochrome: {
            const MonoLook mono = MonochromeLook(attr, bit);
            // `mono` knows nothing of `blinkShown`; the off half of the blink comes from
            // `look.glyph` above. Both colours stay -1 here, so backgrounds compare equal
            // throughout the screen.
            s.blank = s.blank || mono.invisible;
            s.reverse = mono.reverse;
            s.underline = mono.underline;
            s.bold = mono.bright;
            break;
        }
    }
    return s;
}

// Works in place, row by row. `columns` must be above zero or `row` would never advance, and
// `space` must cover every index of `styles`. An incomplete last row is left alone.
void ShareInvisibleForegrounds(std::span<Style> styles, std::span<const bool> space, int columns) {
    const auto invisible = [&](std::size_t i) {
        const Style& s = styles[i];
        // Reversing paints the cell in its foreground, and an underline shows even beneath a
        // space, so both need their own colour; a blank cell's underline does not count.
        return (s.blank || space[i]) && !s.reverse && !(s.underline && !s.blank);
    };
    for (std::size_t row = 0; row + static_cast<std::size_t>(columns) <= styles.size();
         row += static_cast<std::size_t>(columns)) {
        const std::size_t end = row + static_cast<std::size_t>(columns);
        for (std::size_t i = row; i < end; ++i) {
            if (!invisible(i)) continue;
            Style& s = styles[i];
            const Style* donor = nullptr;
            // Going left to right, the cell before is already settled, so one colour carries along
            // a whole run of blanks.
            if (i > row && styles[i - 1].bg == s.bg) {
                donor = &styles[i - 1];
            } else {
                // Reached only where a background begins. With foregrounds 7, 7, 2 on one
                // background and only the third cell visible, the first takes 2 from here and the
                // second copies it from the first.
                for (std::size_t j = i + 1; j < end && styles[j].bg == s.bg; ++j) {
                    if (!invisible(j)) {
                        donor = &styles[j];
                        break;
                    }
                }
            }
            // Set even without a donor, in which case the cell keeps its own foreground. It
            // remains invisible to later tests.
            s.blank = true;
            if (donor == nullptr) continue;
            // The backgrounds already match, so foreground and boldness are all that could force a
            // change of colour.
            s.fg = donor->fg;
            s.bold = donor->bold;
        }
    }
}

}  // namespace lj::term
