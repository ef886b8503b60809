// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The tests' PNG reader, after the PNG standard (W3C, third edition):
// chunks and their order, the zlib stream of the IDAT chunks, the filters,
// the interlaced passes, and samples of any depth made into 8-bit RGBA.
#include "png_decode.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace lj::test {
namespace {

// A stream must open with these eight bytes, compared one by one before any chunk is looked at.
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kLargest = 0x7FFFFFFF;  // of a chunk's length, a width, a height
// More than any test draws: a damaged size cannot ask for gigabytes.
constexpr std::uint64_t kMostPixels = 1 << 26;

// Reads four bytes, most significant first, as PNG stores its numbers: 00 00 01 02 gives 258. The
// casts come before the shifts, since a byte of 0x80 or more, promoted to int and shifted by 24,
// would reach the sign bit.
std::uint32_t Be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;
    int colour = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;

    // Grey and palette pictures both end at 1: a palette index is a single sample.
    int Channels() const { return colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1; }
    // Rows start on a byte boundary, so the bits are rounded up: 13 pixels of 2-bit grey are 26
    // bits, (26 + 7) / 8 = 4 bytes.
    std::size_t RowBytes(std::size_t pixels) const { return (pixels * static_cast<std::size_t>(depth * Channels()) + 7) / 8; }
    // The distance of the byte a filter refers to: one pixel, at least a byte.
    std::size_t FilterStep() const { return static_cast<std::size_t>(std::max(1, depth * Channels() / 8)); }
};

// Sample and To8 rely on this check. The depths it admits below 8 divide 8, so a packed sample
// lies within one byte, and the shifts there stay in range.
bool DepthAllowed(int colour, int depth) {
    switch (colour) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

// A pass of the picture: its first column and row, and the steps between.
struct Pass {
    // Pixel i of row r in a pass lands at column x0 + i * dx and row y0 + r * dy.
    std::uint32_t x0, y0, dx, dy;
};
// The order is that of the data in the stream. In an 8x8 block the passes hold 1, 1, 2, 4, 8, 16
// and 32 pixels, 64 together, so no pixel is written twice or left out.
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
// Lets a picture without interlacing run through the same loops, as one pass with steps of 1.
constexpr Pass kWhole[] = {{0, 0, 1, 1}};

std::size_t Count(std::uint32_t size, std::uint32_t first, std::uint32_t step) {
    // Rounds up: size 13, first 4, step 8 gives (9 + 7) / 8 = 2, for columns 4 and 12. The
    // comparison keeps the unsigned subtraction from wrapping when a pass starts beyond a small
    // picture.
    return size > first ? (size - first + step - 1) / step : 0;
}

int Paeth(int a, int b, int c) {
    // Signed, as p runs from -255 to 510. With a = 10, b = 20, c = 12, p is 18 and the distances
    // are 8, 2 and 6, so b is chosen. Ties go to a, then b, then c; another order would decode
    // some rows wrongly.
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes the filter of one row in place, given the row above it unfiltered.
bool Unfilter(int type, std::uint8_t* row, const std::uint8_t* above, std::size_t length, std::size_t step) {
    if (type < 0 || type > 4) return false;
    // Has to run upwards: row[i - step] must already be unfiltered when it serves as the left
    // neighbour. To the left of the first pixel, a and c count as 0.
    for (std::size_t i = 0; i < length; ++i) {
        const int a = i >= step ? row[i - step] : 0;
        const int b = above[i];
        const int c = i >= step ? above[i - step] : 0;
        const int predicted = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : type == 4 ? Paeth(a, b, c) : 0;
        // The sum is meant to wrap at 256: 200 + 100 is stored as 44. Type 0 predicts 0 and leaves
        // the byte as it is.
        row[i] = static_cast<std::uint8_t>(row[i] + predicted);
    }
    return true;
}

// Sample `index` of a row whose samples have `depth` bits, packed from the
// most significant bit.
unsigned Sample(const std::uint8_t* row, std::size_t index, int depth) {
    if (depth == 16) return static_cast<unsigned>(row[2 * index]) << 8 | row[2 * index + 1];
    if (depth == 8) return row[index];
    const std::size_t bit = index * static_cast<std::size_t>(depth);
    // For depth 2 and index 5, bit is 10: byte 1, shifted right by 8 - 2 - 2 = 4, masked with 3.
    return (row[bit / 8] >> (8 - depth - static_cast<int>(bit % 8))) & ((1u << depth) - 1);
}

// A sample of `depth` bits on the scale of 8, rounded.
unsigned To8(unsigned sample, int depth) {
    const unsigned largest = (1u << depth) - 1;
    // Adding half the divisor rounds to nearest. Sample 1 of depth 2 gives (255 + 1) / 3 = 85, and
    // 8-bit samples come out unchanged. The largest product, 65535 * 255, still fits 32 bits.
    return (sample * 255 + largest / 2) / largest;
}

// Arguments must be at most 255, or their upper bits would run into the next channel.
std::uint32_t Rgba(unsigned r, unsigned g, unsigned b, unsigned a) { return r | g << 8 | b << 16 | a << 24; }

}  // namespace

// Works in two stages: it walks the chunks up to IEND, checking their order and gathering the
// header, palette and packed data, then inflates that data and unfilters it pass by pass. On
// success `error` is left untouched.
std::optional<DecodedPng> DecodePng(std::span<const std::uint8_t> file, std::string& error) {
    const auto fail = [&error](std::string why) -> std::optional<DecodedPng> {
        error = std::move(why);
        return std::nullopt;
    };
    if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) return fail("no PNG signature");

    Header h;
    std::array<std::uint32_t, 256> palette{};
    std::size_t paletteEntries = 0;
    std::optional<std::array<unsigned, 3>> key;  // tRNS of a grey or RGB picture: the transparent colour
    // One zlib stream may be split between IDAT chunks at any byte, so their data is joined before
    // it is inflated.
    std::vector<std::uint8_t> packed;
    enum class Idat { None, Reading, Done } idat = Idat::None;
    std::size_t at = 8;
    for (bool ended = false; !ended;) {
        // 12 is the length, type and CRC fields of an empty chunk. `at` never passes the end of
        // the file, so the subtraction cannot wrap.
        if (file.size() - at < 12) return fail("cut off before IEND");
        const std::uint8_t* chunk = file.data() + at;
        const std::uint32_t length = Be32(chunk);
        // Subtracts from what is left instead of adding to `length`; the check above ensures that
        // at least 12 bytes remain.
        if (length > kLargest || length > file.size() - at - 12) return fail("chunk longer than the file");
        const std::string type(reinterpret_cast<const char*>(chunk + 4), 4);
        for (const char c : type) {
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return fail("a chunk type that is no name");
        }
        const std::uint8_t* data = chunk + 8;
        // The CRC covers the type and the data but not the length field, hence chunk + 4 and
        // length + 4.
        if (crc32(crc32(0L, Z_NULL, 0), chunk + 4, length + 4) != Be32(data + length)) return fail("bad CRC in " + type);
        // One comparison refuses both another chunk in first place and an IHDR further on, so `h`
        // is filled before any other chunk uses it.
        if ((at == 8) != (type == "IHDR")) return fail("IHDR is not the first chunk, once");
        at += 12 + length;
        // Must come before the chunk is handled: an IDAT that follows some other chunk then finds
        // Done and is refused.
        if (idat == Idat::Reading && type != "IDAT") idat = Idat::Done;

        if (type == "IHDR") {
            if (length != 13) return fail("IHDR of " + std::to_string(length) + " bytes");
            h.width = Be32(data);
            h.height = Be32(data + 4);
            h.depth = data[8];
            h.colour = data[9];
            h.interlaced = data[12] == 1;
            if (h.width == 0 || h.height == 0 || h.width > kLargest || h.height > kLargest)
                return fail("a size of 0 or beyond 2^31");
            if (std::uint64_t{h.width} * h.height > kMostPixels) return fail("larger than any picture of the tests");
            if (!DepthAllowed(h.colour, h.depth)) {
                return fail("colour type " + std::to_string(h.colour) + " at " + std::to_string(h.depth) + " bits");
            }
            if (data[10] != 0 || data[11] != 0 || data[12] > 1) return fail("unknown compression, filter or interlace method");
        } else if (type == "PLTE") {
            if (paletteEntries != 0 || idat != Idat::None) return fail("PLTE twice or after IDAT");
            if (h.colour == 0 || h.colour == 4) return fail("PLTE in a grey picture");
            paletteEntries = length / 3;
            if (length % 3 != 0 || paletteEntries == 0 || paletteEntries > 256 ||
                (h.colour == 3 && paletteEntries > (1u << h.depth))) {
                return fail("PLTE of " + std::to_string(length) + " bytes");
            }
            for (std::size_t i = 0; i < paletteEntries; ++i) {
                palette[i] = Rgba(data[3 * i], data[3 * i + 1], data[3 * i + 2], 255);
            }
        } else if (type == "tRNS") {
            if (idat != Idat::None) return fail("tRNS after IDAT");
            if (h.colour == 3) {
                if (paletteEntries == 0 || length > paletteEntries) return fail("tRNS without PLTE or longer than it");
                // Entries beyond the end of tRNS keep the alpha of 255 that PLTE gave them.
                for (std::size_t i = 0; i < length; ++i) palette[i] = (palette[i] & 0xFFFFFF) | std::uint32_t{data[i]} << 24;
            } else if ((h.colour == 0 && length == 2) || (h.colour == 2 && length == 6)) {
                // Holds the samples as stored, not scaled to 8 bits, because they are compared
                // with raw samples below.
                key = std::array<unsigned, 3>{};
                for (std::size_t i = 0; i < length / 2; ++i)
                    (*key)[i] = static_cast<unsigned>(data[2 * i]) << 8 | data[2 * i + 1];
            } else {
                return fail("tRNS of " + std::to_string(length) + " bytes for colour type " + std::to_string(h.colour));
            }
        } else if (type == "IDAT") {
            if (idat == Idat::Done) return fail("IDAT chunks apart");
            idat = Idat::Reading;
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            if (length != 0) return fail("IEND with data");
            ended = true;
        } else if ((type[0] & 0x20) == 0) {
            // Bit 0x20 tells lower case from capitals, and a capital first letter marks a chunk
            // that a reader must understand.
            return fail("unknown critical chunk " + type);
        }
        // Any other chunk is ancillary: a reader may pass it over.
    }
    if (at != file.size()) return fail("bytes after IEND");
    if (idat == Idat::None) return fail("no IDAT");
    if (h.colour == 3 && paletteEntries == 0) return fail("a palette picture without PLTE");

    const std::span<const Pass> passes = h.interlaced ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole);
    std::size_t rawSize = 0;
    for (const Pass& p : passes) {
        const std::size_t w = Count(h.width, p.x0, p.dx);
        const std::size_t rows = Count(h.height, p.y0, p.dy);
        // A pass without columns has no filter bytes either. An interlaced 1x1 RGBA picture needs
        // just the first pass: 1 + 4 = 5 bytes.
        if (w != 0) rawSize += rows * (1 + h.RowBytes(w));
    }
    // One byte more than needed, to tell too much data from just enough.
    std::vector<std::uint8_t> raw(rawSize + 1);
    // Goes in as the room in `raw` and comes back as the bytes written. One byte too many still
    // fits and is caught by the comparison with rawSize; more than that makes uncompress fail.
    uLongf inflated = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &inflated, packed.data(), static_cast<uLong>(packed.size())) != Z_OK) {
        return fail("IDAT is no whole zlib stream, or inflates beyond the picture");
    }
    if (inflated != rawSize)
        return fail("IDAT inflates to " + std::to_string(inflated) + " bytes, not " + std::to_string(rawSize));

    DecodedPng png;
    png.width = static_cast<int>(h.width);
    png.height = static_cast<int>(h.height);
    png.pixels.resize(std::size_t{h.width} * h.height);
    // Offset of the current row's filter byte. It runs on through all passes, whose rows lie end
    // to end in `raw`.
    std::size_t next = 0;
    for (const Pass& p : passes) {
        const std::size_t w = Count(h.width, p.x0, p.dx);
        const std::size_t rows = Count(h.height, p.y0, p.dy);
        if (w == 0 || rows == 0) continue;
        const std::size_t rowBytes = h.RowBytes(w);
        // Starts as zeros anew in each pass: the first row of a pass has no row above it, not even
        // the last one of the pass before.
        std::vector<std::uint8_t> above(rowBytes, 0);
        for (std::size_t r = 0; r < rows; ++r, next += 1 + rowBytes) {
            std::uint8_t* row = raw.data() + next + 1;
            if (!Unfilter(raw[next], row, above.data(), rowBytes, h.FilterStep())) {
                return fail("filter type " + std::to_string(raw[next]));
            }
            // Has to follow Unfilter, since the next row is predicted from unfiltered bytes.
            above.assign(row, row + rowBytes);
            const std::size_t y = p.y0 + r * p.dy;
            for (std::size_t i = 0; i < w; ++i) {
                const auto s = [&](std::size_t k) {
                    return Sample(row, i * static_cast<std::size_t>(h.Channels()) + k, h.depth);
                };
                const auto s8 = [&](std::size_t k) { return To8(s(k), h.depth); };
                std::uint32_t pixel = 0;
                switch (h.colour) {
                    // The key is matched on raw samples: 16-bit 32768 and 32769 both scale to 128,
                    // yet at most one of them is the transparent one.
                    case 0: pixel = Rgba(s8(0), s8(0), s8(0), key && s(0) == (*key)[0] ? 0 : 255); break;
                    case 2: {
                        const bool clear = key && s(0) == (*key)[0] && s(1) == (*key)[1] && s(2) == (*key)[2];
                        pixel = Rgba(s8(0), s8(1), s8(2), clear ? 0 : 255);
                        break;
                    }
                    case 3:
                        if (s(0) >= paletteEntries) return fail("a palette index beyond PLTE");
                        pixel = palette[s(0)];
                        break;
                    case 4: pixel = Rgba(s8(0), s8(0), s8(0), s8(1)); break;
                    default: pixel = Rgba(s8(0), s8(1), s8(2), s8(3)); break;
                }
                // In the second Adam7 pass x0 is 4 and dx is 8, so i = 1 goes to column 12.
                png.pixels[y * h.width + p.x0 + i * p.dx] = pixel;
            }
        }
    }
    return png;
}

}  // namespace lj::test
