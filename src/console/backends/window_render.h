// How the window backend draws the PC screen: the VGA text palette, the
// glyphs of code page 437 for any cell size, and the painting of cells into
// a picture of 80x25 cells. Line drawing, blocks and shades are drawn here
// as rectangles and patterns, so that frames join without a seam at every
// size; the other glyphs come from a monospaced TrueType font.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "console/types.h"

namespace lj::win {

// Colours are 0xRRGGBB.
using Rgb = std::uint32_t;

// The sixteen text colours of a VGA card.
constexpr std::array<Rgb, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Where the 80x25 cells go in a window of the given size: the largest cell
// of 1:2 proportions (an 8x16 cell scaled) that fits, the picture centred.
struct Layout {
    int cellWidth = 0;
    int cellHeight = 0;
    int left = 0;  // of the picture in the window
    int top = 0;
    int Width() const { return cellWidth * kColumns; }
    int Height() const { return cellHeight * kRows; }
    friend bool operator==(const Layout&, const Layout&) = default;
};
Layout LayoutFor(int windowWidth, int windowHeight);

// The colours of a cell with attribute `attr`. `blinkShown` is false in the
// off half of the blink cycle, when a blinking cell shows only its paper.
struct Look {
    Rgb ink = 0;
    Rgb paper = 0;
    bool glyph = true;       // draw the glyph (false: paper only)
    bool underline = false;  // the monochrome display's underline
    friend bool operator==(const Look&, const Look&) = default;
};
Look LookOf(std::uint8_t attr, bool monochrome, bool blinkShown);

// The arms of a line-drawing glyph: 0 none, 1 single, 2 double.
struct Arms {
    int up = 0, down = 0, left = 0, right = 0;
    friend bool operator==(const Arms&, const Arms&) = default;
};
// The arms of code `code`; all zero for a code that draws no lines.
Arms ArmsOf(std::uint8_t code);

// A monospaced TrueType font that renders glyphs to coverage masks.
class Font {
public:
    // The first of the usual places of DejaVu Sans Mono that has it; nullptr
    // (and `error` set) when none has.
    static std::unique_ptr<Font> OpenDefault(std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Takes the largest size whose glyphs fit a cell of w x h.
    void FitTo(int w, int h);
    // Coverage (0..255) of Unicode glyph `u` in a cell of w x h, row by row,
    // on the baseline shared by every glyph of the font. Empty when the
    // font has no such glyph.
    std::vector<std::uint8_t> Render(char32_t u, int w, int h);

private:
    struct Impl;
    struct Key {
        explicit Key() = default;
    };

public:
    Font(Key, std::unique_ptr<Impl> impl);  // by OpenDefault only

private:
    std::unique_ptr<Impl> impl_;
};

// The glyphs of all 256 codes for one cell size.
class GlyphSet {
public:
    // `font` may be null: then only the drawn glyphs show.
    GlyphSet(int w, int h, Font* font);

    int Width() const { return w_; }
    int Height() const { return h_; }
    // Coverage of pixel (x, y) of the glyph of `code` in a cell whose top
    // left corner is at (cellX, cellY) of the picture: shades are patterns
    // of the whole picture, so that neighbouring cells continue them.
    std::uint8_t Coverage(std::uint8_t code, int x, int y, int cellX, int cellY) const;

private:
    enum class Kind : std::uint8_t { Blank, Mask, LightShade, MediumShade, DarkShade };
    void DrawLines(std::uint8_t code, std::vector<std::uint8_t>& mask) const;
    void DrawBlock(std::uint8_t code, std::vector<std::uint8_t>& mask) const;

    int w_;
    int h_;
    int dot_;  // the size of one dot of a shade pattern
    std::array<Kind, 256> kinds_{};
    std::array<std::vector<std::uint8_t>, 256> masks_{};
};

// A picture of 80x25 cells of one size, 0x00RRGGBB pixels row by row.
class Picture {
public:
    Picture(int cellWidth, int cellHeight, Font* font);

    int Width() const { return glyphs_.Width() * kColumns; }
    int Height() const { return glyphs_.Height() * kRows; }
    int CellWidth() const { return glyphs_.Width(); }
    int CellHeight() const { return glyphs_.Height(); }
    std::span<const std::uint32_t> Pixels() const { return pixels_; }
    std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * Width() + x)]; }

    // Paints cell `index` (row by row from 0) with this look; `cursor` adds
    // the PC's underline cursor in the cell's ink.
    void Paint(int index, const Cell& cell, const Look& look, bool cursor);

private:
    GlyphSet glyphs_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace lj::win
