// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Glyphs and colours of the terminal backend.
#include <gtest/gtest.h>

#include <string>

#include "backends/terminal/terminal_render.h"
#include "console/cp437.h"

namespace lj::term {
namespace {

bool IsControl(char32_t u) { return u < 0x20 || (u >= 0x7F && u <= 0x9F); }

TEST(TerminalRender, EveryCodeHasAGlyphThatIsNoControlCharacter) {
    const auto unicode = GlyphTable([](char32_t) { return true; });
    const auto ascii = GlyphTable([](char32_t) { return false; });
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<std::uint8_t>(c);
        SCOPED_TRACE(c);
        EXPECT_FALSE(IsControl(unicode[code].ch));
        EXPECT_FALSE(unicode[code].acs);
        EXPECT_EQ(unicode[code].ch, cp437::ToUnicode(code));
        // The fallback is printable ASCII, or a line-drawing letter.
        EXPECT_GE(ascii[code].ch, U' ');
        EXPECT_LT(ascii[code].ch, U'\x7f');
        EXPECT_EQ(ascii[code], FallbackGlyph(code));
    }
    // Printable ASCII stands for itself in both.
    for (int c = 0x20; c < 0x7F; ++c) EXPECT_EQ(ascii[static_cast<std::size_t>(c)], (Glyph{static_cast<char32_t>(c), false}));
}

TEST(TerminalRender, FallbackGlyphsKeepTheirShape) {
    struct Case {
        std::uint8_t code;
        Glyph glyph;
    };
    const Case cases[] = {
        {0xC9, {U'l', true}},  {0xBB, {U'k', true}},  {0xC8, {U'm', true}},  {0xBC, {U'j', true}},  // double corners
        {0xCD, {U'q', true}},  {0xBA, {U'x', true}},  {0xC5, {U'n', true}},  {0xB0, {U'a', true}},  // lines, shade
        {0xDB, {U'0', true}},  {0x82, {U'e', false}}, {0x9A, {U'U', false}}, {0xF8, {U'f', true}},
        {0x00, {U' ', false}}, {0xFF, {U' ', false}}, {0x1B, {U',', true}},  {0x7F, {U'^', false}},
    };
    for (const Case& c : cases) EXPECT_EQ(FallbackGlyph(c.code), c.glyph) << int(c.code);
    // Only the glyphs the locale cannot show fall back.
    const auto some = GlyphTable([](char32_t u) { return u < 0x100; });
    EXPECT_EQ(some[0x82], (Glyph{U'\u00E9', false}));
    EXPECT_EQ(some[0xC9], (Glyph{U'l', true}));
}

TEST(TerminalRender, ColoursInThePcOrder) {
    // PC: black blue green cyan red magenta brown grey; ANSI: black red
    // green yellow blue magenta cyan white.
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TerminalColour(pc), expected[pc]) << pc;
}

TEST(TerminalRender, StylesOfEachMode) {
    struct Case {
        std::uint8_t attr;
        ColourMode mode;
        bool blinkShown;
        Style style;
    };
    using M = ColourMode;
    const Case cases[] = {
        // 16 colours: bright foregrounds as colours 8-15, never bold
        {0x1F, M::Sixteen, true, {15, 4, false, false, false, false}},
        {0x4E, M::Sixteen, true, {11, 1, false, false, false, false}},
        {0x07, M::Sixteen, true, {7, 0, false, false, false, false}},
        {0x11, M::Sixteen, true, {4, 4, false, false, false, true}},     // fg = bg shows nothing
        {0x9E, M::Sixteen, true, {11, 4, false, false, false, false}},   // blinking, on
        {0x9E, M::Sixteen, false, {11, 4, false, false, false, true}},   // blinking, off
        {0x1E, M::Sixteen, false, {11, 4, false, false, false, false}},  // not blinking
        // 8 colours: bright foregrounds bold
        {0x1F, M::Eight, true, {7, 4, true, false, false, false}},
        {0x08, M::Eight, true, {0, 0, true, false, false, false}},  // dark grey: bold black
        {0x00, M::Eight, true, {0, 0, false, false, false, true}},
        // monochrome
        {0x07, M::Monochrome, true, {-1, -1, false, false, false, false}},
        {0x0F, M::Monochrome, true, {-1, -1, true, false, false, false}},
        {0x70, M::Monochrome, true, {-1, -1, false, true, false, false}},
        {0x78, M::Monochrome, true, {-1, -1, true, true, false, false}},
        {0x01, M::Monochrome, true, {-1, -1, false, false, true, false}},
        {0x00, M::Monochrome, true, {-1, -1, false, false, false, true}},
        {0x1F, M::Monochrome, true, {-1, -1, true, false, false, false}},
        {0xF0, M::Monochrome, false, {-1, -1, false, true, false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StyleFor(c.attr, c.mode, BlinkBit::Blinks, c.blinkShown), c.style)
            << std::hex << int(c.attr) << " mode " << int(c.mode);
}

// Steady: bit 7 brightens the background instead, in both halves of the
// blink cycle. Eight colours have no bright backgrounds, so the cell is
// reversed; monochrome shows bright reverse video.
TEST(TerminalRender, SteadyCellsShowABrightBackgroundInEachMode) {
    struct Case {
        std::uint8_t attr;
        ColourMode mode;
        Style style;
    };
    using M = ColourMode;
    const Case cases[] = {
        {0x9F, M::Sixteen, {15, 12, false, false, false, false}},  // the hint: white on light blue
        {0x9E, M::Sixteen, {11, 12, false, false, false, false}},
        {0xF0, M::Sixteen, {0, 15, false, false, false, false}},  // black on white
        {0x99, M::Sixteen, {12, 12, false, false, false, true}},  // light blue on light blue shows nothing
        {0x1F, M::Sixteen, {15, 4, false, false, false, false}},  // without bit 7 as ever
        {0x9F, M::Eight, {7, 4, true, true, false, false}},
        {0x97, M::Eight, {7, 4, false, true, false, false}},
        {0x17, M::Eight, {7, 4, false, false, false, false}},
        {0x9F, M::Monochrome, {-1, -1, true, true, false, false}},
        {0x80, M::Monochrome, {-1, -1, true, true, false, false}},  // dark on dark lights up too
        {0x81, M::Monochrome, {-1, -1, true, true, false, false}},  // no underline on a lit cell
        {0x01, M::Monochrome, {-1, -1, false, false, true, false}},
    };
    for (const Case& c : cases) {
        for (const bool blinkShown : {true, false}) {
            EXPECT_EQ(StyleFor(c.attr, c.mode, BlinkBit::BrightBackground, blinkShown), c.style)
                << std::hex << int(c.attr) << " mode " << int(c.mode) << " blink shown " << blinkShown;
        }
    }
}

// A cell that shows only its background may take any foreground: it takes
// its neighbour's, so that the terminal is told to change colour only where
// it shows. Rows of six cells: the text, and the attribute of each cell.
TEST(TerminalRender, InvisibleForegroundsFollowTheirNeighbours) {
    struct Case {
        const char* name;
        ColourMode mode;
        const char* text;
        std::array<std::uint8_t, 6> attrs;
        std::array<int, 6> fgAfter;  // -1: unchanged
        std::array<bool, 6> boldAfter;
    };
    const Case cases[] = {
        // Letters 15 on 1 with blanks 7 on 1 between: the blanks go with the letters.
        {"field", ColourMode::Sixteen, "A B C ", {0x1F, 0x17, 0x1F, 0x17, 0x1F, 0x17}, {15, 15, 15, 15, 15, 15}, {}},
        // At the start of a row the next glyph of the run gives it; a
        // change of background ends the run.
        {"row start", ColourMode::Sixteen, "  AB  ", {0x17, 0x17, 0x1F, 0x4E, 0x47, 0x02}, {15, 15, 15, 14, 14, 2}, {}},
        // A blinking cell in its off half shows nothing either.
        {"blink off", ColourMode::Sixteen, "AXB   ", {0x1F, 0x9A, 0x1F, 0x1F, 0x1F, 0x1F}, {15, 15, 15, 15, 15, 15}, {}},
        // Eight colours: boldness is part of the foreground.
        {"bold",
         ColourMode::Eight,
         "A  B  ",
         {0x1F, 0x17, 0x17, 0x12, 0x1F, 0x1F},
         {7, 7, 7, 2, 2, 2},
         {true, true, true, false, false, false}},
        // Monochrome: an underlined or reversed blank shows, and keeps its look.
        {"mono",
         ColourMode::Monochrome,
         "A  B  ",
         {0x0F, 0x07, 0x01, 0x70, 0x70, 0x07},
         {-1, -1, -1, -1, -1, -1},
         {true, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<Style, 6> styles{};
        std::array<bool, 6> space{};
        for (std::size_t i = 0; i < 6; ++i) {
            styles[i] = StyleFor(c.attrs[i], c.mode, BlinkBit::Blinks, false);
            space[i] = c.text[i] == ' ';
        }
        const auto before = styles;
        ShareInvisibleForegrounds(styles, space, 6);
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(styles[i].bg, before[i].bg);
            EXPECT_EQ(styles[i].reverse, before[i].reverse);
            EXPECT_EQ(styles[i].underline, before[i].underline);
            const bool shows = !space[i] && !before[i].blank;
            if (shows) {
                EXPECT_EQ(styles[i], before[i]);
            }
            const int pc = c.fgAfter[i];
            EXPECT_EQ(styles[i].fg, pc < 0 ? before[i].fg : TerminalColour(c.mode == ColourMode::Eight ? pc & 7 : pc));
            EXPECT_EQ(styles[i].bold, c.boldAfter[i]);
        }
    }
}

}  // namespace
}  // namespace lj::term
