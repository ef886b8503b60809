// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The game screen: its layout for one to three players, the round counter,
// the score panel and the clearing of the message box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/game_screen.h"
#include "support.h"

namespace lj {
namespace {

using test::RowAttr;
using test::RowText;
using test::Table;

// The game screen as the game loop draws it: cleared in 15 on 0, then the
// layout, then the round counter with the scores.
void DrawRound(Table& t, int players, int level, int round, const std::vector<int>& scores) {
    t.gs.PlayerCount = players;
    t.gs.Level = level;
    t.gs.RoundNumber = round;
    // Score is indexed by player number, so the first value goes to Score[1] and slot 0 is left
    // alone.
    for (std::size_t i = 0; i < scores.size(); ++i) t.gs.Score[i + 1] = scores[i];
    // The colours come first because the clear fills with them. Cells that nothing draws on later
    // keep 0x0F, which tells them from the 0x07 of the title and counter.
    t.con.SetColours(15, 0);
    t.con.ClearScreen();
    DrawGameScreen(t.con, t.gs);
    ShowRoundNumber(t.con, t.gs);
}

TEST(GameScreenTest, GoldenScreensForOneTwoAndThreePlayers) {
    struct Case {
        const char* golden;
        int players, level, round;
        std::vector<int> scores;
    };
    const Case cases[] = {
        {"game_screen_1_player", 1, 1, 1, {0}},
        {"game_screen_2_players", 2, 4, 10, {25, 300}},
        {"game_screen_3_players", 3, 6, 10, {300, 0, 25}},
    };
    for (const Case& c : cases) {
        Table t;
        DrawRound(t, c.players, c.level, c.round, c.scores);
        EXPECT_TRUE(test::MatchesGolden(t.con.Image(), c.golden));
    }
}

TEST(GameScreenTest, ScoreLinesStandOnTheirRowsAndTheOthersStayBlank) {
    struct Case {
        int players;
        std::vector<std::string> rows18to20;
    };
    const std::string blank(16, ' ');
    const Case cases[] = {
        {1, {blank, "Speler 1 ....  0", blank}},
        {2, {"Speler 1 ....  0", "Speler 2 ....  0", blank}},
        {3, {"Speler 1 ....  0", "Speler 2 ....  0", "Speler 3 ....  0"}},
    };
    for (const Case& c : cases) {
        Table t;
        // Three scores are set even for one player, so the blank rows must come from PlayerCount
        // and not from missing scores.
        DrawRound(t, c.players, 1, 1, {0, 0, 0});
        for (int r = 18; r <= 20; ++r) {
            EXPECT_EQ(RowText(t.con.Image(), r, 61, 16), c.rows18to20[static_cast<std::size_t>(r - 18)])
                << c.players << " row " << r;
            EXPECT_TRUE(RowAttr(t.con.Image(), r, 60, 18, 0x07));
        }
    }
}

TEST(GameScreenTest, ScoresRightAlignedInThreePositions) {
    Table t;
    DrawRound(t, 3, 1, 1, {0, 25, 300});
    // Columns 59 to 78 hold a bar, a space, the 16 characters of the line, a space and a bar. The
    // number has three positions, so 300 touches the dots.
    EXPECT_EQ(RowText(t.con.Image(), 18, 59, 20), "\xBA Speler 1 ....  0 \xBA");
    EXPECT_EQ(RowText(t.con.Image(), 19, 59, 20), "\xBA Speler 2 .... 25 \xBA");
    EXPECT_EQ(RowText(t.con.Image(), 20, 59, 20), "\xBA Speler 3 ....300 \xBA");
    // A later ShowScores writes over the old figures completely.
    t.gs.Score = {0, 7, 0, 30};
    // Nothing is cleared in between: player 3 goes from 300 to 30, so a padding space has to cover
    // the old 3.
    ShowScores(t.con, t.gs);
    EXPECT_EQ(RowText(t.con.Image(), 18, 61, 16), "Speler 1 ....  7");
    EXPECT_EQ(RowText(t.con.Image(), 20, 61, 16), "Speler 3 .... 30");
}

TEST(GameScreenTest, TitleLineAndRoundCounterKeepTheirColumns) {
    for (int level = 1; level <= 6; ++level) {
        Table t;
        DrawRound(t, 1, level, 1, {0});
        EXPECT_EQ(RowText(t.con.Image(), 2, 4, 19), "LETTERJAGT niveau " + std::to_string(level));
        EXPECT_TRUE(RowAttr(t.con.Image(), 2, 4, 19, 0x07));
        // The title ends in column 22 and the counter starts in 36, so these 13 cells still have
        // the colour of the clear.
        EXPECT_TRUE(RowAttr(t.con.Image(), 2, 23, 13, 0x0F)) << "nothing drawn between title and counter";
    }
    for (const int round : {1, 9, 10}) {
        Table t;
        DrawRound(t, 1, 1, round, {0});
        // Eight characters of label, the digits and four spaces: 13 for round 9, 14 for round 10.
        // The text ends in column 48 or 49, and the cells from there up to 53 must be untouched.
        const int width = round < 10 ? 13 : 14;
        EXPECT_EQ(RowText(t.con.Image(), 2, 36, width), "Woord : " + std::to_string(round) + "    ");
        EXPECT_TRUE(RowAttr(t.con.Image(), 2, 36, width, 0x07));
        EXPECT_TRUE(RowAttr(t.con.Image(), 2, 36 + width, 54 - 36 - width, 0x0F)) << "round " << round;
        EXPECT_EQ(RowText(t.con.Image(), 2, 54, 24), "Door het Letterjagt-team");
    }
}

TEST(GameScreenTest, ClearMessageBoxBlanksOnlyItsInterior) {
    Table t;
    DrawRound(t, 2, 3, 4, {10, 20});
    // Scribble over the whole message box, border included.
    t.con.SetColours(14, 4);
    for (int r = 17; r <= 24; ++r) {
        t.con.SetCursor(r, 3, Cursor::Hidden);
        t.con.PutText(std::string(55, 'X'));
    }
    // A copy, so that the clearing cannot change what the result is compared with.
    ScreenImage before = t.con.Image();
    ClearMessageBox(t.con, t.gs);
    const ScreenImage& after = t.con.Image();
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            // The scribble covers rows 17 to 24 and columns 3 to 57, and the interior lies one
            // cell in from each edge. The rest of the screen, with the X's on the border, must be
            // as before.
            const bool inside = r >= 18 && r <= 23 && c >= 4 && c <= 56;
            const Cell want = inside ? Cell{' ', 0x07} : before.at(r, c);
            ASSERT_EQ(after.at(r, c), want) << r << "," << c;
        }
    }
}

TEST(GameScreenTest, TheFieldFrameTakesTheGridBackground) {
    Table t;
    t.gs.GridBackground = 2;
    DrawRound(t, 1, 1, 1, {0});
    // 0x27 is background 2 in the high half and foreground 7 in the low half.
    for (int r = 3; r <= 16; ++r) EXPECT_TRUE(RowAttr(t.con.Image(), r, 3, 76, 0x27)) << r;
    // Row 17, the top edge of the message box, stays on background 0.
    EXPECT_TRUE(RowAttr(t.con.Image(), 17, 3, 55, 0x07));
}

}  // namespace
}  // namespace lj
