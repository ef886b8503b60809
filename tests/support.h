// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Helpers shared by the tests: a headless game to play on, rows of the
// screen as text, and golden screens.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/headless.h"
#include "console/console.h"
#include "console/keys.h"
#include "render/font.h"
#include "screens_shown.h"
#include "state/game_state.h"

namespace lj::test {

// A console on the headless backend with a fresh GameState, the defaults
// set and the word list loaded, as after start-up.
struct Table {
    explicit Table(HeadlessBackend::Options options = {});
    HeadlessBackend backend;
    Console con{backend};
    GameState gs;
};

// Row `row` (or `length` cells of it from `column`) as code page 437 bytes.
std::string RowText(const ScreenImage& screen, int row, int column = 1, int length = kColumns);
// The attribute byte of every cell of that stretch must be `attr`.
::testing::AssertionResult RowAttr(const ScreenImage& screen, int row, int column, int length, int attr);

// Compares the screen with tests/golden/<name>.txt (see DumpScreen). Run the
// tests with LJ_UPDATE_GOLDEN=1 to write the files anew, then read the diff.
::testing::AssertionResult MatchesGolden(const ScreenImage& screen, const std::string& name);
// The same for any text: tests/golden/<name>.txt holds exactly `actual`.
::testing::AssertionResult MatchesGoldenText(const std::string& actual, const std::string& name);

// Tones as (start tick, Hz, length in 1/32 tick), for readable comparisons.
struct ToneAt {
    double tick;
    int hz;
    SubTicks length;
    friend bool operator==(const ToneAt&, const ToneAt&) = default;
};
std::ostream& operator<<(std::ostream& out, const ToneAt& t);
std::vector<ToneAt> TonesOf(const HeadlessBackend& backend);
// Only the tones of one frequency.
std::vector<ToneAt> TonesOfHz(const HeadlessBackend& backend, int hz);
// How many KeyClicks (200 Hz for 2 ticks) were played.
int Clicks(const HeadlessBackend& backend);

// Keys for a script entry that first keeps the screen as the program last
// showed it, at the moment the keys are delivered.
HeadlessBackend::KeySource Capture(const HeadlessBackend& backend, ScreenImage& into, std::string keys = "");

// Keys as a reader can tell them apart in a failure message: one per word,
// printable characters as they are, other bytes as <n>, extended keys as
// <0,n>.
std::string Printable(const std::vector<std::string>& keys);
// The same for a run of keys written back to back ("WOORD" + key::Enter).
std::string PrintableRun(const std::string& run);

// The colours a cell written now would get: those left current. Writes a
// blank at row 25, column 1 to find out.
int CurrentAttr(Console& con);

// Where `screen` does not show the field of `gs` (each letter white on the
// grid's blue at its place): the first such cell, or "" when it shows it.
std::string FieldMismatch(const ScreenImage& screen, const GameState& gs);

// a-z for A-Z: how a player may type the word.
std::string SmallLetters(std::string s);

// The game screen drawn and a word hidden, as the game loop leaves it just
// before the search: `word` empty takes the word the seed chooses.
void PrepareRound(Table& t, int players, int level = 1, double seed = 42, const std::string& word = "");

// The first field of game 2026 at level 3 (--zaad 2026), its word
// BROMFIETS in the third row: the same on the headless console, in the
// terminal and on the page.
inline const std::vector<std::string> kGame2026Level3 = {
    "OEZYXLHCVNIECLKLMDFJYMOK", "FIXVLGACKZUYILSQGWVNOYXE", "KRGRDGXMMYABROMFIETSAAAS", "MPLVBALIWSDEWILTCEPPKNTA",
    "ODKDVBZNHUYLUIALIZEQGRMX", "OHZQLNZXKYLPIJDACLCDISGS", "PWNKFKLRGJGJCDOJGIEMPJLC", "SIIQIUZWMDJXMGOBJCEAMOIT",
    "RCIXTPFEAXZXLQPALODCPBOA", "VCHCFPXDRJJKAFLNVNAENRBC", "PCSFWBNQMVEOAXBSMWEEXWKI", "AMTYPPRIYSTVNVQRQXDAFLLL",
};

// A directory of its own for a test's files (a new one each time, under the
// temporary directory), removed with everything in it when the test ends.
struct TempDir {
    explicit TempDir(const std::string& name);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Writes `bytes` to the file `name` in it; returns the file's path.
    std::string Write(const std::string& name, std::string_view bytes) const;
    std::filesystem::path path;
};

// The console font of Debian's console-data, as the game reads it; a test
// failure when it cannot be read.
const vga::Font& DebianFont();

// Nothing in `text` (lines of our own) can act on a terminal: no C0 or C1
// control, no DEL, nothing that is not UTF-8.
::testing::AssertionResult SafeOnATerminal(const std::string& text);

}  // namespace lj::test
