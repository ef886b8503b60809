// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The VGA text-mode picture, drawn cell by cell as the card's attribute
// controller does: glyph dots in the foreground colour, the rest in the
// background, the cursor ORed in on its scan lines.
#include "render/vga.h"

#include "console/attributes.h"

namespace lj::vga {

const std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

// The cursor's scan lines (as the BIOS sets them for 80x25 colour text) and
// the scan line of a monochrome underline.
constexpr int kCursorTop = 13;
constexpr int kCursorBottom = 14;
constexpr int kUnderlineLine = 13;

constexpr std::uint32_t Pixel(std::uint32_t rgb) {
    return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// The monochrome display's three levels: black, normal and bright.
constexpr std::uint32_t kMonoNormal = 0xAAAAAA;
constexpr std::uint32_t kMonoBright = 0xFFFFFF;

CellLook LookOf(const Cell& cell, Display display, BlinkBit bit, bool blinkShown) {
    const ColourLook colours = ColourLookOf(cell.attr, bit, blinkShown);
    if (display == Display::Colour) {
        return {Pixel(kPalette[static_cast<std::size_t>(colours.fg)]), Pixel(kPalette[static_cast<std::size_t>(colours.bg)]),
                cell.ch, colours.glyph};
    }
    const MonoLook look = MonochromeLook(cell.attr, bit);
    const std::uint32_t lit = look.bright ? kMonoBright : kMonoNormal;
    if (look.reverse) return {Pixel(0), Pixel(lit), cell.ch, colours.glyph};
    return {Pixel(lit), Pixel(0), cell.ch, colours.glyph && !look.invisible, colours.glyph && look.underline};
}

// Codes whose 9th column repeats the 8th: the line and block characters
// that must join their right-hand neighbour.
constexpr bool Joins(std::uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

}  // namespace

Looks LooksOf(const ScreenImage& screen, Phase phase, Display display, BlinkBit blinkBit) {
    const bool cursorOnScreen = screen.cursorVisible && phase.cursorShown && screen.cursorRow >= 1 && screen.cursorRow <= kRows &&
                                screen.cursorColumn >= 1 && screen.cursorColumn <= kColumns;
    Looks looks;
    for (std::size_t i = 0; i < looks.size(); ++i) looks[i] = LookOf(screen.cells[i], display, blinkBit, phase.blinkShown);
    if (cursorOnScreen)
        looks[static_cast<std::size_t>((screen.cursorRow - 1) * kColumns + screen.cursorColumn - 1)].cursor = true;
    return looks;
}

void DrawCell(const CellLook& look, const Font& font, int row, int column, std::span<std::uint32_t> out) {
    if (out.size() < kPixels || row < 1 || row > kRows || column < 1 || column > kColumns) return;
    const auto& glyph = font.glyphs[look.ch];
    const bool joins = Joins(look.ch);
    std::uint32_t* top = out.data() + static_cast<std::size_t>((row - 1) * kCellHeight) * kWidth +
                         static_cast<std::size_t>((column - 1) * kCellWidth);
    for (int y = 0; y < kCellHeight; ++y) {
        std::uint32_t* line = top + static_cast<std::size_t>(y) * kWidth;
        const bool solid = (look.cursor && y >= kCursorTop && y <= kCursorBottom) || (look.underline && y == kUnderlineLine);
        if (solid) {
            for (int x = 0; x < kCellWidth; ++x) line[x] = look.fg;
            continue;
        }
        const unsigned bits = look.glyph ? glyph[static_cast<std::size_t>(y)] : 0u;
        for (int x = 0; x < 8; ++x) line[x] = (bits & (0x80u >> x)) ? look.fg : look.bg;
        line[8] = (joins && (bits & 1u)) ? look.fg : look.bg;
    }
}

void Render(const ScreenImage& screen, const Font& font, Phase phase, Display display, BlinkBit blinkBit,
            std::span<std::uint32_t> out) {
    if (out.size() < kPixels) return;
    const Looks looks = LooksOf(screen, phase, display, blinkBit);
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column)
            DrawCell(looks[static_cast<std::size_t>((row - 1) * kColumns + column - 1)], font, row, column, out);
    }
}

Picture Render(const ScreenImage& screen, const Font& font, Phase phase, Display display, BlinkBit blinkBit) {
    Picture picture(kPixels);
    Render(screen, font, phase, display, blinkBit, picture);
    return picture;
}

}  // namespace lj::vga
