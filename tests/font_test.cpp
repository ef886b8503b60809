// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The PSF parser and the font file loader, on small fonts built here.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "render/font.h"
#include "support.h"

namespace lj {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Glyph g's row y is g + y, so a shifted or swapped glyph shows.
std::uint8_t Row(std::size_t g, std::size_t y) { return static_cast<std::uint8_t>(g + y); }

// Appends count * height bytes without any header. Psf2 passes the bytes of a whole glyph as the
// height, so glyphs wider than 8 pixels fill their full size too. Row's cast wraps the pattern
// modulo 256.
void Glyphs(Bytes& b, std::size_t count, std::size_t height) {
    for (std::size_t g = 0; g < count; ++g) {
        for (std::size_t y = 0; y < height; ++y) b.push_back(Row(g, y));
    }
}

// Bit 0 of the mode picks 512 glyphs over 256, and either of the next two bits adds a unicode
// table. The height sets how many bytes each glyph takes, so the defaults give 4 + 256 * 16 = 4100
// bytes.
Bytes Psf1(std::uint8_t mode = 0x00, std::uint8_t height = 16) {
    Bytes b = {0x36, 0x04, mode, height};
    const std::size_t count = (mode & 1) ? 512 : 256;
    Glyphs(b, count, height);
    if (mode & 6) {
        // One entry is a 16-bit little-endian character and the terminator 0xFFFF, so cutting 2
        // bytes off the end removes exactly the last terminator.
        for (std::size_t g = 0; g < count; ++g) b.insert(b.end(), {static_cast<std::uint8_t>(g), 0x00, 0xFF, 0xFF});
    }
    return b;
}

// Low byte first, whatever the host's byte order: 0x0110 becomes 10 01 00 00.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The fields follow the magic in fixed order, which the tests rely on when they patch bytes:
// version at 4, header size at 8, flags at 12, glyph count at 16, bytes per glyph at 20, height at
// 24, width at 28.
Bytes Psf2(std::uint32_t count = 256, std::uint32_t width = 8, std::uint32_t height = 16, bool table = false,
           std::uint32_t headerSize = 32) {
    // Rows are padded to whole bytes: a width of 8 takes 1 byte, a width of 9 takes 2.
    const std::uint32_t rowBytes = (width + 7) / 8;
    Bytes b = {0x72, 0xB5, 0x4A, 0x86};
    for (const std::uint32_t v : {0u, headerSize, table ? 1u : 0u, count, rowBytes * height, height, width}) Put32(b, v);
    // Magic and fields fill 32 bytes, so 40 adds 8 zero bytes before the glyphs. A size below 32
    // would cut off fields just written.
    b.resize(headerSize, 0);
    Glyphs(b, count, rowBytes * height);
    if (table) {
        // Each entry is one UTF-8 character and its terminator 0xFF; cutting a single byte leaves
        // the last entry open.
        for (std::uint32_t g = 0; g < count; ++g) b.insert(b.end(), {'a', 0xFF});
    }
    return b;
}

// Compares 256 glyphs of 16 rows, so of a 512-glyph source just that many are checked.
bool FirstGlyphsAreThePattern(const vga::Font& font) {
    for (std::size_t g = 0; g < 256; ++g) {
        for (std::size_t y = 0; y < 16; ++y) {
            if (font.glyphs[g][y] != Row(g, y)) return false;
        }
    }
    return true;
}

// Works on its own copy, so the caller's bytes stay whole. The drop must not exceed the size, or
// the unsigned subtraction wraps to a huge length.
Bytes Cut(Bytes b, std::size_t drop) {
    b.resize(b.size() - drop);
    return b;
}

Bytes Gzip(const Bytes& plain) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // wrapper.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The bound is asked for after the init, so that it covers the gzip wrapper too; with that
    // much room a single deflate call can finish the stream.
    Bytes out(deflateBound(&z, static_cast<uLong>(plain.size())));
    z.next_in = const_cast<Bytef*>(plain.data());
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // What is left in avail_out was never written; without the trim, zero bytes would follow the
    // gzip trailer.
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

TEST(FontTest, ParsesPsf1AndPsf2FontsOf8x16) {
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"PSF1", Psf1()},
        {"PSF1 with a unicode table", Psf1(0x02)},
        {"PSF1 with 512 glyphs and sequences", Psf1(0x07)},
        {"PSF2", Psf2()},
        {"PSF2 of 512 glyphs with a table", Psf2(512, 8, 16, true)},
        {"PSF2 with a longer header", Psf2(256, 8, 16, false, 40)},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto font = vga::ParsePsf(c.bytes, error);
        ASSERT_TRUE(font) << c.what << ": " << error;
        EXPECT_TRUE(FirstGlyphsAreThePattern(*font)) << c.what;
    }
}

TEST(FontTest, AnythingButSuchAFontIsAnErrorThatSaysWhy) {
    Bytes hugeCount = Psf2();
    // The count becomes 0xFFFFFFFF. In 32-bit arithmetic the end of the glyphs, 32 + count * 16,
    // would wrap to 16 and seem to lie inside the file.
    hugeCount[16] = hugeCount[17] = hugeCount[18] = hugeCount[19] = 0xFF;
    Bytes hugeHeader = Psf2();
    // Likewise a header size of 0xFFFFFFFF plus 4096 glyph bytes would wrap to 4095, less than the
    // file's 4128 bytes.
    hugeHeader[8] = hugeHeader[9] = hugeHeader[10] = hugeHeader[11] = 0xFF;
    Bytes wrongVersion = Psf2();
    wrongVersion[4] = 1;
    const auto glyphBytes = [](std::uint8_t n) {
        Bytes b = Psf2();
        // The size was 16, so its upper three bytes are zero and n becomes the whole value.
        b[20] = n;
        return b;
    };
    // A cut must fall where the header still promises more: the 512-glyph file less 16 * 256 bytes
    // would be complete as a 256-glyph font, but its mode asks for the rest.
    const struct {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"nothing", {}, "wrong magic number"},
        {"a PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "wrong magic number"},
        {"gzip data", {0x1F, 0x8B, 8, 0}, "wrong magic number"},
        {"a PSF1 magic alone", {0x36, 0x04}, "truncated PSF header"},
        {"PSF1 of 8x14", Psf1(0x00, 14), "8x14, not 8x16"},
        {"PSF1 of 8x8", Psf1(0x00, 8), "8x8, not 8x16"},
        {"PSF1 in an unknown mode", Bytes{0x36, 0x04, 0x10, 16}, "unknown PSF1 mode"},
        {"PSF1 cut in its glyphs", Cut(Psf1(), 1), "truncated"},
        {"PSF1 of 512 cut after 256 glyphs", Cut(Psf1(0x01), 16 * 256), "truncated"},
        {"PSF1 cut in its unicode table", Cut(Psf1(0x02), 2), "truncated"},
        {"PSF1 with sequences cut in its table", Cut(Psf1(0x04), 2), "truncated"},
        {"PSF2 header cut off", Cut(Psf2(), Psf2().size() - 20), "truncated PSF header"},
        {"PSF2 of 8x8", Psf2(256, 8, 8), "8x8, not 8x16"},
        {"PSF2 of 16x16", Psf2(256, 16, 16), "16x16, not 8x16"},
        {"PSF2 of 9x16", Psf2(256, 9, 16), "9x16, not 8x16"},
        {"PSF2 of 8x16 in 32 bytes a glyph", glyphBytes(32), "glyphs of 8x16 take 16 bytes each, not the 32 its header says"},
        {"PSF2 of 8x16 in 15 bytes a glyph", glyphBytes(15), "not the 15 its header says"},
        {"PSF2 of 8x16 in no bytes", glyphBytes(0), "not the 0 its header says"},
        {"PSF2 of 128 glyphs", Psf2(128), "only 128 glyphs"},
        {"PSF2 cut in its glyphs", Cut(Psf2(), 1), "truncated"},
        {"PSF2 cut in its unicode table", Cut(Psf2(256, 8, 16, true), 1), "truncated"},
        {"PSF2 claiming 4 billion glyphs", hugeCount, "truncated"},
        {"PSF2 with a header of 4 GB", hugeHeader, "truncated"},
        {"PSF2 with a short header", Psf2(256, 8, 16, false, 32), ""},
        {"PSF2 of another version", wrongVersion, "unknown PSF2 version 1"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto font = vga::ParsePsf(c.bytes, error);
        // A row with an empty error text expects the font to parse. It has to leave the loop here,
        // since searching for an empty text succeeds in any message.
        if (*c.error == '\0') {
            EXPECT_TRUE(font) << c.what;
            continue;
        }
        EXPECT_FALSE(font) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    Bytes shortHeader = Psf2();
    // Patched afterwards, because Psf2 given 16 would drop the count and the sizes from the header
    // itself.
    shortHeader[8] = 16;
    std::string error;
    EXPECT_FALSE(vga::ParsePsf(shortHeader, error));
    EXPECT_EQ(error, "PSF2 header of 16 bytes");
}

class FontFileTest : public ::testing::Test {
protected:
    test::TempDir dir{"font"};
    std::string Write(const std::string& name, const Bytes& bytes) {
        return dir.Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
};

TEST_F(FontFileTest, ReadsPlainAndGzipCompressedFonts) {
    for (const auto& [name, bytes] : {std::pair{"plain.psf", Psf1(0x02)}, std::pair{"packed.psf.gz", Gzip(Psf1(0x02))},
                                      std::pair{"packed2.psfu.gz", Gzip(Psf2(512, 8, 16, true))}}) {
        std::string error;
        const auto font = vga::LoadFont(Write(name, bytes), error);
        ASSERT_TRUE(font) << name << ": " << error;
        EXPECT_TRUE(FirstGlyphsAreThePattern(*font)) << name;
    }
}

TEST_F(FontFileTest, ErrorsNameTheFile) {
    Bytes flipped = Gzip(Psf1());
    for (std::size_t i = 12; i < flipped.size() - 8; i += 3) flipped[i] ^= 0x5A;
    Bytes badCrc = Gzip(Psf1());
    badCrc[badCrc.size() - 6] ^= 0x01;
    const struct {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"truncated.psf", Cut(Psf1(), 100), "truncated"},
        {"magic.psf", Bytes(4100, 0x20), "wrong magic number"},
        {"other-size.psf", Psf2(256, 8, 14), "8x14, not 8x16"},
        {"empty.psf.gz", {}, "wrong magic number"},
        {"cut.psf.gz", Cut(Gzip(Psf1()), 30), "damaged gzip data (cut off)"},
        {"flipped.psf.gz", flipped, "damaged gzip data"},
        {"crc.psf.gz", badCrc, "damaged gzip data"},
        {"gzip-of-nonsense.psf.gz", Gzip(Bytes(100, 'x')), "wrong magic number"},
        {"huge.psf", Bytes((1 << 20) + 1, 0x36), "more than 1048576 bytes"},
        {"bomb.psf.gz", Gzip(Bytes(2 << 20, 0)), "more than 1048576 bytes uncompressed"},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        std::string error;
        EXPECT_FALSE(vga::LoadFont(path, error)) << c.name;
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    const std::string missing = (dir.path / "missing.psf.gz").string();
    EXPECT_FALSE(vga::LoadFont(missing, error));
    EXPECT_EQ(error, missing + ": cannot open: No such file or directory");
    EXPECT_FALSE(vga::LoadFont(dir.path.string(), error));
    EXPECT_EQ(error.rfind(dir.path.string() + ": ", 0), 0u) << error;
}

// Reads the font installed on the system, so this test fails, rather than skips, where that file
// is absent.
TEST(FontFileDebianTest, TheConsoleDataFontHasAllItsGlyphs) {
    std::string error;
    const auto font = vga::LoadFont(vga::kDefaultFontPath, error);
    ASSERT_TRUE(font) << error << " (console-data provides it)";
    // Every code but NUL, space and the non-breaking space 0xFF draws something.
    for (int code = 1; code < 256; ++code) {
        if (code == 0x20 || code == 0xFF) continue;
        const auto& g = font->glyphs[static_cast<std::size_t>(code)];
        EXPECT_TRUE(std::any_of(g.begin(), g.end(), [](std::uint8_t r) { return r != 0; })) << std::hex << code;
    }
    // In code page 437 order: 0xDB is the full block, 0xDC the lower half.
    EXPECT_TRUE(std::all_of(font->glyphs[0xDB].begin(), font->glyphs[0xDB].end(), [](std::uint8_t r) { return r == 0xFF; }));
    // The top and bottom rows are enough to tell a lower half block from a full or an upper one;
    // where the halves meet is not checked.
    EXPECT_EQ(font->glyphs[0xDC][0], 0);
    EXPECT_EQ(font->glyphs[0xDC][15], 0xFF);
}

}  // namespace
}  // namespace lj
