// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Reading a font file: plain or gzip-compressed PSF (as console-data ships
// it). Apart from the parser because the browser build has no zlib.
#include <zlib.h>

#include <cstring>
#include <span>
#include <vector>

#include "files/ordinary_file.h"
#include "render/font.h"

namespace lj::vga {
namespace {

// Far above any 8x16 font with its unicode table (a few kilobytes); a file
// beyond it is no such font, whatever it holds.
constexpr std::size_t kMaxBytes = 1 << 20;

bool Gunzip(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out, std::string& error) {
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
        error = "cannot start gzip decompression";
        return false;
    }
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    out.resize(kMaxBytes + 1);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const std::size_t produced = out.size() - z.avail_out;
    inflateEnd(&z);
    if (rc == Z_STREAM_END) {
        out.resize(produced);
        return true;
    }
    if (rc == Z_BUF_ERROR && z.avail_out == 0)
        error = "more than " + std::to_string(kMaxBytes) + " bytes uncompressed";
    else if (rc == Z_BUF_ERROR)
        error = "damaged gzip data (cut off)";
    else
        error = "damaged gzip data";
    return false;
}

}  // namespace

std::optional<Font> LoadFont(const std::string& path, std::string& error) {
    const files::FileRead read = files::ReadOrdinaryFile(path, kMaxBytes);
    const auto fail = [&](const std::string& reason) {
        error = path + ": " + reason;
        return std::nullopt;
    };
    switch (read.fault) {
        case files::Fault::None: break;
        case files::Fault::Unreachable: return fail(std::string("cannot open: ") + std::strerror(read.error));
        case files::Fault::Directory: return fail("is a directory, not a console font");
        case files::Fault::NotOrdinary: return fail("is not an ordinary file (a pipe or a device cannot be a console font)");
        case files::Fault::TooLarge: return fail("more than " + std::to_string(kMaxBytes) + " bytes, no console font");
        case files::Fault::Unreadable: return fail(std::string("cannot read: ") + std::strerror(read.error));
    }
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size());
    std::vector<std::uint8_t> plain;
    if (bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B) {
        if (!Gunzip(bytes, plain, error)) return fail(error);
        bytes = plain;
    }
    std::string why;
    auto font = ParsePsf(bytes, why);
    if (!font) error = path + ": " + why;
    return font;
}

}  // namespace lj::vga
