// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The screen read as a player reads it: its text for assistive technology,
// what of each new screen to announce, and the menu choice a tap on it
// lands on. Pure functions of the cells; the web backend hands their
// results to the page (web/reader.js, the on-screen keys).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/types.h"

namespace lj::web {

// The parts of the game screen that are announced apart. Each counts only
// while its double-line frame stands on the screen.
struct ReaderLayout {
    ScreenBox field;   // the letters, new every round: never announced, but
                       // for the word shown in them and
    ScreenBox prompt;  // for a prompt drawn over them
    ScreenBox points;  // the points at stake: only 15, 5 and 0 are announced
};

// The 25 rows as UTF-8 text, one a line. Frames, shades and blocks are
// pictures, not words: they part a row's texts, which stand apart by a tab
// (boxes side by side are read apart), and each text's blanks at either end
// are dropped.
std::string ScreenText(const ScreenImage& screen);

// The digit of the menu choice ("1. Letterjagt spelen") on the line of
// cell (row, column): the run of its row between frames, when that reads a
// digit, a full stop, one blank and a word. '\0' for none.
char MenuChoiceAt(const ScreenImage& screen, int row, int column);

// Follows the screens as they are shown and says what to announce of each:
// the text of every part that changed, in reading order, one a line. A part
// is a run of a row between frames; the letter field and the points at
// stake are left out, but for the points when they reach 15, 5 or 0.
//
// A word that appears a letter at a time is said once, as a word: one
// spelled out in capitals a blank apart ("G O E D" is "Goed"), and the
// word shown in the field (its letters on another background than the
// field's, in the order they appear). It is said when it stops growing:
// with the next screen that says anything else, or once it has stood still
// for kStillFor (see Due and Flush).
class Announcer {
public:
    // Longer than the game takes between two letters of a word it shows.
    static constexpr SubTicks kStillFor = StartOfTick(12);

    explicit Announcer(const ReaderLayout& layout) : layout_(layout) {}
    // What to announce of `screen`, shown at `now` (UTF-8), or nothing.
    std::string Next(const ScreenImage& screen, SubTicks now);
    // When a word held back is to be said, if one is.
    std::optional<SubTicks> Due() const;
    // What is due at `now`: the word held back, once it has stood still for
    // kStillFor; otherwise nothing.
    std::string Flush(SubTicks now);

private:
    struct Held {
        std::size_t at;  // its first cell; kCells for the field's word
        std::string text;
        SubTicks since;  // when it last grew
    };
    bool FieldWordGrew(const ScreenImage& screen);

    ReaderLayout layout_;
    // The screen last seen, as Next reads it: a code for each cell, 0 where
    // no part is.
    std::array<char, kCells> parts_{};
    std::string points_;
    // The cells of the word shown in the field, in the order they appeared.
    std::vector<std::size_t> fieldWord_;
    std::optional<Held> held_;
};

}  // namespace lj::web
