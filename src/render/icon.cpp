// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The icon is drawn from cells, as the title screen draws its banner, so
// that it has the title's glyphs and colours without running the game.
#include "render/icon.h"

#include <array>
#include <string>

#include "console/cp437.h"
#include "render/scaling.h"
#include "render/vga.h"

namespace lj::vga {
namespace {

// The title's letters L and J, 4 x 5 cells each.
constexpr std::array<const char*, 5> kL = {"█   ", "█   ", "█   ", "█   ", "████"};
constexpr std::array<const char*, 5> kJ = {"   █", "   █", "   █", "█  █", "▀██▀"};

constexpr std::uint8_t kShading = 0xB0;
constexpr std::uint8_t kOnRed = 0x4F;   // white on red: the title's shading
constexpr std::uint8_t kOnBlue = 0x1F;  // white on blue: the title's box

constexpr std::size_t PixelIndex(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

std::vector<std::uint32_t> Design(const Font& font) {
    ScreenImage icon;
    for (Cell& c : icon.cells) c = Cell{kShading, kOnRed};
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 11; ++c) icon.at(10 + r, 1 + c) = Cell{' ', kOnBlue};
    }
    for (int r = 0; r < 5; ++r) {
        const std::string l = cp437::FromUtf8(kL[static_cast<std::size_t>(r)]);
        const std::string j = cp437::FromUtf8(kJ[static_cast<std::size_t>(r)]);
        for (int c = 0; c < 4; ++c) {
            icon.at(11 + r, 2 + c) = Cell{static_cast<std::uint8_t>(l[static_cast<std::size_t>(c)]), kOnBlue};
            icon.at(11 + r, 7 + c) = Cell{static_cast<std::uint8_t>(j[static_cast<std::size_t>(c)]), kOnBlue};
        }
    }
    const Picture picture = Render(icon, font, Phase{});
    const auto pixel = [&picture](int x, int y) { return picture[PixelIndex(x, y, kWidth)]; };
    // The letters (9 cells by 5 rows: 81 x 80 pixels, from cell 2 of row 11)
    // in the middle of a blue square with a border of the shading.
    constexpr int kSize = kIconDesignSize, kBorder = 10, kLettersX = 9, kLettersY = 160, kLettersW = 81, kLettersH = 80;
    std::vector<std::uint32_t> square(PixelIndex(0, kSize, kSize));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int lx = x - (kSize - kLettersW) / 2, ly = y - (kSize - kLettersH) / 2;
            std::uint32_t p = pixel(0, kLettersY);  // the blank blue of the box
            if (x < kBorder || y < kBorder || x >= kSize - kBorder || y >= kSize - kBorder) {
                p = pixel(x, y);  // the shading of the top rows
            } else if (lx >= 0 && lx < kLettersW && ly >= 0 && ly < kLettersH) {
                p = pixel(kLettersX + lx, kLettersY + ly);
            }
            square[PixelIndex(x, y, kSize)] = p;
        }
    }
    return square;
}

}  // namespace

std::vector<std::uint32_t> DrawIcon(const Font& font, int size) {
    if (size <= 0) return {};
    return AreaScaled(Design(font), {kIconDesignSize, kIconDesignSize}, {size, size});
}

}  // namespace lj::vga
