// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Reading a font file: plain or gzip-compressed PSF (as console-data ships
// it). Apart from the parser because the browser build has no zlib.
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "render/font.h"

namespace lj::vga {
namespace {

// Far above any 8x16 font with its unicode table (a few kilobytes); a file
// beyond it is no such font, whatever it holds.
constexpr std::size_t kMaxBytes = 1 << 20;

bool Gunzip(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, std::string& error) {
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
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open: " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(kMaxBytes + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file.bad()) {
        error = path + ": cannot read: " + std::strerror(errno);
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > kMaxBytes) {
        error = path + ": more than " + std::to_string(kMaxBytes) + " bytes, no console font";
        return std::nullopt;
    }
    if (bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B) {
        std::vector<std::uint8_t> plain;
        if (!Gunzip(bytes, plain, error)) {
            error = path + ": " + error;
            return std::nullopt;
        }
        bytes = std::move(plain);
    }
    std::string why;
    auto font = ParsePsf(bytes, why);
    if (!font) error = path + ": " + why;
    return font;
}

}  // namespace lj::vga
