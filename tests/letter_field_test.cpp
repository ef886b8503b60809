// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The letter field: the word's line, the random letters, the start cells,
// the hints, the chances of each direction and the order of the draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "game/letter_field.h"
#include "support.h"

namespace lj {
namespace {

using test::Table;

int WidthOf(int level) { return level <= 2 ? 12 : level <= 4 ? 24 : 36; }

char At(const GameState& gs, int row, int column) {
    return gs.Grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// Everything a built field must satisfy, whatever the draws were.
::testing::AssertionResult SoundField(const GameState& gs) {
    const int w = gs.GridWidth;
    const int len = static_cast<int>(gs.HiddenWord.size());
    if (w != WidthOf(gs.Level)) return ::testing::AssertionFailure() << "width " << w << " on level " << gs.Level;
    const bool odd = gs.Level % 2 == 1;
    if (gs.Direction < 1 || gs.Direction > (odd ? 3 : 8))
        return ::testing::AssertionFailure() << "direction " << gs.Direction << " on level " << gs.Level;
    for (int r = 1; r <= kGridRows; ++r)
        for (int c = 1; c <= w; ++c)
            if (At(gs, r, c) < 'A' || At(gs, r, c) > 'Z')
                return ::testing::AssertionFailure() << "cell " << r << "," << c << " is " << int(At(gs, r, c));
    const Step2D step = DirectionStep(gs.Direction);
    for (int i = 0; i < len; ++i) {
        const int r = gs.WordStartRow + i * step.row;
        const int c = gs.WordStartColumn + i * step.column;
        if (r < 1 || r > kGridRows || c < 1 || c > w)
            return ::testing::AssertionFailure() << "letter " << i + 1 << " of " << gs.HiddenWord << " at " << r << "," << c
                                                 << " (direction " << gs.Direction << ")";
        if (At(gs, r, c) != gs.HiddenWord[static_cast<std::size_t>(i)])
            return ::testing::AssertionFailure()
                   << "letter " << i + 1 << " of " << gs.HiddenWord << " is not at " << r << "," << c;
    }
    if (gs.FirstHintIndex < 1 || gs.FirstHintIndex > len || gs.SecondHintIndex < 1 || gs.SecondHintIndex > len ||
        gs.FirstHintIndex == gs.SecondHintIndex)
        return ::testing::AssertionFailure() << "hints " << gs.FirstHintIndex << " and " << gs.SecondHintIndex;
    const auto onWord = [&](int index, int row, int column) {
        return row == gs.WordStartRow + (index - 1) * step.row && column == gs.WordStartColumn + (index - 1) * step.column;
    };
    if (!onWord(gs.FirstHintIndex, gs.FirstHintRow, gs.FirstHintColumn) ||
        !onWord(gs.SecondHintIndex, gs.SecondHintRow, gs.SecondHintColumn))
        return ::testing::AssertionFailure() << "a hint cell is not the cell of its letter";
    return ::testing::AssertionSuccess();
}

// Direction 1 reads left to right; each further one turns an eighth of a
// circle clockwise on the screen (rows grow downwards), to the next cell.
TEST(LetterFieldTest, DirectionsTurnClockwiseFromLeftToRight) {
    for (int d = 1; d <= 8; ++d) {
        const Step2D s = DirectionStep(d);
        EXPECT_TRUE(std::abs(s.column) <= 1 && std::abs(s.row) <= 1 && (s.column != 0 || s.row != 0)) << d;
        const double degrees = std::atan2(s.row, s.column) * 180 / std::acos(-1.0);
        EXPECT_NEAR(std::fmod(degrees + 360, 360), 45.0 * (d - 1), 1e-9) << d;
    }
}

// Many seeded rounds per level: every field is sound, and each direction
// comes up as often as the level's rules give.
TEST(LetterFieldTest, EveryRoundIsSoundAndDirectionsComeWithTheirChances) {
    constexpr int kRounds = 12000;
    const double n = 1.0 / 16, e = 3.0 / 16;
    const std::map<int, std::map<int, double>> chances = {
        {1, {{1, 4.0 / 9}, {2, 1.0 / 9}, {3, 4.0 / 9}}},
        {2, {{1, e}, {2, n}, {3, e}, {4, n}, {5, e}, {6, n}, {7, e}, {8, n}}},
        {3, {{1, 1.0 / 3}, {2, 1.0 / 3}, {3, 1.0 / 3}}},
        {4, {{1, 0.125}, {2, 0.125}, {3, 0.125}, {4, 0.125}, {5, 0.125}, {6, 0.125}, {7, 0.125}, {8, 0.125}}},
        {5, {{1, 1.0 / 3}, {2, 1.0 / 3}, {3, 1.0 / 3}}},
        {6, {{1, 0.125}, {2, 0.125}, {3, 0.125}, {4, 0.125}, {5, 0.125}, {6, 0.125}, {7, 0.125}, {8, 0.125}}},
    };
    for (const auto& [level, expected] : chances) {
        SCOPED_TRACE("level " + std::to_string(level));
        Table t;
        t.con.SeedRandom(1000.0 + level);
        t.gs.Level = level;
        std::map<int, int> seen;
        for (int round = 0; round < kRounds; ++round) {
            ChooseWord(t.con, t.gs);
            BuildGrid(t.con, t.gs);
            ASSERT_TRUE(SoundField(t.gs)) << "round " << round;
            ++seen[t.gs.Direction];
        }
        for (const auto& [d, count] : seen) EXPECT_TRUE(expected.count(d)) << "direction " << d;
        for (const auto& [d, p] : expected) {
            // Six standard deviations: far outside chance, yet a missing
            // redraw (1/3 instead of 1/9, 1/8 instead of 1/16) is far outside it.
            const double share = static_cast<double>(seen[d]) / kRounds;
            EXPECT_NEAR(share, p, 6 * std::sqrt(p * (1 - p) / kRounds)) << "direction " << d;
        }
    }
}

// With each word length and each field width, the start cells seen cover
// exactly the ranges from which the word fits: no start outside them, and
// every start column and start row inside them comes up.
TEST(LetterFieldTest, StartCellsCoverExactlyTheCellsFromWhichTheWordFits) {
    const std::map<int, std::string> words = {{9, "AANGENAAM"}, {10, "AANSPREKEN"}, {11, "ACHTDUIZEND"}, {12, "AANKONDIGING"}};
    for (const int level : {2, 4, 6}) {
        for (const auto& [len, word] : words) {
            SCOPED_TRACE("level " + std::to_string(level) + ", " + word);
            const int w = WidthOf(level);
            Table t;
            t.con.SeedRandom(77.0 * level + len);
            t.gs.Level = level;
            t.gs.HiddenWord = word;
            std::map<int, std::set<int>> columns, rows;
            for (int round = 0; round < 4000; ++round) {
                BuildGrid(t.con, t.gs);
                ASSERT_TRUE(SoundField(t.gs));
                columns[t.gs.Direction].insert(t.gs.WordStartColumn);
                rows[t.gs.Direction].insert(t.gs.WordStartRow);
            }
            ASSERT_EQ(columns.size(), 8u);
            for (int d = 1; d <= 8; ++d) {
                const Step2D s = DirectionStep(d);
                const int c0 = s.column < 0 ? len : 1, c1 = s.column > 0 ? w + 1 - len : w;
                const int r0 = s.row < 0 ? len : 1, r1 = s.row > 0 ? 13 - len : 12;
                std::set<int> wantColumns, wantRows;
                for (int c = c0; c <= c1; ++c) wantColumns.insert(c);
                for (int r = r0; r <= r1; ++r) wantRows.insert(r);
                EXPECT_EQ(columns[d], wantColumns) << "direction " << d;
                EXPECT_EQ(rows[d], wantRows) << "direction " << d;
            }
        }
    }
}

TEST(LetterFieldTest, TwelveLettersOnTheNarrowFieldFillARowAColumnOrADiagonal) {
    for (const int level : {1, 2}) {
        Table t;
        t.con.SeedRandom(5.0 + level);
        t.gs.Level = level;
        t.gs.HiddenWord = "ZWANGERSCHAP";
        std::set<int> directions;
        for (int round = 0; round < 600; ++round) {
            BuildGrid(t.con, t.gs);
            ASSERT_TRUE(SoundField(t.gs));
            const int d = t.gs.Direction;
            directions.insert(d);
            // Start column for the rows, start row for everything else.
            if (d == 1 || d == 5) {
                EXPECT_EQ(t.gs.WordStartColumn, d == 1 ? 1 : 12);
            } else {
                EXPECT_EQ(t.gs.WordStartRow, d <= 4 ? 1 : 12) << d;
            }
            // A diagonal runs from corner to corner.
            if (d % 2 == 0) {
                const Step2D s = DirectionStep(d);
                EXPECT_EQ(t.gs.WordStartColumn, s.column > 0 ? 1 : 12) << d;
                EXPECT_EQ(t.gs.WordStartColumn + 11 * s.column, s.column > 0 ? 12 : 1) << d;
                EXPECT_EQ(t.gs.WordStartRow + 11 * s.row, s.row > 0 ? 12 : 1) << d;
            }
        }
        EXPECT_EQ(directions.size(), level == 1 ? 3u : 8u);
    }
}

// Recorded fields: for each level and a few seeds, the word, its line, the
// hints, every letter of the field, and the next number the generator gives
// (so a draw more or less shows too). Written from the game with
// LJ_UPDATE_GOLDEN=1; any change to the draws or their order changes them.
TEST(LetterFieldTest, RecordedFieldsForEachLevel) {
    for (int level = 1; level <= 6; ++level) {
        std::ostringstream record;
        for (const int seed : {0, 1, 2, 3, 4, 5, 6, 7, 42, 1234}) {
            Table t;
            t.con.SeedRandom(seed);
            t.gs.Level = level;
            ChooseWord(t.con, t.gs);
            BuildGrid(t.con, t.gs);
            record << "seed " << seed << ": " << t.gs.HiddenWord << ", direction " << t.gs.Direction << ", from row "
                   << t.gs.WordStartRow << " column " << t.gs.WordStartColumn << ", hints " << t.gs.FirstHintIndex << " at "
                   << t.gs.FirstHintRow << "," << t.gs.FirstHintColumn << " and " << t.gs.SecondHintIndex << " at "
                   << t.gs.SecondHintRow << "," << t.gs.SecondHintColumn << "\n";
            for (int r = 1; r <= kGridRows; ++r) {
                for (int c = 1; c <= t.gs.GridWidth; ++c) record << At(t.gs, r, c);
                record << "\n";
            }
            char next[32];
            std::snprintf(next, sizeof next, "%.17g", t.con.Random());
            record << "next draw " << next << "\n\n";
            EXPECT_TRUE(SoundField(t.gs)) << "level " << level << ", seed " << seed;
        }
        EXPECT_TRUE(test::MatchesGoldenText(record.str(), "letter_field_level" + std::to_string(level)));
    }
}

TEST(LetterFieldTest, ChooseWordReachesEveryWordWithOneDraw) {
    Table t;
    Table ref;
    t.con.SeedRandom(42);
    ref.con.SeedRandom(42);
    std::set<std::string> seen;
    for (int i = 0; i < 20000; ++i) {
        ChooseWord(t.con, t.gs);
        ref.con.Random();
        ASSERT_EQ(t.con.Random(), ref.con.Random()) << "one draw for the word, at " << i;
        seen.insert(t.gs.HiddenWord);
    }
    EXPECT_EQ(seen.size(), 775u);
}

TEST(LetterFieldTest, CellsStandInEverySecondColumnAboutColumnForty) {
    struct Case {
        int width, row, column, screenRow, screenColumn;
    };
    const Case cases[] = {
        {12, 1, 1, 4, 29}, {12, 12, 12, 15, 51}, {24, 1, 1, 4, 17}, {24, 6, 24, 9, 63}, {36, 1, 1, 4, 5}, {36, 12, 36, 15, 75},
    };
    for (const Case& c : cases) {
        GameState gs;
        gs.GridWidth = c.width;
        EXPECT_EQ(CellScreenPosition(gs, c.row, c.column), std::make_pair(c.screenRow, c.screenColumn))
            << c.width << ": " << c.row << "," << c.column;
    }
}

// A word that cannot lie in twelve rows (or leaves no second hint) is
// refused with a fault instead of writing outside the field or looping.
TEST(LetterFieldTest, AWordThatCannotFitIsRefusedWithAFault) {
    for (const std::string word : {"A", "ABCDEFGHIJKLM", ""}) {
        Table t;
        t.gs.Level = 2;
        t.gs.HiddenWord = word;
        BuildGrid(t.con, t.gs);
        EXPECT_EQ(test::RowText(t.con.Image(), 25, 1, 4), "Fout") << word;
    }
}

}  // namespace
}  // namespace lj
