// Glyphs and colours of the terminal backend.
#include <gtest/gtest.h>

#include <string>

#include "console/backends/terminal_render.h"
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
        {0xC9, {U'l', true}}, {0xBB, {U'k', true}}, {0xC8, {U'm', true}}, {0xBC, {U'j', true}},  // double corners
        {0xCD, {U'q', true}}, {0xBA, {U'x', true}}, {0xC5, {U'n', true}}, {0xB0, {U'a', true}},  // lines, shade
        {0xDB, {U'0', true}}, {0x82, {U'e', false}}, {0x9A, {U'U', false}}, {0xF8, {U'f', true}},
        {0x00, {U' ', false}}, {0xFF, {U' ', false}}, {0x1B, {U',', true}}, {0x7F, {U'^', false}},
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
        {0x11, M::Sixteen, true, {4, 4, false, false, false, true}},   // fg = bg shows nothing
        {0x9E, M::Sixteen, true, {11, 4, false, false, false, false}},  // blinking, on
        {0x9E, M::Sixteen, false, {11, 4, false, false, false, true}},  // blinking, off
        {0x1E, M::Sixteen, false, {11, 4, false, false, false, false}}, // not blinking
        // 8 colours: bright foregrounds bold
        {0x1F, M::Eight, true, {7, 4, true, false, false, false}},
        {0x08, M::Eight, true, {0, 0, true, false, false, false}},      // dark grey: bold black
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
    for (const Case& c : cases) EXPECT_EQ(StyleFor(c.attr, c.mode, c.blinkShown), c.style) << std::hex << int(c.attr) << " mode " << int(c.mode);
}

}  // namespace
}  // namespace lj::term
