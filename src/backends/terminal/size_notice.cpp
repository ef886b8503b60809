// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The too-small notice, shortened to its room.
#include "backends/terminal/size_notice.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace lj::term {
namespace {

// Between the parts of a size the lines never break; it is drawn as a blank.
constexpr char kTie = '~';

// `paragraph` broken at its blanks into lines of at most `width`; nothing
// when a word alone is wider.
std::optional<std::vector<std::string>> Wrapped(std::string_view paragraph, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < paragraph.size()) {
        std::size_t end = paragraph.find(' ', at);
        if (end == std::string_view::npos) end = paragraph.size();
        const std::string_view word = paragraph.substr(at, end - at);
        at = end + 1;
        if (static_cast<int>(word.size()) > width) return std::nullopt;
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    for (std::string& l : lines) std::replace(l.begin(), l.end(), kTie, ' ');
    return lines;
}

}  // namespace

std::vector<std::string> SizeNotice(int columns, int rows, int roomColumns, int roomRows) {
    const std::string now = std::to_string(columns) + kTie + 'x' + kTie + std::to_string(rows);
    const std::string nowShort = std::to_string(columns) + 'x' + std::to_string(rows);
    // Each form is a list of paragraphs, each on lines of its own.
    const std::vector<std::vector<std::string>> forms = {
        {"Het venster is te klein voor LETTERJAGT.", "Nodig: 80~x~25, nu: " + now + ".",
         "Het spel staat stil tot het venster groot genoeg is."},
        {"Te klein voor LETTERJAGT.", "Nodig: 80~x~25, nu: " + now + ".", "Het spel staat stil."},
        {"Te klein: nodig 80x25, nu " + nowShort + "."},
        {"Te klein: 80x25"},
        {"Te klein"},
        {"80x25"},
    };
    for (const auto& form : forms) {
        std::vector<std::string> lines;
        bool fits = true;
        for (const std::string& paragraph : form) {
            const auto wrapped = Wrapped(paragraph, roomColumns);
            if (!wrapped) {
                fits = false;
                break;
            }
            lines.insert(lines.end(), wrapped->begin(), wrapped->end());
        }
        if (fits && static_cast<int>(lines.size()) <= roomRows) return lines;
    }
    return {std::string("Te klein").substr(0, static_cast<std::size_t>(std::max(1, roomColumns)))};
}

}  // namespace lj::term
