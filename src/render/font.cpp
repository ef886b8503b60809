// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// PSF fonts, version 1 and 2. Only fonts of at least 256 glyphs of 8x16
// pixels are taken; the first 256 glyphs are the code page 437 ones.
#include "render/font.h"

namespace lj::vga {
namespace {

// Psf1 and Psf2 check a file against these two sizes before GlyphsAt copies 256 * 16 = 4096 bytes
// into the equally fixed arrays of Font.
constexpr std::size_t kGlyphs = 256;
constexpr std::size_t kGlyphBytes = 16;  // 16 rows of one byte

// Little-endian, with no bounds check: the caller must have `at + 3` inside `b`. Each byte is
// widened before its shift, since a byte of 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Copies without a bounds check, so both callers first prove that the file reaches the end of its
// glyphs. Row y of glyph g lies at `at + g * 16 + y`: glyph 65 behind a 4-byte header starts at 4
// + 1040 = 1044.
Font GlyphsAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    Font font;
    for (std::size_t g = 0; g < kGlyphs; ++g) {
        for (std::size_t y = 0; y < kGlyphBytes; ++y) font.glyphs[g][y] = bytes[at + g * kGlyphBytes + y];
    }
    return font;
}

// A cut-off file may still hold all the glyphs; its unicode table then
// lacks the terminators of the last glyphs, which tells it apart.
bool TableComplete(std::span<const std::uint8_t> table, std::size_t glyphs, bool wide) {
    std::size_t ends = 0;
    if (wide) {
        // Version 1 tables hold 16-bit units, so the scan goes in steps of two and a 0xFF pair
        // across two units does not count. `i + 1 < size` skips an odd last byte and copes with an
        // empty table.
        for (std::size_t i = 0; i + 1 < table.size(); i += 2) ends += table[i] == 0xFF && table[i + 1] == 0xFF;
    } else {
        // Version 2 tables are UTF-8, in which the byte 0xFF cannot occur, so each one is a
        // terminator.
        for (const std::uint8_t b : table) ends += b == 0xFF;
    }
    return ends >= glyphs;
}

std::optional<Font> Psf1(std::span<const std::uint8_t> bytes, std::string& error) {
    constexpr std::size_t kHeader = 4;
    if (bytes.size() < kHeader) {
        error = "truncated PSF header";
        return std::nullopt;
    }
    const std::uint8_t mode = bytes[2];
    // Version 1 stores no width: glyphs are 8 pixels wide, and the height is also the bytes per
    // glyph.
    const std::size_t height = bytes[3];
    if (mode > 0x07) {
        error = "unknown PSF1 mode " + std::to_string(mode);
        return std::nullopt;
    }
    if (height != kGlyphBytes) {
        error = "glyphs are 8x" + std::to_string(height) + ", not 8x16";
        return std::nullopt;
    }
    const std::size_t glyphs = (mode & 0x01) ? 512 : 256;
    const std::size_t end = kHeader + glyphs * kGlyphBytes;
    const bool hasTable = (mode & 0x06) != 0;  // sequences imply the table
    // The size test must come first, as `subspan` is undefined for an offset past the end. With
    // 256 glyphs `end` is 4 + 4096 = 4100, with 512 it is 8196, and the table needs a terminator
    // for all of them, though only 256 are kept.
    if (bytes.size() < end || (hasTable && !TableComplete(bytes.subspan(end), glyphs, true))) {
        error =
            "truncated: the file ends before its " + std::to_string(glyphs) + " glyphs" + (hasTable ? " and their table" : "");
        return std::nullopt;
    }
    return GlyphsAt(bytes, kHeader);
}

std::optional<Font> Psf2(std::span<const std::uint8_t> bytes, std::string& error) {
    constexpr std::size_t kHeader = 32;
    if (bytes.size() < kHeader) {
        error = "truncated PSF header";
        return std::nullopt;
    }
    const std::uint32_t version = Le32(bytes, 4);
    const std::uint64_t headerSize = Le32(bytes, 8);
    const std::uint32_t flags = Le32(bytes, 12);
    const std::uint64_t glyphs = Le32(bytes, 16);
    const std::uint64_t glyphBytes = Le32(bytes, 20);
    const std::uint32_t height = Le32(bytes, 24);
    const std::uint32_t width = Le32(bytes, 28);
    if (version != 0) {
        error = "unknown PSF2 version " + std::to_string(version);
        return std::nullopt;
    }
    if (width != 8 || height != kGlyphBytes) {
        error = "glyphs are " + std::to_string(width) + "x" + std::to_string(height) + ", not 8x16";
        return std::nullopt;
    }
    // GlyphsAt steps by a fixed 16 bytes, so another stride would misplace every glyph after the
    // first.
    if (glyphBytes != kGlyphBytes) {
        error = "glyphs of 8x16 take 16 bytes each, not the " + std::to_string(glyphBytes) + " its header says";
        return std::nullopt;
    }
    if (glyphs < kGlyphs) {
        error = "only " + std::to_string(glyphs) + " glyphs, not 256";
        return std::nullopt;
    }
    // A longer header is accepted, because the glyphs are read from `headerSize` on; a shorter one
    // would overlap the fields just read.
    if (headerSize < kHeader) {
        error = "PSF2 header of " + std::to_string(headerSize) + " bytes";
        return std::nullopt;
    }
    // All in 64 bits: the fields are 32-bit and their products cannot wrap.
    const std::uint64_t end = headerSize + glyphs * glyphBytes;
    const bool hasTable = (flags & 0x01) != 0;
    // Once `end` is known to be within the file, it and the smaller `glyphs` fit `std::size_t`, so
    // the casts lose nothing.
    if (bytes.size() < end ||
        (hasTable && !TableComplete(bytes.subspan(static_cast<std::size_t>(end)), static_cast<std::size_t>(glyphs), false))) {
        error =
            "truncated: the file ends before its " + std::to_string(glyphs) + " glyphs" + (hasTable ? " and their table" : "");
        return std::nullopt;
    }
    return GlyphsAt(bytes, static_cast<std::size_t>(headerSize));
}

}  // namespace

// `error` is written only on failure. A file cut off just behind its magic number still reaches
// its parser and is reported as truncated, not as a wrong format.
std::optional<Font> ParsePsf(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04) return Psf1(bytes, error);
    if (bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A && bytes[3] == 0x86)
        return Psf2(bytes, error);
    error = "not a PSF font (wrong magic number)";
    return std::nullopt;
}

}  // namespace lj::vga
