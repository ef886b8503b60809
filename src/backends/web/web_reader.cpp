// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The screen as text and its announcements.
#include "backends/web/web_reader.h"

#include <algorithm>
#include <string_view>

#include "console/cp437.h"

namespace lj::web {
namespace {

// Shades, lines and blocks: what frames and the big title are drawn with.
constexpr bool Drawing(std::uint8_t code) { return code >= 0xB0 && code <= 0xDF; }

// A cell as read: its code, or a blank for what shows none or is a drawing.
constexpr std::uint8_t Read(std::uint8_t code) { return code == 0x00 || code == 0xFF || Drawing(code) ? ' ' : code; }

// Blanks that end a part of a row: the texts of a row (its title, the
// number of the word, the credit) stand apart by more than two blanks.
constexpr std::size_t kGap = 3;

bool FrameShown(const ScreenImage& s, const ScreenBox& b) {
    if (b.top < 1 || b.bottom > kRows || b.top >= b.bottom || b.column < 1 || b.right() > kColumns || b.width < 2) return false;
    return s.at(b.top, b.column).ch == 0xC9 && s.at(b.top, b.right()).ch == 0xBB && s.at(b.bottom, b.column).ch == 0xC8 &&
           s.at(b.bottom, b.right()).ch == 0xBC;
}

bool Inside(const ScreenBox& b, int row, int column) {
    return row >= b.firstRow() && row <= b.lastRow() && column >= b.innerColumn() && column < b.right();
}

// `codes` (read cells) as UTF-8, blanks at the ends dropped; with `squeeze`
// a run of blanks inside becomes one.
std::string Text(std::string_view codes, bool squeeze) {
    std::size_t first = 0;
    std::size_t end = codes.size();
    while (first < end && codes[first] == ' ') ++first;
    while (end > first && codes[end - 1] == ' ') --end;
    std::string out;
    for (std::size_t i = first; i < end; ++i) {
        if (squeeze && codes[i] == ' ' && codes[i - 1] == ' ') continue;
        out += cp437::ToUtf8(static_cast<std::uint8_t>(codes[i]));
    }
    return out;
}

std::string RowCodes(const ScreenImage& s, int row, int first, int last) {
    std::string codes;
    for (int c = first; c <= last; ++c) codes += static_cast<char>(Read(s.at(row, c).ch));
    return codes;
}

}  // namespace

std::string ScreenText(const ScreenImage& screen) {
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        if (row > 1) out += '\n';
        out += Text(RowCodes(screen, row, 1, kColumns), false);
    }
    return out;
}

std::string Announcer::Next(const ScreenImage& screen) {
    const bool field = FrameShown(screen, layout_.field);
    const bool prompt = FrameShown(screen, layout_.prompt);
    const bool points = FrameShown(screen, layout_.points);
    std::array<char, kCells> parts{};
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const std::uint8_t code = screen.at(row, column).ch;
            const bool apart =
                (field && Inside(layout_.field, row, column) && !(prompt && Inside(layout_.prompt, row, column))) ||
                (points && Inside(layout_.points, row, column));
            parts[static_cast<std::size_t>((row - 1) * kColumns + column - 1)] =
                Drawing(code) || apart ? '\0' : static_cast<char>(Read(code));
        }
    }

    std::string said;
    const auto say = [&said](const std::string& text) {
        if (text.empty()) return;
        if (!said.empty()) said += '\n';
        said += text;
    };
    for (std::size_t row = 0; row < static_cast<std::size_t>(kCells); row += kColumns) {
        const std::size_t end = row + kColumns;
        for (std::size_t first = row; first < end;) {
            if (parts[first] == '\0' || parts[first] == ' ') {
                ++first;
                continue;
            }
            std::size_t last = first;  // its last cell that is no blank
            for (std::size_t i = first + 1; i < end && parts[i] != '\0' && i - last <= kGap; ++i) {
                if (parts[i] != ' ') last = i;
            }
            // A part is new when any of it, or where it starts or ends, is.
            const std::size_t from = first > row ? first - 1 : first;
            const std::size_t to = std::min(last + 1, end - 1);
            if (!std::equal(&parts[from], &parts[to] + 1, &parts_[from])) {
                // One that only grew at its end (a letter typed, the next
                // letter of GOED) says what it gained.
                std::size_t kept = last;  // the last cell it had before
                while (kept > first && parts_[kept] == ' ') --kept;
                const bool grew = parts_[from] == parts[from] && parts_[first] == parts[first] && kept < last &&
                                  std::equal(&parts[first], &parts[kept] + 1, &parts_[first]);
                const std::size_t start = grew ? kept + 1 : first;
                say(Text(std::string_view(&parts[start], last - start + 1), true));
            }
            first = last + 1;
        }
    }
    parts_ = parts;

    const std::string value =
        points ? Text(RowCodes(screen, layout_.points.firstRow(), layout_.points.innerColumn(), layout_.points.right() - 1), true)
               : std::string();
    if (value != points_ && (value == "15" || value == "5" || value == "0")) say(value + " punten");
    points_ = value;
    return said;
}

}  // namespace lj::web
