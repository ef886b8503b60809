// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Showing text from outside safely.
#include "console/safe_text.h"

#include <array>
#include <cstdio>

#include "console/utf8.h"

namespace lj {
namespace {

std::string Hex(unsigned value, int digits) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%0*X", digits, value);
    return buffer.data();
}

// How an unprintable code point is written: \xNN, \uNNNN or \UNNNNNNNN.
std::string Escaped(char32_t cp) {
    if (cp < 0x80) return "\\x" + Hex(cp, 2);
    if (cp <= 0xFFFF) return "\\u" + Hex(cp, 4);
    return "\\U" + Hex(cp, 8);
}

}  // namespace

bool Printable(char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0xAD) return false;
    if (cp >= 0x300 && cp <= 0x36F) return false;  // combining marks
    if (cp == 0x61C || cp == 0x115F || cp == 0x1160 || cp == 0x17B4 || cp == 0x17B5) return false;
    if (cp >= 0x180B && cp <= 0x180F) return false;
    if (cp >= 0x2000 && cp <= 0x200F) return false;  // spaces, zero widths, direction marks
    if (cp >= 0x2028 && cp <= 0x202F) return false;  // separators, direction overrides
    if (cp >= 0x205F && cp <= 0x206F) return false;
    if (cp == 0x3000 || cp == 0x3164 || cp == 0xFEFF || cp == 0xFFA0) return false;
    if (cp >= 0xFE00 && cp <= 0xFE0F) return false;  // variation selectors
    if (cp >= 0xFDD0 && cp <= 0xFDEF) return false;  // non-characters
    if (cp >= 0xFFF0 && cp <= 0xFFFF) return false;
    if (cp >= 0xE000 && cp <= 0xF8FF) return false;  // private use
    if (cp >= 0x1D173 && cp <= 0x1D17A) return false;
    if ((cp & 0xFFFE) == 0xFFFE) return false;  // non-characters of every plane
    if (cp >= 0xE0000) return false;            // tags, selectors, private use planes
    return true;
}

std::string ShownSafely(std::string_view bytes, std::size_t characters) {
    std::string out;
    std::size_t i = 0;
    // Counted as shown: an escape by each of its characters.
    for (std::size_t n = 0; i < bytes.size() && n < characters;) {
        const utf8::Decoded d = utf8::DecodeAt(bytes, i);
        if (!d.valid) {
            for (std::size_t k = 0; k < d.length; ++k) out += "\\x" + Hex(static_cast<unsigned char>(bytes[i + k]), 2);
            n += 4 * d.length;
        } else if (Printable(d.cp)) {
            out.append(bytes.substr(i, d.length));
            n += 1;
        } else {
            const std::string escaped = Escaped(d.cp);
            out += escaped;
            n += escaped.size();
        }
        i += d.length;
    }
    if (i < bytes.size()) out += "...";
    return out;
}

std::string ShownSafely(std::string_view bytes) { return ShownSafely(bytes, bytes.size()); }

}  // namespace lj
