// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// PNG files of 8-bit RGBA pictures: one IDAT of unfiltered rows, which
// deflate packs well for pictures of text cells.
#include "render/png.h"

#include <zlib.h>

#include <array>
#include <numeric>
#include <string_view>

namespace lj::vga {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data, not the length.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<std::uint32_t>(crc));
}

bool Fits(std::span<const std::uint32_t> pixels, int width, int height) {
    return width > 0 && height > 0 && pixels.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// The image data of a picture: its rows, each behind filter type None,
// deflated. Empty if zlib fails.
std::vector<std::uint8_t> Packed(std::span<const std::uint32_t> pixels, int width, int height) {
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> raw;
    raw.reserve(h * (1 + 4 * w));
    for (std::size_t y = 0; y < h; ++y) {
        raw.push_back(0);  // filter type None
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t p = pixels[y * w + x];
            for (int shift = 0; shift < 32; shift += 8) raw.push_back(static_cast<std::uint8_t>(p >> shift));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) return {};
    packed.resize(packedSize);
    return packed;
}

// The signature, the IHDR chunk and, for a picture meant for 4:3, the
// pixels' shape: pixels per unit across and down as 3 width to 4 height,
// of no particular unit.
std::vector<std::uint8_t> Start(int width, int height, Aspect shownAs) {
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter variants, no interlace
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(out, "IHDR", header);
    if (shownAs == Aspect::FourThirds) {
        const std::int64_t across = 3 * std::int64_t{width};
        const std::int64_t down = 4 * std::int64_t{height};
        const std::int64_t common = std::gcd(across, down);
        std::vector<std::uint8_t> physical;
        Put32(physical, static_cast<std::uint32_t>(across / common));
        Put32(physical, static_cast<std::uint32_t>(down / common));
        physical.push_back(0);  // the unit: none, a shape only
        Chunk(out, "pHYs", physical);
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(std::span<const std::uint32_t> pixels, int width, int height, Aspect shownAs) {
    if (!Fits(pixels, width, height)) return {};
    const auto packed = Packed(pixels, width, height);
    if (packed.empty()) return {};
    std::vector<std::uint8_t> out = Start(width, height, shownAs);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> EncodeApng(std::span<const std::vector<std::uint32_t>> frames, int width, int height, int delayNum,
                                     int delayDen, Aspect shownAs) {
    if (frames.empty()) return {};
    for (const auto& f : frames) {
        if (!Fits(f, width, height)) return {};
    }
    std::vector<std::uint8_t> out = Start(width, height, shownAs);
    std::vector<std::uint8_t> actl;
    Put32(actl, static_cast<std::uint32_t>(frames.size()));
    Put32(actl, 0);  // loop for ever
    Chunk(out, "acTL", actl);
    // fcTL and fdAT chunks share one sequence; the first frame's image
    // data is the plain IDAT.
    std::uint32_t sequence = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const auto packed = Packed(frames[f], width, height);
        if (packed.empty()) return {};
        std::vector<std::uint8_t> fctl;
        Put32(fctl, sequence++);
        Put32(fctl, static_cast<std::uint32_t>(width));
        Put32(fctl, static_cast<std::uint32_t>(height));
        Put32(fctl, 0);  // at x 0
        Put32(fctl, 0);  // and y 0
        fctl.insert(fctl.end(), {static_cast<std::uint8_t>(delayNum >> 8), static_cast<std::uint8_t>(delayNum),
                                 static_cast<std::uint8_t>(delayDen >> 8), static_cast<std::uint8_t>(delayDen)});
        fctl.push_back(0);  // dispose: none
        fctl.push_back(0);  // blend: source
        Chunk(out, "fcTL", fctl);
        if (f == 0) {
            Chunk(out, "IDAT", packed);
        } else {
            std::vector<std::uint8_t> fdat;
            Put32(fdat, sequence++);
            fdat.insert(fdat.end(), packed.begin(), packed.end());
            Chunk(out, "fdAT", fdat);
        }
    }
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace lj::vga
