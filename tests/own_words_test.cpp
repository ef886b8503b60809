// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Whole games with the player's own word list instead of the built-in one.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/letter_field.h"
#include "game/program.h"
#include "game/word_list.h"
#include "support.h"

namespace lj {
namespace {

// Plays one game of ten rounds from the main menu, every word found, and
// returns the word of each round.
std::vector<std::string> PlayAGame(const std::vector<std::string>& words, int level, GameState& gs) {
    HeadlessBackend backend;
    Console con(backend);
    std::vector<std::string> hidden;
    backend.When(test::kMainMenu, "1").When(test::kCountMenu, "1").When(test::kLevelMenu, std::to_string(level));
    for (int round = 1; round <= 10; ++round) {
        backend
            .When(
                test::kSearching,
                [&] {
                    hidden.push_back(gs.HiddenWord);
                    return std::string("1");
                },
                1)
            .When(
                test::kAnswerBox, [&] { return test::SmallLetters(gs.HiddenWord) + key::Enter; }, 3);
    }
    backend.When(test::kResults, "x", 2).When(test::kMainMenu, "9");
    EXPECT_EQ(RunProgram(con, gs, words), 0);
    EXPECT_EQ(backend.Pending(), 0u);
    EXPECT_EQ(gs.Score[1], 300);  // every round could be played and won
    return hidden;
}

TEST(OwnWordsTest, EveryRoundHidesAWordOfTheList) {
    const std::vector<std::string> words = {"AQUAPLANING", "VYFHONDERD", "SNEEUWBAL", "ZWANGERSCHAP"};
    for (const int level : {1, 6}) {
        GameState gs;
        const auto hidden = PlayAGame(words, level, gs);
        EXPECT_EQ(gs.WordCount, 4);
        EXPECT_EQ(gs.WordList, (std::vector<std::string>{"", "AQUAPLANING", "VYFHONDERD", "SNEEUWBAL", "ZWANGERSCHAP"}));
        ASSERT_EQ(hidden.size(), 10u);
        std::set<std::string> seen;
        for (const auto& w : hidden) {
            EXPECT_NE(std::find(words.begin(), words.end(), w), words.end()) << w;
            seen.insert(w);
        }
        EXPECT_GT(seen.size(), 1u);
    }
}

TEST(OwnWordsTest, AListOfOneWordRepeats) {
    GameState gs;
    const auto hidden = PlayAGame({"KERSTBOOM"}, 2, gs);
    EXPECT_EQ(gs.WordCount, 1);
    EXPECT_EQ(hidden, std::vector<std::string>(10, "KERSTBOOM"));
}

TEST(OwnWordsTest, WithoutAListTheBuiltInWordsArePlayed) {
    HeadlessBackend backend;
    Console con(backend);
    GameState gs;
    backend.When(test::kMainMenu, "9");
    EXPECT_EQ(RunProgram(con, gs), 0);
    EXPECT_EQ(gs.WordCount, 775);
    ASSERT_EQ(gs.WordList.size(), 776u);
    EXPECT_EQ(gs.WordList[1], "AANGENAAM");
    EXPECT_EQ(gs.WordList[775], "ZWANGERSCHAP");
}

// The word of a round is drawn as ever, over WordCount words: one draw of
// the generator each, so a seed gives the same rounds as it always has.
TEST(OwnWordsTest, ChooseWordDrawsOnceOverTheWordsLoaded) {
    test::Table t;
    const std::vector<std::string> words = {"KERSTBOOM", "SNEEUWBAL", "VYFHONDERD"};
    LoadOwnWordList(t.gs, words);
    t.con.SeedRandom(7);
    std::vector<std::string> drawn;
    for (int i = 0; i < 12; ++i) {
        ChooseWord(t.con, t.gs);
        drawn.push_back(t.gs.HiddenWord);
    }
    // Recorded from the game with seed 7.
    EXPECT_EQ(drawn, (std::vector<std::string>{"KERSTBOOM", "KERSTBOOM", "VYFHONDERD", "VYFHONDERD", "VYFHONDERD", "VYFHONDERD",
                                               "SNEEUWBAL", "SNEEUWBAL", "SNEEUWBAL", "KERSTBOOM", "KERSTBOOM", "KERSTBOOM"}));
    // Every word of the list comes up, and nothing else.
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        ChooseWord(t.con, t.gs);
        seen.insert(t.gs.HiddenWord);
    }
    EXPECT_EQ(seen, std::set<std::string>(words.begin(), words.end()));
}

}  // namespace
}  // namespace lj
