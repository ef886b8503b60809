// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// UTF-8 written and read at the edges of each length, and what the strict
// reader refuses.
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace lj::utf8 {
namespace {

// The first and last character of each length: one byte less or more is a
// fault nothing else would show (U+07FF in three bytes reads back fine).
TEST(Utf8, EachLengthAtItsEdges) {
    const struct {
        char32_t cp;
        const char* bytes;
    } cases[] = {
        {U'\u0000', ""},  // written as its one byte
        {U'\u007F', "\x7F"},
        {U'\u0080', "\xC2\x80"},
        {U'\u00E9', "\xC3\xA9"},
        {U'\u07FF', "\xDF\xBF"},
        {U'\u0800', "\xE0\xA0\x80"},
        {U'\uFFFD', "\xEF\xBF\xBD"},
        {U'\uFFFF', "\xEF\xBF\xBF"},
        {U'\U00010000', "\xF0\x90\x80\x80"},
        {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        const std::string bytes = c.cp == 0 ? std::string(1, '\0') : std::string(c.bytes);
        SCOPED_TRACE(static_cast<unsigned>(c.cp));
        std::string written;
        Append(written, c.cp);
        EXPECT_EQ(written, bytes);
        const Decoded d = DecodeAt(bytes, 0);
        EXPECT_TRUE(d.valid);
        EXPECT_EQ(d.cp, c.cp);
        EXPECT_EQ(d.length, bytes.size());
    }
}

// Overlong forms, surrogates, too large, stray continuations: refused, and
// reading goes on after the broken bytes; a sequence cut by the end of the
// text may still be completed.
TEST(Utf8, BrokenSequencesAreRefusedAndCutOnesWait) {
    const struct {
        const char* bytes;
        std::size_t length;  // the broken bytes skipped
        bool truncated;
    } cases[] = {
        {"\xC0\x80", 1, false},
        {"\xC1\xBF", 1, false},
        {"\xE0\x9F\xBF", 1, false},  // overlong
        {"\xF0\x8F\xBF\xBF", 1, false},
        {"\xED\xA0\x80", 1, false},  // surrogate
        {"\xF4\x90\x80\x80", 1, false},
        {"\xF5\x80\x80\x80", 1, false},  // too large
        {"\x80", 1, false},
        {"\xC3x", 1, false},
        {"\xE2\x82x", 2, false},
        {"\xC3", 1, true},
        {"\xE2\x82", 2, true},
        {"\xF0\x9F\x98", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
        const Decoded d = DecodeAt(c.bytes, 0);
        EXPECT_FALSE(d.valid);
        EXPECT_EQ(d.length, c.length);
        EXPECT_EQ(d.truncated, c.truncated);
    }
}

}  // namespace
}  // namespace lj::utf8
