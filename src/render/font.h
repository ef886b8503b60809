// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The code page 437 bitmap font of the VGA picture: 256 glyphs of 8x16
// pixels, read from a PSF file (version 1 or 2, gzip-compressed or not)
// such as Debian's console font.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lj::vga {

// Each glyph is 16 rows of 8 pixels, the leftmost pixel in the top bit.
struct Font {
    std::array<std::array<std::uint8_t, 16>, 256> glyphs{};
};

// Where the window and the page take their font from (console-data).
constexpr const char* kDefaultFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

// The font in the bytes of a PSF file (not compressed); nothing, with
// `error` set to the reason, when they are no font of 256 glyphs of 8x16.
std::optional<Font> ParsePsf(std::span<const std::uint8_t> bytes, std::string& error);

// The font in the file at `path`, gzip-compressed or not; nothing, with
// `error` set to a message that names the file, when it cannot be read or
// is no such font.
std::optional<Font> LoadFont(const std::string& path, std::string& error);

}  // namespace lj::vga
