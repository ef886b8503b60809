// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// A PNG reader for the tests: just enough for the files EncodePng writes
// (8-bit RGBA, not interlaced), strict about everything it reads.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lj::test {

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // as vga::Picture: 0xAABBGGRR
    // The pixels' shape (pHYs): pixels per unit across and down, and the
    // unit (0: none, 1: the metre); all 0 without the chunk.
    std::uint32_t perUnitX = 0, perUnitY = 0;
    std::uint8_t unit = 0;
};

// Nothing, with `error` set, for a file this reader does not take: a bad
// signature or CRC, chunks out of order, other formats or filters.
inline std::optional<DecodedPng> DecodePng(std::span<const std::uint8_t> file, std::string& error) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto be32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(file[at]) << 24 | static_cast<std::uint32_t>(file[at + 1]) << 16 |
               static_cast<std::uint32_t>(file[at + 2]) << 8 | file[at + 3];
    };
    if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) {
        error = "no PNG signature";
        return std::nullopt;
    }
    DecodedPng png;
    std::vector<std::uint8_t> packed;
    bool ended = false;
    std::size_t at = 8;
    while (!ended) {
        if (at + 12 > file.size()) {
            error = "cut off before IEND";
            return std::nullopt;
        }
        const std::uint32_t length = be32(at);
        if (length > file.size() - at - 12) {
            error = "chunk longer than the file";
            return std::nullopt;
        }
        const std::string type(reinterpret_cast<const char*>(file.data() + at + 4), 4);
        const std::uint8_t* data = file.data() + at + 8;
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), file.data() + at + 4, length + 4);
        if (crc != be32(at + 8 + length)) {
            error = "bad CRC in " + type;
            return std::nullopt;
        }
        if (type == "IHDR") {
            if (length != 13 || at != 8) {
                error = "bad IHDR";
                return std::nullopt;
            }
            png.width = static_cast<int>(be32(at + 8));
            png.height = static_cast<int>(be32(at + 12));
            if (png.width <= 0 || png.height <= 0 || data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 ||
                data[12] != 0) {
                error = "not 8-bit RGBA without interlace";
                return std::nullopt;
            }
        } else if (type == "pHYs" && length == 9) {
            png.perUnitX = be32(at + 8);
            png.perUnitY = be32(at + 12);
            png.unit = data[8];
        } else if (type == "IDAT") {
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (png.width == 0) {
        error = "no IHDR";
        return std::nullopt;
    }
    const auto w = static_cast<std::size_t>(png.width);
    const auto h = static_cast<std::size_t>(png.height);
    std::vector<std::uint8_t> raw(h * (1 + 4 * w));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || rawSize != raw.size()) {
        error = "IDAT does not inflate to the picture's size";
        return std::nullopt;
    }
    png.pixels.resize(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* line = raw.data() + y * (1 + 4 * w);
        if (line[0] != 0) {
            error = "a filter other than None";
            return std::nullopt;
        }
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t* p = line + 1 + 4 * x;
            png.pixels[y * w + x] = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                    static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        }
    }
    return png;
}

}  // namespace lj::test
