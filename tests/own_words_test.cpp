// Whole games with the player's own word list instead of the built-in one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/letter_field.h"
#include "game/program.h"
#include "game/word_list.h"
#include "support.h"

namespace lj {
namespace {

const auto kMenuShown = HeadlessBackend::RowContains(20, "Kies een mogelijkheid");
const auto kCountMenu = HeadlessBackend::RowContains(20, "Kies het aantal spelers");
const auto kLevelMenu = HeadlessBackend::RowContains(20, "Kies het spelniveau");
const auto kLegend = HeadlessBackend::RowContains(18, "DRUK OP DE VOLGENDE TOETS");
const auto kAnswerBox = HeadlessBackend::RowContains(21, "Woord:");
const auto kResults = HeadlessBackend::RowContains(21, "Druk op een toets");

// Plays one game of ten rounds from the main menu, every word found, and
// returns the word of each round.
std::vector<std::string> PlayAGame(const std::vector<std::string>& words, int level, GameState& gs) {
    HeadlessBackend backend;
    Console con(backend);
    std::vector<std::string> hidden;
    backend.When(kMenuShown, "1").When(kCountMenu, "1").When(kLevelMenu, std::to_string(level));
    for (int round = 1; round <= 10; ++round) {
        backend.When(kLegend, [&] { hidden.push_back(gs.HiddenWord); return std::string("1"); }, 1)
            .When(kAnswerBox, [&] { return test::SmallLetters(gs.HiddenWord) + key::Enter; }, 3);
    }
    backend.When(kResults, "x", 2).When(kMenuShown, "9");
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
    backend.When(kMenuShown, "9");
    EXPECT_EQ(RunProgram(con, gs), 0);
    EXPECT_EQ(gs.WordCount, 775);
    ASSERT_EQ(gs.WordList.size(), 776u);
    EXPECT_EQ(gs.WordList[1], "AANGENAAM");
    EXPECT_EQ(gs.WordList[775], "ZWANGERSCHAP");
}

// The word of a round is drawn as ever, over WordCount words: one draw,
// each word equally likely.
TEST(OwnWordsTest, ChooseWordDrawsOnceOverTheWordsLoaded) {
    test::Table t;
    test::Table ref;
    const std::vector<std::string> words = {"KERSTBOOM", "SNEEUWBAL", "VYFHONDERD"};
    LoadOwnWordList(t.gs, words);
    t.con.SeedRandom(7);
    ref.con.SeedRandom(7);
    std::vector<int> counts(4);
    for (int i = 0; i < 3000; ++i) {
        ChooseWord(t.con, t.gs);
        const int index = 1 + static_cast<int>(std::floor(3 * ref.con.Random()));
        ASSERT_EQ(t.gs.HiddenWord, words[static_cast<std::size_t>(index - 1)]);
        ++counts[static_cast<std::size_t>(index)];
    }
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(counts[static_cast<std::size_t>(i)], 1000, 100) << i;
}

}  // namespace
}  // namespace lj
