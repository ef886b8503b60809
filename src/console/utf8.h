// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// UTF-8, read strictly and written: the one decoder that word files, typed
// text, key names and the source's own screen texts all go through.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lj::utf8 {

struct Decoded {
    char32_t cp = 0;
    // Valid: the bytes of the character. Not: the bytes that belong to the
    // broken sequence (at least 1), so that reading goes on after them.
    std::size_t length = 1;
    bool valid = false;
    // Not valid only because `s` ends inside the sequence: more bytes may
    // still complete it.
    bool truncated = false;
};

// The character at s[i] (i < s.size()). Strict: no overlong forms, no
// surrogates, nothing above U+10FFFF.
Decoded DecodeAt(std::string_view s, std::size_t i);

// Appends the UTF-8 encoding of any Unicode character.
void Append(std::string& out, char32_t cp);

}  // namespace lj::utf8
