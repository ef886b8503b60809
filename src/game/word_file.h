// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// A word list of the player's own, from a file anybody may have typed in
// any editor: every line that cannot be a word is refused with its reason,
// and nothing is played from a list that is not wholly good.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/messages.h"

namespace lj {

constexpr std::size_t kWordFileMaxBytes = 1024 * 1024;
constexpr std::size_t kWordFileMaxLines = 100'000;
// Messages beyond this many are only counted.
constexpr std::size_t kWordFileShownProblems = 20;

struct WordFile {
    std::vector<std::string> words;     // in the file's order, each once
    std::vector<std::string> problems;  // "NAME:LINE: reason" for the first bad lines
    std::size_t badLines = 0;           // all of them
    std::string fault;                  // "NAME: reason" when the file as a whole cannot be used
};
// The whole file's bytes (reading them is the program's: see
// app/word_file_read.h); `name` is shown in the messages, which are in the
// language of `messages`.
WordFile ParseWordFile(std::string_view name, std::string_view bytes, const Messages& messages = English());

// The fault of a file too large to be a list, for a reader that does not
// hand the parser more than it takes.
std::string TooLargeFault(std::string_view name, const Messages& messages);

// Who reads a report: the program's user on standard error, or the page's
// player, for whom the game goes on with the words it had.
enum class ReportFor { Program, Page };

// What to tell of a file with problems: the first messages, a count of the
// rest, and a closing line.
std::string WordFileReport(std::string_view name, const WordFile& file, const Messages& messages = English(),
                           ReportFor reader = ReportFor::Program);

}  // namespace lj
