// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The results screen: ranking with its tie orders, the layout, and the key
// that ends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/results.h"
#include "support.h"

namespace lj {
namespace {

using test::RowText;
using test::Table;

// Score is indexed by player number from 1, so scores[0] goes to Score[1]. Entry 0 and those
// beyond the list keep what they had.
void SetScores(Table& t, const std::vector<int>& scores) {
    t.gs.PlayerCount = static_cast<int>(scores.size());
    for (std::size_t i = 0; i < scores.size(); ++i) t.gs.Score[i + 1] = scores[i];
}

TEST(ResultsTest, RanksByTotalWithTheTieOrdersOfTheExchangeSort) {
    struct Case {
        std::vector<int> scores;   // of players 1, 2, 3
        std::vector<int> players;  // in place order
    };
    // An exchange sort that swaps only for a strictly higher later score gives these orders. For
    // 10, 10, 20, player 3 changes places with player 1, which leaves 2 before 1, and those equal
    // scores are not swapped again.
    const Case cases[] = {
        {{40}, {1}},
        {{0, 0}, {1, 2}},
        {{5, 9}, {2, 1}},
        {{9, 5}, {1, 2}},
        {{40, 120, 75}, {2, 3, 1}},
        {{10, 10, 20}, {3, 2, 1}},  // the one tie that puts the higher number first
        {{20, 10, 20}, {1, 3, 2}},
        {{10, 20, 20}, {2, 3, 1}},
        {{20, 20, 10}, {1, 2, 3}},
        {{10, 20, 10}, {2, 1, 3}},
        {{7, 7, 7}, {1, 2, 3}},
        {{0, 300, 0}, {2, 1, 3}},
    };
    for (const Case& c : cases) {
        Table t;
        SetScores(t, c.scores);
        const auto scoreBefore = t.gs.Score;
        // Queued beforehand, since ShowResults returns only after a key.
        t.backend.At(1, "x");
        ShowResults(t.con, t.gs);
        const ScreenImage& s = t.con.Image();
        std::string trace;
        for (int v : c.scores) trace += std::to_string(v) + " ";
        SCOPED_TRACE(trace);
        // Rows 15 to 17 are checked for any number of players, so a place nobody holds must be
        // blank.
        for (std::size_t place = 1; place <= 3; ++place) {
            const int row = 14 + static_cast<int>(place);
            if (place > c.players.size()) {
                EXPECT_EQ(RowText(s, row, 5, 71), std::string(71, ' ')) << "row " << row;
                continue;
            }
            const int player = c.players[place - 1];
            const std::string points = std::to_string(c.scores[static_cast<std::size_t>(player - 1)]);
            // Points are right-aligned in four columns, 40 with two spaces before it and 120 with
            // one, which keeps the text 29 wide.
            EXPECT_EQ(RowText(s, row, 26, 29), " " + std::to_string(place) + ".  Speler " + std::to_string(player) +
                                                   " ..........." + std::string(4 - points.size(), ' ') + points)
                << "place " << place;
        }
        EXPECT_EQ(t.gs.Score, scoreBefore) << "Score keeps its order";
        EXPECT_TRUE(t.backend.Tones().empty());
    }
}

TEST(ResultsTest, GoldenScreenOfThreePlayers) {
    Table t;
    SetScores(t, {40, 120, 0});
    t.backend.At(1, "x");
    ShowResults(t.con, t.gs);
    EXPECT_TRUE(test::MatchesGolden(t.con.Image(), "results_3_players"));
}

TEST(ResultsTest, OnlyAKeyPressedWhileShownEndsItAndAnyKeyWill) {
    for (const std::string& k : {std::string("a"), key::Esc, key::Enter, key::Space, key::PgDn, key::F10}) {
        Table t;
        SetScores(t, {10, 20});
        // The keys at tick 0 are there before the screen waits, those at 40 arrive while it does.
        // Ending at 40 shows the first were dropped, and the z left over shows that a key such as
        // F10 is taken whole.
        t.backend.At(0, "12" + key::Esc).At(40, k + "z");
        ShowResults(t.con, t.gs);
        EXPECT_EQ(t.backend.NowTick(), 40) << "typed-ahead keys do not end it";
        EXPECT_EQ(t.con.PollKey(), "z") << "one key is taken, the next stays";
        EXPECT_TRUE(t.backend.Tones().empty());
    }
}

}  // namespace
}  // namespace lj
