// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Both PNG ends of the tests against libpng, the reference implementation:
// libpng reads what our encoder writes, the golden pictures included, and
// the tests' reader reads what libpng writes in every colour type, depth,
// filter and interlacing, with ancillary chunks before and after the data.
#include <png.h>

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "png_decode.h"
#include "render/png.h"

namespace lj {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What one read by libpng gave. If the file cannot be opened as a PNG, the sizes stay 0 and
// `pixels` stays empty, with the reason in `complaint`.
struct LibpngRead {
    std::string complaint;  // an error or a warning; empty when there was none
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 8-bit RGBA in memory order, as vga::Picture
};

// Uses libpng's simplified interface in its two steps: begin reads the header, finish decodes the
// pixels. The structure has to be zeroed and its version set before the first call.
LibpngRead ReadWithLibpng(const Bytes& file) {
    LibpngRead read;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        read.complaint = image.message;
        return read;
    }
    // Must be set between the two steps. Begin fills in the file's own format; overwriting it asks
    // for conversion to 8-bit RGBA, and PNG_IMAGE_SIZE below is computed from it.
    image.format = PNG_FORMAT_RGBA;
    read.width = static_cast<int>(image.width);
    read.height = static_cast<int>(image.height);
    // The macro counts bytes, four to a pixel: 37x11 gives 1628 bytes, so 407 elements.
    read.pixels.resize(PNG_IMAGE_SIZE(image) / 4);
    // A row stride of 0 means rows packed without gaps. Finish can succeed and still have warned,
    // so the flag is looked at as well.
    if (png_image_finish_read(&image, nullptr, read.pixels.data(), 0, nullptr) == 0 || image.warning_or_error != 0) {
        // The fallback keeps `complaint` from being empty after a warning, as the tests take an
        // empty one for success.
        read.complaint = image.message[0] != '\0' ? image.message : "a warning";
    }
    png_image_free(&image);
    return read;
}

// A file that cannot be opened gives an empty vector, which both readers then refuse.
Bytes FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PngReference, LibpngReadsWhatTheEncoderWrites) {
    // Every byte value in every channel, transparent pixels with colour.
    std::vector<std::uint32_t> pixels(37 * 11);
    // The multiplier is odd and the cast keeps the low 32 bits, so all 407 pixels differ and two
    // that changed places would show up.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
    // Unequal sides, so a swapped width and height would be noticed.
    const LibpngRead read = ReadWithLibpng(vga::EncodePng(pixels, 37, 11));
    EXPECT_EQ(read.complaint, "");
    EXPECT_EQ(read.width, 37);
    EXPECT_EQ(read.height, 11);
    EXPECT_EQ(read.pixels, pixels);

    // Pixels are 0xAABBGGRR: the first frame is opaque red beside transparent black. The frames
    // differ, so the check below can tell which one was read.
    const std::vector<std::vector<std::uint32_t>> frames = {{0xFF0000FF, 0x00000000}, {0xFFFFFFFF, 0x80808080}};
    // A reader that knows nothing of animation shows the still picture of an APNG, here expected
    // to be the first frame, and should have no complaint about the extra chunks.
    const LibpngRead first = ReadWithLibpng(vga::EncodeApng(frames, 2, 1, 1, 2));
    EXPECT_EQ(first.complaint, "");
    EXPECT_EQ(first.pixels, frames[0]);

    // The goldens, as they lie in the repository: both readers agree.
    int goldens = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LJ_GOLDEN_DIR)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++goldens;
        const Bytes file = FileBytes(entry.path());
        const LibpngRead reference = ReadWithLibpng(file);
        EXPECT_EQ(reference.complaint, "");
        std::string error;
        const auto ours = test::DecodePng(file, error);
        // Ends the whole test on failure, because the lines after it dereference `ours`.
        ASSERT_TRUE(ours) << error;
        // Equal widths and equally many pixels imply equal heights, so height needs no check of
        // its own.
        EXPECT_EQ(ours->width, reference.width);
        EXPECT_EQ(ours->pixels, reference.pixels);
    }
    // In a folder without a PNG the loop would check nothing and the test would still pass.
    EXPECT_GT(goldens, 0);
}

// What libpng is asked to write, and the 8-bit RGBA pixels that stand for.
struct Written {
    int width = 0;
    int height = 0;
    int colour = 0;
    int depth = 0;
    bool interlaced = false;
    // A mask of the filters libpng may use; with several allowed it chooses for each row.
    int filters = PNG_ALL_FILTERS;
    std::vector<png_color> palette;
    // May be shorter than the palette: the entries beyond it are opaque.
    std::vector<png_byte> alphas;     // tRNS of a palette
    std::optional<png_color_16> key;  // tRNS of grey or RGB
    std::vector<Bytes> rows;          // as the file holds them, unfiltered
    std::vector<std::uint32_t> expected;
};

// libpng hands over the file in pieces. The pointer is the one given to png_set_write_fn, so it
// must be a Bytes.
void Append(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Empty but needed: given a null pointer, libpng would use its own flush, which treats the output
// pointer as a FILE*.
void Flush(png_structp) {}

// libpng reports an error with a longjmp: nothing in here has a destructor
// that it could skip.
bool WriteWithLibpng(const Written& w, png_bytepp rows, Bytes& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // If png could not be made, info is null too, so one test covers both failures, and the
    // destroy call accepts null structures.
    if (info == nullptr) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // Has to stand before the first call that can raise an error. After a jump the function
    // returns false, and `out` may hold part of a file. `png` and `info` are not changed after
    // this point, so their values are still defined here.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w.width), static_cast<png_uint_32>(w.height), w.depth, w.colour,
                 w.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!w.palette.empty()) png_set_PLTE(png, info, w.palette.data(), static_cast<int>(w.palette.size()));
    if (!w.alphas.empty() || w.key) {
        // A palette picture passes its alphas, a grey or RGB one its key; the other argument is
        // null.
        png_set_tRNS(png, info, w.alphas.empty() ? nullptr : w.alphas.data(), static_cast<int>(w.alphas.size()),
                     w.key ? &*w.key : nullptr);
    }
    // Gives the reader an ancillary chunk to pass over before the image data.
    png_set_pHYs(png, info, 2835, 2835, PNG_RESOLUTION_METER);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, w.filters);
    png_write_info(png, info);
    // Takes full rows for interlaced pictures too and splits them into the seven passes itself.
    png_write_image(png, rows);
    // A text chunk after the image data.
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Comment");
    text.text = const_cast<char*>("after IDAT");
    // Set after png_write_info, so png_write_end is what writes it, behind the IDAT chunks.
    png_set_text(png, info, &text, 1);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// A picture of varied samples in the file's own terms, and what it shows.
Written Picture(int colour, int depth, int width, int height) {
    Written w;
    w.width = width;
    w.height = height;
    w.colour = colour;
    w.depth = depth;
    // The seed depends on the arguments alone, so a failing case gives the same picture on the
    // next run.
    std::uint32_t seed = static_cast<std::uint32_t>(colour * 131 + depth * 17 + width * height);
    // The low bits of such a generator repeat after a few steps, the lowest one simply
    // alternating, so the shift drops eight of them.
    const auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    // 16-bit samples are multiples of 257, whose 8-bit value is exact by
    // any rounding; below 8 bits, multiples of 255 / (2^depth - 1).
    const unsigned largest = (1u << depth) - 1;
    // At depth 4 a sample of 7 gives 7 * 255 / 15 = 119 exactly; at depth 16, 51400 / 257 = 200.
    const auto to8 = [&](unsigned v) { return depth == 16 ? v / 257 : v * 255 / largest; };
    const auto sample = [&] { return depth == 16 ? next() % 256 * 257 : next() % (largest + 1); };
    if (colour == PNG_COLOR_TYPE_PALETTE) {
        const unsigned entries = depth == 8 ? 200 : largest + 1;
        for (unsigned i = 0; i < entries; ++i) {
            // Values inside braces are evaluated from left to right, so the order of the draws is
            // fixed.
            w.palette.push_back({static_cast<png_byte>(next()), static_cast<png_byte>(next()), static_cast<png_byte>(next())});
        }
        // Half the entries get an alpha, so pictures can also use entries beyond the end of tRNS,
        // which must read as opaque.
        for (unsigned i = 0; i < entries / 2; ++i) w.alphas.push_back(static_cast<png_byte>(next()));
    }
    const int channels = colour == PNG_COLOR_TYPE_RGB    ? 3
                         : colour == PNG_COLOR_TYPE_GA   ? 2
                         : colour == PNG_COLOR_TYPE_RGBA ? 4
                                                         : 1;
    std::vector<std::vector<unsigned>> samples;
    for (int y = 0; y < height; ++y) {
        // Starts as zeros, which the |= below relies on; unused bits at the end stay 0. A row of
        // 17 one-bit pixels takes 3 bytes.
        Bytes row(static_cast<std::size_t>((width * channels * depth + 7) / 8));
        for (int x = 0; x < width; ++x) {
            std::vector<unsigned> s;
            for (int c = 0; c < channels; ++c) {
                s.push_back(colour == PNG_COLOR_TYPE_PALETTE ? static_cast<unsigned>(next() % w.palette.size()) : sample());
                // At depth 4 in grey, x = 3 is bit 12: byte 1, shifted left by 8 - 4 - 4 = 0, the
                // low half.
                const std::size_t bit = static_cast<std::size_t>((x * channels + c) * depth);
                if (depth == 16) {
                    row[bit / 8] = static_cast<png_byte>(s.back() >> 8);
                    row[bit / 8 + 1] = static_cast<png_byte>(s.back());
                } else {
                    row[bit / 8] |= static_cast<png_byte>(s.back() << (8 - depth - static_cast<int>(bit % 8)));
                }
            }
            samples.push_back(s);
        }
        w.rows.push_back(row);
    }
    // A transparent colour that the picture has: that of its second pixel.
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_RGB) {
        // A 1x1 picture has no second pixel, so the index falls back to 0.
        const std::vector<unsigned>& s = samples[std::min<std::size_t>(1, samples.size() - 1)];
        png_color_16 key{};
        key.gray = static_cast<png_uint_16>(s[0]);
        if (colour == PNG_COLOR_TYPE_RGB) {
            key.red = static_cast<png_uint_16>(s[0]);
            key.green = static_cast<png_uint_16>(s[1]);
            key.blue = static_cast<png_uint_16>(s[2]);
        }
        w.key = key;
    }
    for (const std::vector<unsigned>& s : samples) {
        std::uint32_t r = 0, g = 0, b = 0, a = 255;
        switch (colour) {
            case PNG_COLOR_TYPE_GRAY:
                r = g = b = to8(s[0]);
                // Compares stored samples, so other pixels of the same value turn transparent as
                // well. The key is set for grey and RGB, the two cases that read it.
                if (s[0] == w.key->gray) a = 0;
                break;
            case PNG_COLOR_TYPE_RGB:
                r = to8(s[0]);
                g = to8(s[1]);
                b = to8(s[2]);
                if (s[0] == w.key->red && s[1] == w.key->green && s[2] == w.key->blue) a = 0;
                break;
            case PNG_COLOR_TYPE_PALETTE:
                r = w.palette[s[0]].red;
                g = w.palette[s[0]].green;
                b = w.palette[s[0]].blue;
                if (s[0] < w.alphas.size()) a = w.alphas[s[0]];
                break;
            case PNG_COLOR_TYPE_GA:
                r = g = b = to8(s[0]);
                a = to8(s[1]);
                break;
            default:
                r = to8(s[0]);
                g = to8(s[1]);
                b = to8(s[2]);
                a = to8(s[3]);
                break;
        }
        w.expected.push_back(r | g << 8 | b << 16 | a << 24);
    }
    return w;
}

TEST(PngReference, TheTestsReaderReadsWhatLibpngWrites) {
    struct Case {
        int colour, depth, width, height;
        bool interlaced;
        int filters;
    };
    constexpr int kAll = PNG_ALL_FILTERS;
    // Widths of 13 and 17 make rows of small samples end within a byte. Interlaced 3x2 has pixels
    // in the first, fourth, sixth and seventh passes; 1x1 has them in the first alone.
    const Case cases[] = {
        // Each filter on its own, then libpng's choice row by row.
        {PNG_COLOR_TYPE_RGBA, 8, 13, 11, false, PNG_FILTER_NONE},
        {PNG_COLOR_TYPE_RGBA, 8, 13, 11, false, PNG_FILTER_SUB},
        {PNG_COLOR_TYPE_RGBA, 8, 13, 11, false, PNG_FILTER_UP},
        {PNG_COLOR_TYPE_RGBA, 8, 13, 11, false, PNG_FILTER_AVG},
        {PNG_COLOR_TYPE_RGBA, 8, 13, 11, false, PNG_FILTER_PAETH},
        {PNG_COLOR_TYPE_RGBA, 16, 13, 11, false, PNG_FILTER_PAETH},
        {PNG_COLOR_TYPE_GRAY, 2, 13, 11, false, PNG_FILTER_AVG},  // filters over bytes of several pixels
        // Every colour type and depth.
        {PNG_COLOR_TYPE_GRAY, 1, 17, 5, false, kAll},
        {PNG_COLOR_TYPE_GRAY, 4, 17, 5, false, kAll},
        {PNG_COLOR_TYPE_GRAY, 8, 17, 5, false, kAll},
        {PNG_COLOR_TYPE_GRAY, 16, 17, 5, false, kAll},
        {PNG_COLOR_TYPE_RGB, 8, 17, 5, false, kAll},
        {PNG_COLOR_TYPE_RGB, 16, 17, 5, false, kAll},
        {PNG_COLOR_TYPE_PALETTE, 1, 17, 5, false, kAll},
        {PNG_COLOR_TYPE_PALETTE, 2, 17, 5, false, kAll},
        {PNG_COLOR_TYPE_PALETTE, 4, 17, 5, false, kAll},
        {PNG_COLOR_TYPE_PALETTE, 8, 17, 5, false, kAll},
        {PNG_COLOR_TYPE_GA, 8, 17, 5, false, kAll},
        {PNG_COLOR_TYPE_GA, 16, 17, 5, false, kAll},
        {PNG_COLOR_TYPE_RGBA, 16, 17, 5, false, kAll},
        // Interlaced, also so small that passes are empty.
        {PNG_COLOR_TYPE_RGBA, 8, 13, 11, true, kAll},
        {PNG_COLOR_TYPE_RGBA, 8, 1, 1, true, kAll},
        {PNG_COLOR_TYPE_PALETTE, 2, 3, 2, true, kAll},
        {PNG_COLOR_TYPE_GRAY, 1, 9, 9, true, kAll},
        {PNG_COLOR_TYPE_RGB, 16, 6, 5, true, kAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("colour type " + std::to_string(c.colour) + ", " + std::to_string(c.depth) + " bits, " +
                     std::to_string(c.width) + "x" + std::to_string(c.height) + (c.interlaced ? ", interlaced" : "") +
                     ", filters " + std::to_string(c.filters));
        Written w = Picture(c.colour, c.depth, c.width, c.height);
        // Interlacing and filters change how the file is laid out but not the picture, so they can
        // be set after `expected` is computed.
        w.interlaced = c.interlaced;
        w.filters = c.filters;
        std::vector<png_bytep> rows;
        // The reference matters: the pointers must lead into w.rows itself, which has to stay
        // unchanged until the file is written.
        for (Bytes& row : w.rows) rows.push_back(row.data());
        Bytes file;
        ASSERT_TRUE(WriteWithLibpng(w, rows.data(), file));
        std::string error;
        const auto read = test::DecodePng(file, error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->width, c.width);
        EXPECT_EQ(read->height, c.height);
        EXPECT_EQ(read->pixels, w.expected);
    }
}

}  // namespace
}  // namespace lj
