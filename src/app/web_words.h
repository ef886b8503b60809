// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's own word lists: checked by the same parser as a word file in
// the terminal, and handed to the game as each game starts.
#pragma once

#include <string>
#include <vector>

namespace lj {

// The words the page has chosen for the next game (web/word_lists.js),
// checked once more; none for the built-in words.
std::vector<std::string> PageWordList();

}  // namespace lj
