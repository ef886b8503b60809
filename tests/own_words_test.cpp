// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Whole games with the player's own word list instead of the built-in one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/letter_field.h"
#include "game/program.h"
#include "game/word_list.h"
#include "support.h"

namespace lj {
namespace {

// Plays `games` games of ten rounds from the main menu, every word found,
// and returns the words of each game's rounds. `atSearch`, when given, is
// called as each round's search starts (game and round from 1).
std::vector<std::vector<std::string>> PlayGames(const WordSource& words, int games, int level, GameState& gs,
                                                const std::function<void(int, int)>& atSearch = {}) {
    HeadlessBackend backend;
    Console con(backend);
    std::vector<std::vector<std::string>> hidden(static_cast<std::size_t>(games));
    for (int game = 1; game <= games; ++game) {
        backend.When(test::kMainMenu, "1").When(test::kCountMenu, "1").When(test::kLevelMenu, std::to_string(level));
        for (int round = 1; round <= 10; ++round) {
            backend
                .When(
                    test::kSearching,
                    [&, game, round] {
                        hidden[static_cast<std::size_t>(game - 1)].push_back(gs.HiddenWord);
                        if (atSearch) atSearch(game, round);
                        return std::string("1");
                    },
                    1)
                .When(
                    test::kAnswerBox, [&] { return test::SmallLetters(gs.HiddenWord) + key::Enter; }, 3);
        }
        backend.When(test::kResults, "x", 2);
    }
    backend.When(test::kMainMenu, "9");
    EXPECT_EQ(RunProgram(con, gs, words), 0);
    EXPECT_EQ(backend.Pending(), 0u);
    EXPECT_EQ(gs.Score[1], 300);  // every round of the last game could be played and won
    return hidden;
}

std::vector<std::string> PlayAGame(const std::vector<std::string>& words, int level, GameState& gs) {
    return PlayGames([&] { return words; }, 1, level, gs).front();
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

// The page lets the player choose another list at any time: a game plays
// to its end with the list it started with, and the next one takes the
// list chosen meanwhile, the built-in words included.
TEST(OwnWordsTest, AListChosenDuringAGamePlaysFromTheNextGameOn) {
    const std::vector<std::vector<std::string>> lists = {{"KERSTBOOM"}, {"SNEEUWBAL", "VYFHONDERD"}, {}};
    std::size_t chosen = 0;
    int asked = 0;
    const WordSource source = [&] {
        ++asked;
        return lists[chosen];
    };
    GameState gs;
    const auto hidden = PlayGames(source, 3, 1, gs, [&](int game, int round) {
        if (round == 3) chosen = static_cast<std::size_t>(game);  // the next list, in the middle of a game
    });
    EXPECT_EQ(asked, 4);  // at the start, and as each game starts
    EXPECT_EQ(hidden[0], std::vector<std::string>(10, "KERSTBOOM"));
    for (const std::string& w : hidden[1]) EXPECT_TRUE(w == "SNEEUWBAL" || w == "VYFHONDERD") << w;
    std::set<std::string> third(hidden[2].begin(), hidden[2].end());
    EXPECT_GT(third.size(), 5u);
    for (const std::string& w : third) EXPECT_FALSE(w == "KERSTBOOM" || w == "SNEEUWBAL" || w == "VYFHONDERD") << w;
    EXPECT_EQ(gs.WordCount, 775);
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
