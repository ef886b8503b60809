// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The VGA text-mode picture: the console's 80x25 cells drawn as a VGA card
// in 80x25 text mode draws them, 720x400 pixels of 9x16 cells, with the
// glyphs of a code page 437 font and the 16-colour palette. No platform
// libraries and no I/O: the window, the browser page, the screenshots and
// the icons all draw with it, so they all show the same picture.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "console/attributes.h"
#include "console/types.h"
#include "render/font.h"

namespace lj::vga {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kWidth = kColumns * kCellWidth;  // 720
constexpr int kHeight = kRows * kCellHeight;   // 400
constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;

// The 16 colours as 0xRRGGBB (brown is AA5500, the bright ones 55/FF).
extern const std::array<std::uint32_t, 16> kPalette;

// The moment of the blink cycles (console/attributes.h): a blinking
// character is shown in the first half of its cycle of 32 frames at 70 Hz;
// the cursor in the first half of its cycle of 16 frames.
using Phase = BlinkPhase;
using lj::PhaseAtFrame;

// How a display draws attribute bytes: the colour card's 16 colours, or a
// monochrome display's normal, bright, underlined and reverse text (the
// rule of console/attributes.h) in black, AAAAAA and FFFFFF.
enum class Display { Colour, Monochrome };

// One picture: kWidth x kHeight pixels, row by row, each 0xAABBGGRR in
// memory order R, G, B, A (as canvases and SDL_PIXELFORMAT_ABGR8888 take it).
using Picture = std::vector<std::uint32_t>;

// How one cell is drawn, all that its pixels depend on besides the font:
// two cells of equal looks at the same place draw the same pixels, so a
// screen that keeps the last picture redraws only the cells whose looks
// changed.
struct CellLook {
    std::uint32_t fg = 0;
    std::uint32_t bg = 0;
    std::uint8_t ch = 0;
    bool glyph = false;      // the glyph's dots are drawn
    bool underline = false;  // a monochrome underline
    bool cursor = false;     // the cursor is shown on it
    friend bool operator==(const CellLook&, const CellLook&) = default;
};
using Looks = std::array<CellLook, kCells>;

// The looks of the cells of `screen`, row by row, as Render draws them.
Looks LooksOf(const ScreenImage& screen, Phase phase, Display display, BlinkBit blinkBit);

// Draws the cell at `row`, `column` (from 1) as `look` says into `out`, a
// picture of kPixels (a shorter one is left alone).
void DrawCell(const CellLook& look, const Font& font, int row, int column, std::span<std::uint32_t> out);

// Draws `screen` (its cells and cursor) into `out`, which must hold kPixels
// (a shorter one is left alone). A pure function of its arguments. Bit 7 of
// the attributes blinks or brightens the background as `blinkBit` says
// (console/attributes.h). The cursor, when visible and shown, covers scan
// lines 13-14 of its cell in the colour of the cell's glyph; a cursor
// position off the screen draws none.
void Render(const ScreenImage& screen, const Font& font, Phase phase, Display display, BlinkBit blinkBit,
            std::span<std::uint32_t> out);
Picture Render(const ScreenImage& screen, const Font& font, Phase phase, Display display = Display::Colour,
               BlinkBit blinkBit = BlinkBit::Blinks);

}  // namespace lj::vga
