// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Reading the player's word file from disk, for the program; the words are
// made of its bytes by game/word_file.h, which needs no files.
#pragma once

#include <string>
#include <vector>

#include "game/word_file.h"

namespace lj {

// Reads and parses the file at `path`, with its messages in the language
// of `messages`.
WordFile ReadWordFile(const std::string& path, const Messages& messages);

// Loads the words of `path` into `words`; otherwise fills `report` with
// what to print and returns false.
bool LoadWordFile(const std::string& path, const Messages& messages, std::vector<std::string>& words, std::string& report);

}  // namespace lj
