// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The VGA text-mode picture: golden pictures of real screens drawn with
// Debian's console font, and tables of the card's rules on small fonts.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <tuple>

#include "console/attributes.h"
#include "game/letter_field.h"
#include "game/program.h"
#include "game/search.h"
#include "png_decode.h"
#include "render/font.h"
#include "render/icon.h"
#include "render/png.h"
#include "render/vga.h"
#include "support.h"

namespace lj {
namespace {

using vga::Display;
using vga::Phase;
using vga::Picture;

// Takes 0xRRGGBB and returns 0xAABBGGRR with alpha 0xFF: red and blue change places, green stays.
// 0xAA5500 gives 0xFF0055AA. Expected colours can so be written the usual way and compared with
// whole pixels of a Picture.
constexpr std::uint32_t Rgba(std::uint32_t rgb) {
    return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

using test::DebianFont;

// Every glyph drawn with the same rows.
vga::Font FontOfRows(std::uint8_t rows) {
    // Bit 7 is the leftmost of a glyph's eight columns and bit 0 the rightmost, so 0x01 lights the
    // eighth column alone and 0xFE the first seven.
    vga::Font font;
    for (auto& g : font.glyphs) g.fill(rows);
    return font;
}

// x and y count from 0 at the top left, while screen rows and columns count from 1. The stride is
// fixed at kWidth, so this reads whole screens only; an icon has to be indexed by its own size.
std::uint32_t At(const Picture& p, int x, int y) {
    return p[static_cast<std::size_t>(y) * vga::kWidth + static_cast<std::size_t>(x)];
}

// Compares with tests/golden/<name>.png; LJ_UPDATE_GOLDEN=1 writes it anew. A
// differing picture is written to <name>.actual.png in the build tree.
::testing::AssertionResult MatchesGoldenPicture(const Picture& picture, const std::string& name, int width = vga::kWidth,
                                                int height = vga::kHeight) {
    const std::string path = std::string(LJ_GOLDEN_DIR) + "/" + name + ".png";
    const auto png = vga::EncodePng(picture, width, height);
    const auto write = [&png](const std::string& to) {
        std::ofstream(to, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    };
    // Update mode succeeds without comparing, so such a run proves nothing about the picture. Only
    // the first character of the variable is looked at.
    if (const char* update = std::getenv("LJ_UPDATE_GOLDEN"); update && *update == '1') {
        write(path);
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto golden = test::DecodePng(bytes, error);
    std::ostringstream why;
    if (!golden) {
        why << path << ": " << error << " (LJ_UPDATE_GOLDEN=1 writes it)";
    } else if (golden->width != width || golden->height != height) {
        why << path << " is " << golden->width << "x" << golden->height;
    } else {
        std::size_t differ = 0;
        std::size_t first = 0;
        // Counting down leaves the lowest differing index in first when the loop ends. Testing i
        // before the decrement stops at 0 without the unsigned index wrapping, also for an empty
        // picture. The size check above must come first, since golden is indexed by the picture's
        // own positions.
        for (std::size_t i = picture.size(); i-- > 0;) {
            if (picture[i] != golden->pixels[i]) {
                ++differ;
                first = i;
            }
        }
        if (differ == 0) return ::testing::AssertionSuccess();
        // Turns the flat index back into a position. At width 720, index 12250 is x 10, y 17,
        // which the message calls row 2 column 2, as cells are 9 by 16 pixels and counted from 1.
        const int x = static_cast<int>(first % static_cast<std::size_t>(width)),
                  y = static_cast<int>(first / static_cast<std::size_t>(width));
        why << differ << " pixels differ from " << path << ", the first at x " << x << " y " << y << " (row "
            << y / vga::kCellHeight + 1 << " column " << x / vga::kCellWidth + 1 << ")";
    }
    const std::string actual = std::string(LJ_ACTUAL_DIR) + "/" + name + ".actual.png";
    write(actual);
    return ::testing::AssertionFailure() << why.str() << "; the picture drawn is in " << actual;
}

// The colours within the cell at (row, column).
std::set<std::uint32_t> CellColours(const Picture& p, int row, int column) {
    // The ninth pixel column counts as part of the cell. A set does not say which colour is ink
    // and which is background, so callers that care check single pixels as well.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < vga::kCellHeight; ++y) {
        for (int x = 0; x < vga::kCellWidth; ++x)
            colours.insert(At(p, (column - 1) * vga::kCellWidth + x, (row - 1) * vga::kCellHeight + y));
    }
    return colours;
}

ScreenImage MainMenu(bool mono) {
    HeadlessBackend backend({.monochrome = mono});
    Console con(backend);
    GameState gs;
    ScreenImage menu;
    const auto shown = HeadlessBackend::RowContains(20, "Kies een mogelijkheid");
    // The copy is made inside the condition, while the menu is still on the screen. The comma
    // expression assigns only once shown(s) holds and then yields true, which releases the "9"
    // that lets RunProgram return.
    backend.When([&](const ScreenImage& s) { return shown(s) && (menu = s, true); }, "9");
    RunProgram(con, gs);
    return menu;
}

// ---------------------------------------------------------------- real screens

TEST(RenderGoldenTest, TitleScreenAndMainMenuInColourAndMono) {
    for (const bool mono : {false, true}) {
        SCOPED_TRACE(mono ? "mono" : "colour");
        const ScreenImage menu = MainMenu(mono);
        const Picture p = vga::Render(menu, DebianFont(), Phase{}, mono ? Display::Monochrome : Display::Colour);
        EXPECT_TRUE(MatchesGoldenPicture(p, mono ? "main_menu_mono_vga" : "main_menu_colour_vga"));
        // A text cell shows two colours at most: its foreground and background.
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kColumns; ++c) ASSERT_LE(CellColours(p, r, c).size(), 2u) << "row " << r << " column " << c;
        }
        // The double lines of the frame run unbroken from corner to corner,
        // on the scan lines where the font draws them.
        const auto& line = DebianFont().glyphs[0xCD];
        // Counts the full scan lines found in the glyph, so that a font without them cannot pass
        // by having each line skipped.
        int drawn = 0;
        for (int y = 0; y < vga::kCellHeight; ++y) {
            if (line[static_cast<std::size_t>(y)] != 0xFF) continue;
            ++drawn;
            // The ink is sampled at the first pixel of row 2, column 5, and each pixel up to the
            // end of column 75 must equal it. That takes in the ninth column of each cell, where a
            // missing join would show as a gap.
            const std::uint32_t ink = At(p, 4 * vga::kCellWidth, vga::kCellHeight + y);
            for (int x = 4 * vga::kCellWidth; x < 75 * vga::kCellWidth; ++x)
                ASSERT_EQ(At(p, x, vga::kCellHeight + y), ink) << "x " << x << " y " << y;
        }
        EXPECT_EQ(drawn, 2);
    }
}

// The search of a round of two just after its first hint (at 15), and
// where the hint stands.
struct AtTheHint {
    ScreenImage screen;
    int row = 0, column = 0;
};
AtTheHint SearchAtTheFirstHint() {
    test::Table t;
    test::PrepareRound(t, 2);
    AtTheHint at;
    // The screen is caught from inside the running search, since RunSearch returns only when the
    // search is over. The callback holds t and at by reference, so both must outlive that call.
    t.backend.After(601, [&]() -> std::string {
        at.screen = t.backend.Presented();
        return "";
    });
    RunSearch(t.con, t.gs);
    // The hint is kept as a place in the letter field, which is turned into a screen row and
    // column here. This relies on RunSearch leaving both fields in place.
    std::tie(at.row, at.column) = CellScreenPosition(t.gs, t.gs.FirstHintRow, t.gs.FirstHintColumn);
    return at;
}

TEST(RenderGoldenTest, SearchPhaseWithABlinkingHintLetter) {
    const auto [at15, row, column] = SearchAtTheFirstHint();
    // 0x9F is bit 7 with background 1, blue, and foreground 15, white. It is asserted first
    // because with a wrong position or moment the pixel checks below would be about some other
    // cell.
    ASSERT_EQ(at15.at(row, column).attr, 0x9F);

    // Phase takes the blink first and the cursor second. The cursor stays shown in both pictures,
    // so the blink is the only difference between them.
    const Picture shown = vga::Render(at15, DebianFont(), Phase{true, true});
    const Picture hidden = vga::Render(at15, DebianFont(), Phase{false, true});
    EXPECT_TRUE(MatchesGoldenPicture(shown, "search_hint_blink_vga"));
    // In the hidden phase the hint's cell is all background; nothing else changes.
    EXPECT_EQ(CellColours(shown, row, column), (std::set<std::uint32_t>{Rgba(0x0000AA), Rgba(0xFFFFFF)}));
    for (int y = 0; y < vga::kHeight; ++y) {
        for (int x = 0; x < vga::kWidth; ++x) {
            const bool inCell = y / vga::kCellHeight + 1 == row && x / vga::kCellWidth + 1 == column;
            ASSERT_EQ(At(hidden, x, y), inCell ? Rgba(0x0000AA) : At(shown, x, y)) << "x " << x << " y " << y;
        }
    }
}

// Steady, the hint shows in both phases, white on light blue in colour and
// black on a bright cell in monochrome; nothing else looks different.
TEST(RenderGoldenTest, SteadyTheHintLetterStandsOnABrightBackground) {
    const auto [at15, row, column] = SearchAtTheFirstHint();
    ASSERT_EQ(at15.at(row, column).attr, 0x9F);
    // The pair of colours alone would accept ink and background swapped: in monochrome, black on
    // white and white on black give the same set. The background field settles which is which.
    const struct {
        Display display;
        std::set<std::uint32_t> hint;
        std::uint32_t background;  // of the hint's cell
    } cases[] = {
        {Display::Colour, {Rgba(0x5555FF), Rgba(0xFFFFFF)}, Rgba(0x5555FF)},
        {Display::Monochrome, {Rgba(0x000000), Rgba(0xFFFFFF)}, Rgba(0xFFFFFF)},
    };
    for (const auto& c : cases) {
        // The reference for the rest of the screen, with bit 7 left to mean blinking. Equality
        // outside the hint's cell therefore also shows that no other cell changes its look with
        // the meaning of bit 7.
        const Picture blinking = vga::Render(at15, DebianFont(), Phase{true, true}, c.display);
        for (const bool blinkShown : {true, false}) {
            const Picture steady =
                vga::Render(at15, DebianFont(), Phase{blinkShown, true}, c.display, BlinkBit::BrightBackground);
            EXPECT_EQ(CellColours(steady, row, column), c.hint) << "mono " << (c.display == Display::Monochrome);
            // The top scan line of a letter is blank: all background.
            EXPECT_EQ(At(steady, (column - 1) * vga::kCellWidth, (row - 1) * vga::kCellHeight), c.background);
            for (int y = 0; y < vga::kHeight; ++y) {
                for (int x = 0; x < vga::kWidth; ++x) {
                    if (y / vga::kCellHeight + 1 == row && x / vga::kCellWidth + 1 == column) continue;
                    ASSERT_EQ(At(steady, x, y), At(blinking, x, y)) << "x " << x << " y " << y;
                }
            }
        }
    }
}

// ---------------------------------------------------------------- the card's rules

TEST(RenderTest, TheNinthColumnRepeatsTheEighthForC0ToDFOnly) {
    // Glyphs lit in their 8th column alone show the rule for every code.
    const vga::Font font = FontOfRows(0x01);
    // The codes stand on both sides of each end of the range: 0xBF and 0xC0, 0xDF and 0xE0. 0xB3
    // is a line as well, but lies below the range and so keeps its gap.
    const struct {
        std::uint8_t code;
        bool joins;
    } cases[] = {{0x41, false}, {0xB3, false}, {0xBF, false}, {0xC0, true},  {0xC4, true},
                 {0xCD, true},  {0xDB, true},  {0xDF, true},  {0xE0, false}, {0xFF, false}};
    for (const auto& c : cases) {
        ScreenImage s;
        // 0x1E is yellow (14) on blue (1), so pixels 7 and 8 tell ink from background. The next
        // cell keeps its default, and as its glyph too is lit only in the eighth column, pixel 9
        // must be black.
        s.at(1, 1) = Cell{c.code, 0x1E};
        const Picture p = vga::Render(s, font, Phase{});
        for (int y = 0; y < vga::kCellHeight; ++y) {
            EXPECT_EQ(At(p, 7, y), Rgba(0xFFFF55)) << std::hex << int(c.code);
            EXPECT_EQ(At(p, 8, y), c.joins ? Rgba(0xFFFF55) : Rgba(0x0000AA)) << std::hex << int(c.code) << " y " << y;
            EXPECT_EQ(At(p, 9, y), Rgba(0)) << "the next cell's first column is its own";
        }
    }
    // With the real font: single lines join, a vertical line and a letter keep the gap.
    ScreenImage s;
    s.at(1, 1) = Cell{0xC4, 0x07};
    s.at(1, 2) = Cell{0xC4, 0x07};
    s.at(2, 1) = Cell{0xB3, 0x07};
    s.at(3, 1) = Cell{'A', 0x07};
    const Picture p = vga::Render(s, DebianFont(), Phase{});
    for (int y = 0; y < vga::kCellHeight; ++y) {
        const bool line = DebianFont().glyphs[0xC4][static_cast<std::size_t>(y)] == 0xFF;
        // Eighteen pixels are two cells with both their ninth columns, so a full scan line must be
        // grey without a break at x 8 or x 17.
        for (int x = 0; x < 18; ++x) EXPECT_EQ(At(p, x, y), line ? Rgba(0xAAAAAA) : Rgba(0)) << "x " << x << " y " << y;
        EXPECT_EQ(At(p, 8, 16 + y), Rgba(0)) << "y " << y;
        EXPECT_EQ(At(p, 8, 32 + y), Rgba(0)) << "y " << y;
    }
}

TEST(RenderTest, ABlinkingCellShowsOnlyItsBackgroundInTheHiddenPhase) {
    const vga::Font solid = FontOfRows(0xFF);
    // 'A' lies outside 0xC0 to 0xDF, so its ninth column gives the background beside a solid
    // glyph. 0x9E is bit 7, background 1 and foreground 14: yellow beside blue when shown, blue in
    // both places when hidden. 0x1E lacks bit 7 and stays yellow in the hidden phase.
    const struct {
        std::uint8_t attr;
        bool blinkShown;
        Display display;
        std::uint32_t glyph, gap;  // pixel (0, 0) and the 9th column
    } cases[] = {
        {0x9E, true, Display::Colour, 0xFFFF55, 0x0000AA},      {0x9E, false, Display::Colour, 0x0000AA, 0x0000AA},
        {0x1E, false, Display::Colour, 0xFFFF55, 0x0000AA},  // not blinking
        {0xF0, true, Display::Colour, 0x000000, 0xAAAAAA},   // background 7, never bright
        {0xF0, false, Display::Colour, 0xAAAAAA, 0xAAAAAA},     {0x87, false, Display::Monochrome, 0x000000, 0x000000},
        {0xF0, false, Display::Monochrome, 0xAAAAAA, 0xAAAAAA},
    };
    for (const auto& c : cases) {
        ScreenImage s;
        s.at(1, 1) = Cell{'A', c.attr};
        const Picture p = vga::Render(s, solid, Phase{c.blinkShown, true}, c.display);
        for (int y = 0; y < vga::kCellHeight; ++y) {
            EXPECT_EQ(At(p, 0, y), Rgba(c.glyph)) << std::hex << int(c.attr) << " shown " << c.blinkShown;
            EXPECT_EQ(At(p, 8, y), Rgba(c.gap)) << std::hex << int(c.attr) << " shown " << c.blinkShown;
        }
    }
}

// Bit 7 as the background's intensity: the glyph in both phases, on the
// background's bright colour; monochrome lights the cell at full intensity
// with the glyph dark on it.
TEST(RenderTest, SteadyBit7BrightensTheBackgroundInBothPhases) {
    const vga::Font solid = FontOfRows(0xFE);  // 7 columns of glyph, then 2 of background
    // In colour, bit 7 adds 8 to the background's number: 0xC4 has background 4, which becomes 12,
    // 0xFF5555, behind foreground 4, 0xAA0000. In monochrome these cases turn black on white
    // whatever their lower bits: without bit 7, 0x80 would be invisible and 0x81 underlined.
    const struct {
        std::uint8_t attr;
        Display display;
        std::uint32_t glyph, gap;  // pixel (0, 0) and the 9th column
    } cases[] = {
        {0x9F, Display::Colour, 0xFFFFFF, 0x5555FF},     {0x9E, Display::Colour, 0xFFFF55, 0x5555FF},
        {0xF0, Display::Colour, 0x000000, 0xFFFFFF},     {0xC4, Display::Colour, 0xAA0000, 0xFF5555},
        {0x80, Display::Colour, 0x000000, 0x555555},     {0x1F, Display::Colour, 0xFFFFFF, 0x0000AA},  // no bit 7
        {0x9F, Display::Monochrome, 0x000000, 0xFFFFFF}, {0x87, Display::Monochrome, 0x000000, 0xFFFFFF},
        {0x80, Display::Monochrome, 0x000000, 0xFFFFFF}, {0x81, Display::Monochrome, 0x000000, 0xFFFFFF},
        {0x07, Display::Monochrome, 0xAAAAAA, 0x000000},
    };
    for (const auto& c : cases) {
        for (const bool blinkShown : {true, false}) {
            ScreenImage s;
            s.at(1, 1) = Cell{'A', c.attr};
            const Picture p = vga::Render(s, solid, Phase{blinkShown, true}, c.display, BlinkBit::BrightBackground);
            for (int y = 0; y < vga::kCellHeight; ++y) {
                EXPECT_EQ(At(p, 0, y), Rgba(c.glyph)) << std::hex << int(c.attr) << " shown " << blinkShown << " y " << y;
                EXPECT_EQ(At(p, 8, y), Rgba(c.gap)) << std::hex << int(c.attr) << " shown " << blinkShown << " y " << y;
            }
        }
    }
}

TEST(RenderTest, TheCursorIsAnUnderlineOnScanLines13And14InTheForegroundColour) {
    const vga::Font empty = FontOfRows(0x00);
    // visible is the screen's own switch and shown the blink phase; the underline needs both. Row
    // 0 and the place 26, 81 lie off the screen and must draw nothing. The last cell, 25, 80, has
    // its underline at y 397 and 398, x 711 to 719.
    const struct {
        int row, column;
        bool visible, shown;
        bool drawn;
    } cases[] = {
        {3, 4, true, true, true},   {3, 4, true, false, false}, {3, 4, false, true, false},
        {25, 80, true, true, true}, {0, 4, true, true, false},  {26, 81, true, true, false},
    };
    for (const auto& c : cases) {
        ScreenImage s;
        for (auto& cell : s.cells) cell = Cell{' ', 0x1C};
        s.cursorRow = c.row;
        s.cursorColumn = c.column;
        s.cursorVisible = c.visible;
        const Picture p = vga::Render(s, empty, Phase{true, c.shown});
        for (int y = 0; y < vga::kHeight; ++y) {
            for (int x = 0; x < vga::kWidth; ++x) {
                // With an empty font, bright red can only come from the cursor. The whole picture
                // is compared, so an underline that is too long, or that lands in another cell for
                // an off-screen position, fails too.
                const bool cursor = c.drawn && y / 16 + 1 == c.row && x / 9 + 1 == c.column && (y % 16 == 13 || y % 16 == 14);
                ASSERT_EQ(At(p, x, y), cursor ? Rgba(0xFF5555) : Rgba(0x0000AA))
                    << "cursor " << c.row << "," << c.column << " x " << x << " y " << y;
            }
        }
    }
}

TEST(RenderTest, ThePaletteInRgbaMemoryOrder) {
    const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    const vga::Font solid = FontOfRows(0xFF);
    ScreenImage s;
    // Cell c has foreground c and a background of its lower three bits, which leaves bit 7 clear
    // so that nothing blinks. For c 14 the attribute is 14 | 6 << 4, or 0x6E: yellow on brown.
    for (int c = 0; c < 16; ++c) s.at(1, c + 1) = Cell{'A', static_cast<std::uint8_t>(c | (c & 7) << 4)};
    const Picture p = vga::Render(s, solid, Phase{});
    for (int c = 0; c < 16; ++c) {
        const std::uint32_t fg = At(p, c * 9, 0), bg = At(p, c * 9 + 8, 0);
        EXPECT_EQ(fg, Rgba(expected[c])) << c;
        EXPECT_EQ(bg, Rgba(expected[c & 7])) << c;
    }
    // Brown as the bytes a canvas or texture reads: R, G, B, A.
    s.at(1, 1) = Cell{'A', 0x06};
    const Picture brown = vga::Render(s, solid, Phase{});
    // Rgba(0xAA5500) is 0xFF0055AA, which a little-endian machine stores as AA 55 00 FF. The
    // checks above compare whole integers and would not notice the byte order.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(brown.data());
    EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3]}), (std::vector<int>{0xAA, 0x55, 0x00, 0xFF}));
}

TEST(RenderTest, MonochromeShowsNormalBrightReverseUnderlinedAndInvisibleText) {
    const vga::Font solid = FontOfRows(0xFF);
    // Here the attribute picks a style, not colours. Background 7 with foreground 0 or 8 is
    // reverse, while 0x1F and 0x4E, with other backgrounds, are plain bright text on black.
    // Foreground 1 or 9 is underlined on background 0, but 0x11, foreground 1 on background 1, is
    // not.
    const struct {
        std::uint8_t attr;
        std::uint32_t glyph, gap;
        bool underline;
    } cases[] = {
        {0x07, 0xAAAAAA, 0x000000, false}, {0x0F, 0xFFFFFF, 0x000000, false}, {0x1F, 0xFFFFFF, 0x000000, false},
        {0x4E, 0xFFFFFF, 0x000000, false}, {0x70, 0x000000, 0xAAAAAA, false}, {0x78, 0x000000, 0xFFFFFF, false},
        {0x01, 0xAAAAAA, 0x000000, true},  {0x09, 0xFFFFFF, 0x000000, true},  {0x11, 0xAAAAAA, 0x000000, false},
        {0x00, 0x000000, 0x000000, false}, {0x08, 0x000000, 0x000000, false},
    };
    for (const auto& c : cases) {
        ScreenImage s;
        s.at(1, 1) = Cell{'A', c.attr};
        const Picture p = vga::Render(s, solid, Phase{}, Display::Monochrome);
        for (int y = 0; y < vga::kCellHeight; ++y) {
            // The solid glyph covers its own eight columns, so the underline can be told apart
            // only in the ninth, which it crosses in the glyph's colour although 'A' itself does
            // not reach there.
            const bool under = c.underline && y == 13;
            EXPECT_EQ(At(p, 0, y), Rgba(c.glyph)) << std::hex << int(c.attr) << " y " << y;
            EXPECT_EQ(At(p, 8, y), under ? Rgba(c.glyph) : Rgba(c.gap)) << std::hex << int(c.attr) << " y " << y;
        }
    }
}

TEST(RenderTest, PhasesAtFramesOf70Hz) {
    // The blink repeats every 32 frames, 16 shown and 16 hidden, and the cursor every 16, 8 and 8.
    // Frames below zero continue the pattern backwards: -1 is like 31, -16 like 16 and -17 like
    // 15. A plain C++ remainder keeps the minus sign and would break that.
    const struct {
        std::int64_t frame;
        bool blink, cursor;
    } cases[] = {{0, true, true},    {7, true, true},  {8, true, false},   {15, true, false},  {16, false, true},
                 {31, false, false}, {32, true, true}, {-1, false, false}, {-16, false, true}, {-17, true, false}};
    for (const auto& c : cases) {
        const Phase p = vga::PhaseAtFrame(c.frame);
        EXPECT_EQ(p.blinkShown, c.blink) << c.frame;
        EXPECT_EQ(p.cursorShown, c.cursor) << c.frame;
    }
}

TEST(RenderTest, TheIconAtEverySizeTheDesktopAsksFor) {
    const vga::Font& font = DebianFont();
    EXPECT_TRUE(MatchesGoldenPicture(vga::DrawIcon(font, 128), "icon_128", 128, 128));
    // Scaled, the blocks blend only at their edges: the gap between the
    // letters in the middle stays the box's blue.
    for (const int size : {16, 22, 48, 256}) {
        SCOPED_TRACE(size);
        const auto icon = vga::DrawIcon(font, size);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size));
        // The centre pixel by the icon's own width: for size 16 it is 16 * 8 + 8 = 136.
        EXPECT_EQ(icon[static_cast<std::size_t>(size * (size / 2) + size / 2)], Rgba(0x0000AA));
    }
    EXPECT_TRUE(vga::DrawIcon(font, 0).empty());
}

TEST(PngTest, EncodesPixelsThatReadBackExactly) {
    // Alpha varies along with colour. 0x0000FF00 is green with alpha 0, so the test fails if
    // colour is dropped under full transparency or multiplied by alpha.
    const std::vector<std::uint32_t> pixels = {0xFF0000FF, 0x80FF0000, 0x0000FF00, 0xFFFFFFFF, 0x00000000, 0x12345678};
    const auto png = vga::EncodePng(pixels, 3, 2);
    std::string error;
    const auto back = test::DecodePng(png, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, pixels);
    // A damaged byte anywhere in a chunk shows in its CRC.
    auto damaged = png;
    // After 8 bytes of signature, 4 of length and 4 of type, the IHDR data starts at byte 16, so
    // byte 20 is the top byte of the height. The message expected means that the CRC is checked
    // before the changed size is acted on.
    damaged[20] ^= 0x01;
    EXPECT_FALSE(test::DecodePng(damaged, error));
    EXPECT_EQ(error, "bad CRC in IHDR");
    // A size that does not fit the pixels gives no file.
    EXPECT_TRUE(vga::EncodePng(pixels, 4, 2).empty());
    EXPECT_TRUE(vga::EncodePng(pixels, 0, 2).empty());
}

// A PNG file as its chunks, and back with their CRCs.
using Chunks = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

// Goes from chunk to chunk by the length each one gives and checks neither signature nor CRC, so
// it is meant for whole files such as the encoder's. Empty bytes, the encoder's answer to a bad
// size, yield no chunks.
Chunks ChunksOf(const std::vector<std::uint8_t>& png) {
    Chunks chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length =
            std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 | std::size_t{png[at + 2]} << 8 | png[at + 3];
        const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
        chunks.push_back({std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4), data),
                          std::vector<std::uint8_t>(data, data + static_cast<std::ptrdiff_t>(length))});
        // 12 is length, type and CRC at four bytes each. IHDR at 8 holds 13 bytes, so the next
        // chunk starts at 33.
        at += 12 + length;
    }
    return chunks;
}

// Takes the chunks in the order given, whatever their types, and gives each a correct CRC. A file
// broken on purpose is then refused for its structure and not for a checksum.
std::vector<std::uint8_t> FileOf(const Chunks& chunks) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto put32 = [&png](std::size_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    for (const auto& [type, data] : chunks) {
        put32(data.size());
        // An index and not a pointer, since the inserts may move the vector's storage. It marks
        // the type because a PNG's CRC covers type and data but not the length.
        const std::size_t typeAt = png.size();
        png.insert(png.end(), type.begin(), type.end());
        png.insert(png.end(), data.begin(), data.end());
        put32(crc32(0L, png.data() + typeAt, static_cast<uInt>(png.size() - typeAt)));
    }
    return png;
}

std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& raw) {
    // compressBound gives the most the stream can need and compress2 then sets size to what it
    // wrote, so the resize below cuts off the unused tail.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    EXPECT_EQ(compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9), Z_OK);
    out.resize(size);
    return out;
}

// The tests' reader takes what any encoder may write, and refuses what none
// may: each case changes the chunks of a 2x1 picture.
TEST(PngTest, TheReaderTakesAncillaryChunksAndRefusesBrokenFiles) {
    const std::vector<std::uint32_t> pixels = {0xFF0000FF, 0x80FFFF00};
    const Chunks plain = ChunksOf(vga::EncodePng(pixels, 2, 1));
    ASSERT_EQ(plain.size(), 3u);
    const auto& ihdr = plain[0];
    const auto& idat = plain[1];
    const auto& iend = plain[2];
    // The row before compression: filter byte 0 for none, then R, G, B, A of each pixel, so
    // 0x80FFFF00 becomes 00 FF FF 80. That makes 1 + 2 * 4 = 9 bytes, the number in the refusals
    // below.
    const std::vector<std::uint8_t> raw = {0, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0x80};
    // The cut falls inside the zlib stream, so the reader has to join the IDATs before it inflates
    // them.
    const std::vector<std::uint8_t> half1(idat.second.begin(), idat.second.begin() + 5);
    const std::vector<std::uint8_t> half2(idat.second.begin() + 5, idat.second.end());
    const std::pair<std::string, std::vector<std::uint8_t>> phys = {"pHYs", {0, 0, 11, 19, 0, 0, 11, 19, 1}};
    const auto withRaw = [&](std::vector<std::uint8_t> r) { return Chunks{ihdr, {"IDAT", Deflated(r)}, iend}; };
    std::vector<std::uint8_t> paeth = raw;  // Paeth on the first row refers to the pixel to the left only
    paeth[0] = 4;
    // The left neighbour is four bytes back; the first pixel has none and keeps its bytes, so the
    // loop starts at 5. Subtraction wraps at 256: 0x00 - 0xFF is stored as 0x01. The neighbour
    // comes from raw because the filter predicts from unfiltered bytes.
    for (std::size_t i = 5; i < raw.size(); ++i) paeth[i] = static_cast<std::uint8_t>(raw[i] - raw[i - 4]);
    struct Case {
        const char* name;
        Chunks chunks;
        std::string refusal;  // empty: read as the two pixels
    };
    // A small first letter in a chunk's type marks it ancillary, so a reader may skip it; a
    // capital marks it critical. Hence prVt passes and QUUX is refused. The handmade IHDR declares
    // 2 by 1 at depth 8 with colour type 3, which needs a palette.
    const Case cases[] = {
        {"as written", plain, ""},
        {"a pHYs, a text after the data", {ihdr, phys, idat, {"tEXt", {'a', 0, 'b'}}, iend}, ""},
        {"an unknown ancillary chunk", {ihdr, {"prVt", {1, 2, 3}}, idat, iend}, ""},
        {"the data in two IDATs", {ihdr, {"IDAT", half1}, {"IDAT", half2}, iend}, ""},
        {"filtered with Paeth", withRaw(paeth), ""},
        {"an IHDR that is not first", {phys, ihdr, idat, iend}, "IHDR is not the first chunk"},
        {"two IDATs apart", {ihdr, {"IDAT", half1}, phys, {"IDAT", half2}, iend}, "IDAT chunks apart"},
        {"an unknown critical chunk", {ihdr, {"QUUX", {}}, idat, iend}, "unknown critical chunk QUUX"},
        {"no IEND", {ihdr, idat}, "cut off before IEND"},
        {"a chunk after IEND", {ihdr, idat, iend, phys}, "bytes after IEND"},
        {"no IDAT", {ihdr, iend}, "no IDAT"},
        {"a palette without PLTE", {{"IHDR", {0, 0, 0, 2, 0, 0, 0, 1, 8, 3, 0, 0, 0}}, idat, iend}, "without PLTE"},
        {"a filter type 5", withRaw({5, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0x80}), "filter type 5"},
        {"a byte too few", withRaw(std::vector<std::uint8_t>(raw.begin(), raw.end() - 1)), "to 8 bytes, not 9"},
        {"a byte too many", withRaw({0, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0x80, 0}), "to 10 bytes, not 9"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto read = test::DecodePng(FileOf(c.chunks), error);
        if (c.refusal.empty()) {
            ASSERT_TRUE(read) << c.name << ": " << error;
            EXPECT_EQ(read->pixels, pixels) << c.name;
        } else {
            EXPECT_FALSE(read) << c.name;
            EXPECT_NE(error.find(c.refusal), std::string::npos) << c.name << ": " << error;
        }
    }
}

// 720x400 meant for 4:3: each pixel 27 units wide for 20 high, no unit,
// said straight after the header.
TEST(PngTest, APictureFor4To3SaysItsPixelsShape) {
    const Picture picture(vga::kPixels, 0xFFAA0000);
    // The chunk gives pixels per unit across, then down. Showing 720 by 400 as 4:3 takes 720 * 3
    // to 400 * 4, which is 2160 to 1600, or 27 to 20 in lowest terms.
    const std::pair<std::string, std::vector<std::uint8_t>> shape = {"pHYs", {0, 0, 0, 27, 0, 0, 0, 20, 0}};
    for (const auto& png :
         {vga::EncodePng(picture, vga::kWidth, vga::kHeight, vga::Aspect::FourThirds),
          vga::EncodeApng(std::vector<Picture>{picture, picture}, vga::kWidth, vga::kHeight, 1, 2, vga::Aspect::FourThirds)}) {
        const Chunks chunks = ChunksOf(png);
        ASSERT_GE(chunks.size(), 3u);
        // Index 1 is right behind IHDR, in the animation also ahead of acTL.
        EXPECT_EQ(chunks[1], shape);
        std::string error;
        const auto back = test::DecodePng(png, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->pixels, picture);
    }
    // 3 pixels by 2 at 4:3: each 8/9 as wide as high, 9 to 8 per unit.
    const Chunks odd = ChunksOf(vga::EncodePng(std::vector<std::uint32_t>(6), 3, 2, vga::Aspect::FourThirds));
    ASSERT_GE(odd.size(), 2u);
    EXPECT_EQ(odd[1].second, (std::vector<std::uint8_t>{0, 0, 0, 9, 0, 0, 0, 8, 0}));
    // Square pixels need none.
    for (const auto& [type, data] : ChunksOf(vga::EncodePng(picture, vga::kWidth, vga::kHeight))) EXPECT_NE(type, "pHYs");
}

TEST(PngTest, AnimatesFramesAPlainViewerShowsTheFirstOf) {
    const std::vector<std::uint32_t> first = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
    const std::vector<std::uint32_t> second = {0xFFFFFFFF, 0xFF000000, 0x00000000, 0x80808080};
    const std::vector<std::vector<std::uint32_t>> frames = {first, second};
    // Each frame lasts 16/70 of a second, the time the blink stays in one phase at 70 Hz.
    const auto apng = vga::EncodeApng(frames, 2, 2, 16, 70);
    std::string error;
    const auto shown = test::DecodePng(apng, error);
    ASSERT_TRUE(shown) << error;
    EXPECT_EQ(shown->pixels, first);

    // The chunks in order, with what the animation needs of each.
    const auto be32 = [](const std::vector<std::uint8_t>& data, std::size_t at) {
        return static_cast<std::uint32_t>(data[at]) << 24 | static_cast<std::uint32_t>(data[at + 1]) << 16 |
               static_cast<std::uint32_t>(data[at + 2]) << 8 | data[at + 3];
    };
    const Chunks chunks = ChunksOf(apng);
    std::vector<std::string> types;
    std::vector<std::uint8_t> secondData;
    for (const auto& [type, data] : chunks) {
        types.push_back(type);
        if (type == "acTL") {
            EXPECT_EQ(be32(data, 0), 2u);  // frames
            EXPECT_EQ(be32(data, 4), 0u);  // plays: for ever
        } else if (type == "fcTL") {
            // The type was added just before, so a size of 3 means the first fcTL, after IHDR and
            // acTL. Both fcTL chunks and the fdAT share one counter, which runs 0, 1, 2.
            EXPECT_EQ(be32(data, 0), types.size() == 3 ? 0u : 1u);  // sequence
            EXPECT_EQ(be32(data, 4), 2u);                           // width
            EXPECT_EQ(be32(data, 8), 2u);                           // height
            EXPECT_EQ(data[20] << 8 | data[21], 16);
            EXPECT_EQ(data[22] << 8 | data[23], 70);
        } else if (type == "fdAT") {
            EXPECT_EQ(be32(data, 0), 2u);  // sequence
            // Behind its four-byte sequence number an fdAT holds the same kind of zlib stream as
            // an IDAT.
            secondData.assign(data.begin() + 4, data.end());
        }
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "acTL", "fcTL", "IDAT", "fcTL", "fdAT", "IEND"}));

    // The second frame's data, as the IDAT of a plain PNG, is that frame.
    const auto played = test::DecodePng(FileOf({chunks.front(), {"IDAT", secondData}, chunks.back()}), error);
    ASSERT_TRUE(played) << error;
    EXPECT_EQ(played->pixels, second);

    // No frames at all, or one frame with two pixels where 2 by 2 needs four, must give empty
    // bytes; the good first frame is not written alone.
    EXPECT_TRUE(vga::EncodeApng(std::vector<std::vector<std::uint32_t>>{}, 2, 2, 1, 1).empty());
    EXPECT_TRUE(vga::EncodeApng(std::vector<std::vector<std::uint32_t>>{first, {1, 2}}, 2, 2, 1, 1).empty());
}

}  // namespace
}  // namespace lj
