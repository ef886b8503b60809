// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Text from outside (a word file, its name, the page's address) shown in a
// message: whatever reaches a terminal or a page from it is printable, and
// nothing in it can act as a control sequence, hide itself or turn the
// text around it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lj {

// A character that shows as itself: not a control character, nor one that
// is invisible or changes the characters around it.
bool Printable(char32_t cp);

// `bytes` as text that is safe to show: printable characters as
// themselves, control and invisible characters as \xNN, \uNNNN or
// \UNNNNNNNN, bytes that are not UTF-8 as \xNN.
std::string ShownSafely(std::string_view bytes);

// The same, cut once `characters` characters are shown (an escape counts
// as the characters it is written with), with "..." behind them when
// there were more.
std::string ShownSafely(std::string_view bytes, std::size_t characters);

// How much of outside text a message quotes: of a word, a line or an
// option's value, and of a name (a file's), which a message shows whole
// where it can.
constexpr std::size_t kQuotedCharacters = 40;
constexpr std::size_t kNameCharacters = 160;
// A word, a line or a value as a message quotes it: safely, and cut.
inline std::string ShownWord(std::string_view bytes) { return ShownSafely(bytes, kQuotedCharacters); }
// A name as a message shows it: safely, and cut where no one would read on.
inline std::string ShownName(std::string_view bytes) { return ShownSafely(bytes, kNameCharacters); }

}  // namespace lj
