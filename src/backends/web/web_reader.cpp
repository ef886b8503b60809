// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The screen as text, its announcements and its menu choices.
#include "backends/web/web_reader.h"

#include <algorithm>
#include <iterator>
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

std::string_view Trimmed(std::string_view codes) {
    const std::size_t first = codes.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return codes.substr(first, codes.find_last_not_of(' ') - first + 1);
}

// `codes` (read cells) as UTF-8, blanks at the ends dropped; with `squeeze`
// a run of blanks inside becomes one.
std::string Text(std::string_view codes, bool squeeze) {
    codes = Trimmed(codes);
    std::string out;
    for (std::size_t i = 0; i < codes.size(); ++i) {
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

constexpr bool Capital(char c) { return c >= 'A' && c <= 'Z'; }

// Capitals one blank apart ("G O E D"), trimmed: a word spelled out.
bool SpelledOut(std::string_view codes) {
    if (codes.size() % 2 == 0) return false;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i % 2 == 0 ? !Capital(codes[i]) : codes[i] != ' ') return false;
    }
    return true;
}

// Capitals (codes, blanks left out) as a word is written, in UTF-8: "GOED"
// is "Goed", which is read as one word and not letter by letter.
std::string AsWord(std::string_view capitals) {
    std::string out;
    for (const char c : capitals) {
        if (c == ' ') continue;
        out += cp437::ToUtf8(static_cast<std::uint8_t>(!out.empty() && Capital(c) ? c - 'A' + 'a' : c));
    }
    return out;
}

void AddLine(std::string& said, const std::string& text) {
    if (text.empty()) return;
    if (!said.empty()) said += '\n';
    said += text;
}

}  // namespace

std::string ScreenText(const ScreenImage& screen) {
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        if (row > 1) out += '\n';
        bool first = true;
        for (int column = 1; column <= kColumns;) {
            int end = column;
            while (end <= kColumns && !Drawing(screen.at(row, end).ch)) ++end;
            if (const std::string text = Text(RowCodes(screen, row, column, end - 1), false); !text.empty()) {
                if (!first) out += '\t';
                out += text;
                first = false;
            }
            column = end + 1;
        }
    }
    return out;
}

char MenuChoiceAt(const ScreenImage& screen, int row, int column) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns || Drawing(screen.at(row, column).ch)) return '\0';
    int first = column;
    int last = column;
    while (first > 1 && !Drawing(screen.at(row, first - 1).ch)) --first;
    while (last < kColumns && !Drawing(screen.at(row, last + 1).ch)) ++last;
    const std::string codes = RowCodes(screen, row, first, last);
    const std::string_view line = Trimmed(codes);
    const bool choice =
        line.size() >= 4 && line[0] >= '1' && line[0] <= '9' && line[1] == '.' && line[2] == ' ' && line[3] != ' ';
    return choice ? line[0] : '\0';
}

// Which letters of the field stand on another background than the field's
// own (the word revealed): adds those new since the last screen to
// fieldWord_, each screen's in the order of their distance from the letter
// before them. True when there were new ones.
bool Announcer::FieldWordGrew(const ScreenImage& screen) {
    const ScreenBox& f = layout_.field;
    const int background = (screen.at(f.top, f.column).attr >> 4) & 7;
    std::vector<std::size_t> shown;
    for (int row = f.firstRow(); row <= f.lastRow(); ++row) {
        for (int column = f.innerColumn(); column < f.right(); ++column) {
            const Cell& c = screen.at(row, column);
            if (Read(c.ch) != ' ' && ((c.attr >> 4) & 7) != background)
                shown.push_back(static_cast<std::size_t>((row - 1) * kColumns + column - 1));
        }
    }
    const auto isShown = [&shown](std::size_t at) { return std::binary_search(shown.begin(), shown.end(), at); };
    // A letter gone (the next round's field): a new word, if any.
    if (!std::all_of(fieldWord_.begin(), fieldWord_.end(), isShown)) fieldWord_.clear();
    std::vector<std::size_t> added;
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(added),
                 [this](std::size_t at) { return std::find(fieldWord_.begin(), fieldWord_.end(), at) == fieldWord_.end(); });
    if (!fieldWord_.empty()) {
        const auto distance = [from = fieldWord_.back()](std::size_t at) {
            const auto dr = static_cast<long>(at / kColumns) - static_cast<long>(from / kColumns);
            const auto dc = static_cast<long>(at % kColumns) - static_cast<long>(from % kColumns);
            return dr * dr + dc * dc;
        };
        std::stable_sort(added.begin(), added.end(), [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
    }
    fieldWord_.insert(fieldWord_.end(), added.begin(), added.end());
    return !added.empty();
}

std::string Announcer::Next(const ScreenImage& screen, SubTicks now) {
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

    std::string said;    // what this screen says
    std::string before;  // a word held back that stopped growing, said first
    bool grew = false;
    const auto hold = [&](std::size_t at, std::string text) {
        if (held_ && held_->at != at) AddLine(before, held_->text);
        held_ = Held{at, std::move(text), now};
        grew = true;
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
                const std::string_view codes(&parts[first], last - first + 1);
                if (SpelledOut(codes)) {
                    hold(first, AsWord(codes));
                } else {
                    // One that only grew at its end (a letter typed) says
                    // what it gained.
                    std::size_t kept = last;  // the last cell it had before
                    while (kept > first && parts_[kept] == ' ') --kept;
                    const bool gained = parts_[from] == parts[from] && parts_[first] == parts[first] && kept < last &&
                                        std::equal(&parts[first], &parts[kept] + 1, &parts_[first]);
                    const std::size_t start = gained ? kept + 1 : first;
                    AddLine(said, Text(std::string_view(&parts[start], last - start + 1), true));
                }
            }
            first = last + 1;
        }
    }
    parts_ = parts;

    // The prompt hides part of the field: what it covers is not gone.
    if (!field) {
        fieldWord_.clear();
    } else if (!prompt && FieldWordGrew(screen)) {
        std::string letters;
        for (const std::size_t at : fieldWord_) letters += static_cast<char>(screen.cells[at].ch);
        hold(kCells, AsWord(letters));
    }

    const std::string value =
        points ? Text(RowCodes(screen, layout_.points.firstRow(), layout_.points.innerColumn(), layout_.points.right() - 1), true)
               : std::string();
    if (value != points_ && (value == "15" || value == "5" || value == "0")) AddLine(said, value + " punten");
    points_ = value;

    if (held_ && !grew && !said.empty()) {
        AddLine(before, held_->text);
        held_.reset();
    }
    AddLine(before, said);
    return before;
}

std::optional<SubTicks> Announcer::Due() const {
    if (!held_) return std::nullopt;
    return held_->since + kStillFor;
}

std::string Announcer::Flush(SubTicks now) {
    if (!held_ || now < held_->since + kStillFor) return {};
    std::string text = std::move(held_->text);
    held_.reset();
    return text;
}

}  // namespace lj::web
