// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The few zlib calls the font loader, the PNG encoder and their tests make,
// for the node builds (the tests, the page's icons): emscripten brings no
// zlib of its own, and node has one. Each call compresses or decompresses
// all it is given at once (Z_FINISH), which is all these callers ask; the
// page itself needs no zlib (its font comes packed in, unpacked).
#include <emscripten.h>
#include <zlib.h>

#include <array>
#include <cstdint>

namespace {

// Runs node's zlib on in[0..inLen) into out[0..outCap): kind 0 deflate,
// 1 inflate (zlib or gzip framing by `format`: 0 zlib, 1 gzip). Returns the
// length of the whole result (which may exceed outCap; only outCap bytes
// are copied), or a zlib error code (< 0). The body is JavaScript.
// clang-format off
EM_JS(double, lj_node_zlib, (int kind, int format, int level, const std::uint8_t* src, double srcLen, std::uint8_t* dst, double dstCap), {
    const zlib = require('zlib');
    const input = Buffer.from(HEAPU8.subarray(src, src + srcLen));
    let result;
    try {
        if (kind === 0) {
            result = format === 1 ? zlib.gzipSync(input, { level }) : zlib.deflateSync(input, { level });
        } else {
            result = format === 1 ? zlib.gunzipSync(input) : zlib.inflateSync(input);
        }
    } catch (e) {
        return typeof e.errno === 'number' && e.errno < 0 ? e.errno : -3;
    }
    HEAPU8.set(result.subarray(0, Math.min(result.length, dstCap)), dst);
    return result.length;
});
// clang-format on

struct Framing {
    int format = 0;  // 0 zlib, 1 gzip
    int level = Z_DEFAULT_COMPRESSION;
};

// The stream's framing from windowBits: 8..15 zlib, +16 gzip.
int FormatOf(int windowBits) { return windowBits > 15 ? 1 : 0; }

int Run(z_streamp z, int kind, int flush) {
    if (z == nullptr || flush != Z_FINISH) return Z_STREAM_ERROR;
    const auto* framing = reinterpret_cast<const Framing*>(z->state);
    const double n = lj_node_zlib(kind, framing->format, framing->level, z->next_in, z->avail_in, z->next_out, z->avail_out);
    if (n < 0) return static_cast<int>(n);
    const auto produced = static_cast<uInt>(n < z->avail_out ? n : z->avail_out);
    z->total_in += z->avail_in;
    z->next_in += z->avail_in;
    z->avail_in = 0;
    z->next_out += produced;
    z->avail_out -= produced;
    z->total_out += produced;
    return produced < n ? Z_BUF_ERROR : Z_STREAM_END;
}

std::uint32_t Crc(std::uint32_t crc, const Bytef* buf, std::size_t len) {
    static constexpr auto kTable = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < len; ++i) crc = kTable[(crc ^ buf[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}  // namespace

extern "C" {

int inflateInit2_(z_streamp z, int windowBits, const char*, int) {
    z->state = reinterpret_cast<internal_state*>(new Framing{FormatOf(windowBits), 0});
    z->total_in = z->total_out = 0;
    return Z_OK;
}
int inflate(z_streamp z, int flush) { return Run(z, 1, flush); }
int inflateEnd(z_streamp z) {
    delete reinterpret_cast<Framing*>(z->state);
    z->state = nullptr;
    return Z_OK;
}

int deflateInit2_(z_streamp z, int level, int, int windowBits, int, int, const char*, int) {
    z->state = reinterpret_cast<internal_state*>(new Framing{FormatOf(windowBits), level});
    z->total_in = z->total_out = 0;
    return Z_OK;
}
int deflate(z_streamp z, int flush) { return Run(z, 0, flush); }
uLong deflateBound(z_streamp, uLong sourceLen) { return compressBound(sourceLen) + 18; }
int deflateEnd(z_streamp z) { return inflateEnd(z); }

uLong compressBound(uLong sourceLen) { return sourceLen + (sourceLen >> 12) + (sourceLen >> 14) + (sourceLen >> 25) + 13; }

int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level) {
    const double n = lj_node_zlib(0, 0, level, source, sourceLen, dest, *destLen);
    if (n < 0) return static_cast<int>(n);
    if (n > *destLen) return Z_BUF_ERROR;
    *destLen = static_cast<uLongf>(n);
    return Z_OK;
}

int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen) {
    const double n = lj_node_zlib(1, 0, 0, source, sourceLen, dest, *destLen);
    if (n < 0) return static_cast<int>(n);
    if (n > *destLen) return Z_BUF_ERROR;
    *destLen = static_cast<uLongf>(n);
    return Z_OK;
}

uLong crc32(uLong crc, const Bytef* buf, uInt len) { return buf == nullptr ? 0 : Crc(static_cast<std::uint32_t>(crc), buf, len); }

}  // extern "C"
