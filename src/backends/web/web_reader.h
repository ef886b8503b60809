// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// What the page tells assistive technology: the screen as text, and what of
// each new screen to announce. Pure functions of the cells; the web backend
// hands their results to the page (web/reader.js).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/types.h"

namespace lj::web {

// The parts of the game screen that are announced apart. Each counts only
// while its double-line frame stands on the screen.
struct ReaderLayout {
    ScreenBox field;   // the letters, new every round: never announced,
    ScreenBox prompt;  // but for a prompt drawn over them
    ScreenBox points;  // the points at stake: only 15, 5 and 0 are announced
};

// The 25 rows as UTF-8 text, one a line. Frames, shades and blocks are
// pictures, not words: they become blanks, and a row's blanks at either end
// are dropped.
std::string ScreenText(const ScreenImage& screen);

// Follows the screens as they are shown and says what to announce of each:
// the text of every part that changed, in reading order, one a line. A part
// is a run of a row between frames; the letter field and the points at
// stake are left out, but for the points when they reach 15, 5 or 0.
class Announcer {
public:
    explicit Announcer(const ReaderLayout& layout) : layout_(layout) {}
    // What to announce of `screen` (UTF-8), or nothing.
    std::string Next(const ScreenImage& screen);

private:
    ReaderLayout layout_;
    // The screen last seen, as Next reads it: a code for each cell, 0 where
    // no part is.
    std::array<char, kCells> parts_{};
    std::string points_;
};

}  // namespace lj::web
