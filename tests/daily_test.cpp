// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The game of the day and the games of a chosen number, played through the
// menus on the headless console: the same choice gives the same ten words
// in the same fields whoever plays and whenever, another gives others; and
// the result of a game of the day as the text to share.
#include "game/daily.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/program.h"
#include "support.h"

namespace lj {
namespace {

using Kind = GameChoice::Kind;

constexpr CalendarDate kPi{2026, 3, 14};

// One round as it is played: who presses his key (0: nobody), that many
// ticks after the legend appeared, and whether he types the word or not.
struct Play {
    int who = 0;
    int delay = 1;
    bool right = true;
};
const Play kEarly{1, 1};   // 30 points at stake
const Play kLate{1, 700};  // 13 points, the first hint letter shown
const Play kNobody{};

struct Played {
    std::vector<std::string> words;
    std::vector<std::vector<std::string>> fields;  // each round's rows
    std::vector<std::string> offered;              // what the program offered to share, in order
    GameState gs;
};

// One game from the main menu with `players` at `level`, the rounds played
// as `rounds` says; with fewer than ten the game is abandoned in the search
// of the next one (whose word and field are kept too). The program starts
// `startTick` ticks into the day.
Played PlayOneGame(GameChoice choice, CalendarDate date, int players, int level, const std::vector<Play>& rounds,
                   std::int64_t startTick = 0, const WordSource& words = {}) {
    Played run;
    HeadlessBackend backend({.tickOfDayAtStart = startTick});
    Console con(backend);
    GameState& gs = run.gs;
    backend.When(test::kMainMenu, "1")
        .When(test::kCountMenu, std::to_string(players))
        .When(test::kLevelMenu, std::to_string(level));
    const int played = static_cast<int>(rounds.size());
    for (int r = 1; r <= std::min(played + 1, 10); ++r) {
        const auto searching = [&gs, r](const ScreenImage& s) { return test::kSearching(s) && gs.RoundNumber == r; };
        const Play play = r <= played ? rounds[static_cast<std::size_t>(r - 1)] : Play{};
        const bool abandon = r > played;
        backend.When(
            searching,
            [&run, &gs, play, abandon] {
                run.words.push_back(gs.HiddenWord);
                std::vector<std::string> rows;
                for (int row = 1; row <= kGridRows; ++row)
                    rows.emplace_back(&gs.Grid[static_cast<std::size_t>(row)][1], static_cast<std::size_t>(gs.GridWidth));
                run.fields.push_back(rows);
                return abandon ? key::Esc : play.who == 0 ? "" : std::to_string(play.who);
            },
            abandon ? 1 : play.delay);
        if (abandon) {
            backend.When(test::kAbortPrompt, "j", 1);
        } else if (play.who != 0) {
            backend.When(
                test::kAnswerBox, [&gs, play] { return (play.right ? gs.HiddenWord : "QQQQQQQQQ") + key::Enter; }, 3);
        }
    }
    if (played == 10) backend.When(test::kResults, "x", 2);
    backend.When(test::kMainMenu, "9");
    const Games games{.choice = choice,
                      .today = [date] { return date; },
                      .share = [&run](const std::string& text) { run.offered.push_back(text); }};
    EXPECT_EQ(RunProgram(con, gs, words, games), 0);
    EXPECT_EQ(backend.Pending(), 0u);
    return run;
}

// The first word and field of a game, the game abandoned there.
Played FirstRound(GameChoice choice, CalendarDate date, int level, std::int64_t startTick = 0) {
    return PlayOneGame(choice, date, 1, level, {}, startTick);
}

const std::vector<Play> kAllFound(10, kEarly);

TEST(DailyTest, DayNumbersAndSeeds) {
    EXPECT_EQ(DayNumber({2026, 3, 14}), 20260314u);
    EXPECT_EQ(DayNumber({2031, 12, 1}), 20311201u);
    EXPECT_EQ(GeneratorSeed(20260314, 3), 202603143.0);
    EXPECT_EQ(GeneratorSeed(0, 1), 1.0);
    // The largest number still gives a seed of its own at every level.
    EXPECT_EQ(GeneratorSeed(kMaxGameNumber, 6), 9999999999996.0);
    EXPECT_NE(GeneratorSeed(kMaxGameNumber, 6), GeneratorSeed(kMaxGameNumber, 5));
}

TEST(DailyTest, EveryonePlayingTheDaysGameAtALevelGetsTheSameWordsAndFields) {
    const Played solo = PlayOneGame({Kind::Day}, kPi, 1, 3, kAllFound);
    // Three players, another time of the day, other rounds won and lost.
    const Played trio =
        PlayOneGame({Kind::Day}, kPi, 3, 3,
                    {kLate, {2, 1}, {3, 5, false}, kNobody, kEarly, {2, 300}, kNobody, kNobody, kEarly, {3, 1}}, 5'000'000 / 11);
    ASSERT_EQ(solo.words.size(), 10u);
    EXPECT_EQ(solo.words, trio.words);
    EXPECT_EQ(solo.fields, trio.fields);
    // The game of the day is the game of its number.
    EXPECT_EQ(PlayOneGame({Kind::Numbered, 20260314}, kPi, 2, 3, kAllFound).fields, solo.fields);
    // Ten rounds, not one field twice.
    for (std::size_t i = 0; i < solo.fields.size(); ++i)
        for (std::size_t j = i + 1; j < solo.fields.size(); ++j) EXPECT_NE(solo.fields[i], solo.fields[j]) << i << " " << j;
}

TEST(DailyTest, AnotherDayOrLevelIsAnotherGame) {
    const Played day = FirstRound({Kind::Day}, kPi, 3);
    for (const auto& [date, level] : std::vector<std::pair<CalendarDate, int>>{
             {{2026, 3, 15}, 3}, {{2027, 3, 14}, 3}, {{2026, 4, 14}, 3}, {kPi, 1}, {kPi, 4}, {kPi, 5}}) {
        const Played other = FirstRound({Kind::Day}, date, level);
        EXPECT_NE(other.fields.front(), day.fields.front())
            << date.year << "-" << date.month << "-" << date.day << " level " << level;
    }
}

// The same everywhere the game runs: these are the words the generator,
// the word list and the seed rule give, in the terminal and the page alike.
TEST(DailyTest, TheFirstWordOfSomeDays) {
    struct Case {
        CalendarDate date;
        int level;
        const char* word;
    };
    const std::vector<Case> cases = {
        {{2026, 1, 1}, 1, "ONDERNEMER"}, {{2026, 3, 14}, 1, "VERDUISTEREN"}, {{2026, 3, 14}, 3, "DOORNROOSJE"},
        {{2026, 3, 14}, 6, "VADERLAND"}, {{2026, 12, 31}, 2, "AUTOMOBIEL"},  {{2028, 2, 29}, 4, "PANNEKOEK"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstRound({Kind::Day}, c.date, c.level).words.front(), c.word)
            << c.date.year << "-" << c.date.month << "-" << c.date.day << " level " << c.level;
    }
}

// The whole first field of one game, as the page must show it too.
TEST(DailyTest, TheFirstFieldOfGame2026AtLevel3) {
    const Played run = FirstRound({Kind::Numbered, 2026}, kPi, 3);
    EXPECT_EQ(run.words.front(), "BROMFIETS");
    EXPECT_EQ(run.fields.front(), test::kGame2026Level3);
}

TEST(DailyTest, AChosenNumberIsTheSameGameTwiceWhenever) {
    const Played first = PlayOneGame({Kind::Numbered, 42}, kPi, 1, 2, kAllFound, 100);
    const Played again = PlayOneGame({Kind::Numbered, 42}, {2030, 1, 1}, 2, 2, {kNobody, kLate, {2, 40}}, 1'000'000);
    ASSERT_EQ(again.words.size(), 4u);
    EXPECT_EQ(std::vector(first.words.begin(), first.words.begin() + 4), again.words);
    EXPECT_EQ(std::vector(first.fields.begin(), first.fields.begin() + 4), again.fields);
    EXPECT_NE(FirstRound({Kind::Numbered, 43}, kPi, 2).fields.front(), first.fields.front());
    EXPECT_NE(FirstRound({Kind::Numbered, 42}, kPi, 1).fields.front(), first.fields.front());
    // Nothing of a chosen or random game is offered to share.
    EXPECT_TRUE(first.offered.empty());
}

TEST(DailyTest, WithoutAChoiceEveryGameIsSeededFromTheClock) {
    const Played early = FirstRound({}, kPi, 3, 1000);
    const Played late = FirstRound({}, kPi, 3, 1001);
    EXPECT_NE(early.fields.front(), late.fields.front());
    EXPECT_NE(FirstRound({}, kPi, 3, 600000).fields.front(), early.fields.front());
    // Started at the same moment, two runs play alike, as they always did.
    EXPECT_EQ(FirstRound({}, kPi, 3, 1000).fields.front(), early.fields.front());
}

TEST(DailyTest, AnOwnListPlaysTheDaysGameToo) {
    const std::vector<std::string> list = {"AQUAPLANING", "VYFHONDERD", "SNEEUWBAL", "ZWANGERSCHAP", "KERSTBOOM", "PANNEKOEK"};
    const WordSource words = [&list] { return list; };
    const Played one = PlayOneGame({Kind::Day}, kPi, 1, 2, kAllFound, 0, words);
    const Played two = PlayOneGame({Kind::Day}, kPi, 3, 2, {kNobody, kNobody}, 77777, words);
    EXPECT_EQ(std::vector(one.fields.begin(), one.fields.begin() + 3), two.fields);
    EXPECT_NE(PlayOneGame({Kind::Day}, {2026, 3, 13}, 1, 2, {}, 0, words).fields.front(), one.fields.front());
}

// A program left running over midnight plays the next day's game next.
TEST(DailyTest, TheDateIsTakenAsEachGameStarts) {
    HeadlessBackend backend;
    Console con(backend);
    GameState gs;
    std::vector<CalendarDate> dates = {kPi, {2026, 3, 15}};
    std::vector<std::string> firstWords;
    for (int game = 0; game < 2; ++game) {
        backend.When(test::kMainMenu, "1").When(test::kCountMenu, "1").When(test::kLevelMenu, "3");
        backend.When(test::kSearching, [&] {
            firstWords.push_back(gs.HiddenWord);
            return key::Esc;
        });
        backend.When(test::kAbortPrompt, "j");
    }
    backend.When(test::kMainMenu, "9");
    std::size_t asked = 0;
    const Games games{.choice = {Kind::Day}, .today = [&] { return dates.at(asked++); }, .share = {}};
    EXPECT_EQ(RunProgram(con, gs, {}, games), 0);
    EXPECT_EQ(asked, 2u);
    ASSERT_EQ(firstWords.size(), 2u);
    EXPECT_EQ(firstWords[0], FirstRound({Kind::Day}, kPi, 3).words.front());
    EXPECT_EQ(firstWords[1], FirstRound({Kind::Day}, {2026, 3, 15}, 3).words.front());
}

TEST(DailyTest, TheSignOfARound) {
    struct Case {
        RoundEnd round;
        int player;
        RoundSign sign;
    };
    const std::vector<Case> cases = {
        {{1, 30, true}, 1, RoundSign::Early},   {{1, 16, true}, 1, RoundSign::Early},  {{1, 15, true}, 1, RoundSign::Late},
        {{1, 1, true}, 1, RoundSign::Late},     {{1, 30, true}, 2, RoundSign::Missed}, {{2, 20, false}, 2, RoundSign::Missed},
        {{2, 20, false}, 1, RoundSign::Missed}, {{0, 0, false}, 1, RoundSign::Missed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SignOf(c.round, c.player), c.sign)
            << c.round.buzzer << " " << c.round.value << " " << c.round.correct << " for " << c.player;
    }
}

TEST(DailyTest, TheTextToShare) {
    const RoundEnd early{1, 24, true}, late{1, 9, true}, none{}, wrong{1, 20, false}, second{2, 28, true}, third{3, 3, true};
    struct Case {
        DayResult result;
        const char* text;
    };
    const std::vector<Case> cases = {
        {{kPi, 3, 1, {early, late, none, wrong, early, early, early, early, late, none}, {0, 150}},
         "LETTERJAGT van 14 maart 2026, niveau 3\n"
         "🟩🟨⬜⬜🟩🟩🟩🟩🟨⬜ 150 punten\n"},
        {{{2027, 1, 2}, 6, 1, std::vector<RoundEnd>(10, none), {0, 0}},
         "LETTERJAGT van 2 januari 2027, niveau 6\n⬜⬜⬜⬜⬜⬜⬜⬜⬜⬜ 0 punten\n"},
        {{{2026, 12, 31}, 1, 1, {late}, {0, 1}}, "LETTERJAGT van 31 december 2026, niveau 1\n🟨 1 punt\n"},
        {{{2026, 5, 9}, 2, 2, {early, second, wrong, none}, {0, 24, 48}},
         "LETTERJAGT van 9 mei 2026, niveau 2\n"
         "Speler 1: 🟩⬜⬜⬜ 24 punten\n"
         "Speler 2: ⬜🟩⬜⬜ 48 punten\n"},
        {{kPi, 5, 3, {third, second, early, none}, {0, 24, 28, 3}},
         "LETTERJAGT van 14 maart 2026, niveau 5\n"
         "Speler 1: ⬜⬜🟩⬜ 24 punten\n"
         "Speler 2: ⬜🟩⬜⬜ 28 punten\n"
         "Speler 3: 🟨⬜⬜⬜ 3 punten\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShareText(c.result), c.text);
        EXPECT_TRUE(test::SafeOnATerminal(ShareText(c.result)));
    }
}

// Whole games of the day as players play them, and the text each offers
// while its results are shown ("" once a key has ended them).
TEST(DailyTest, TheResultOfScriptedGamesOfTheDay) {
    struct Case {
        int players;
        int level;
        std::vector<Play> rounds;
        const char* text;
    };
    const Play second{2, 1}, third{3, 1}, wrong1{1, 1, false}, wrong2{2, 1, false}, late3{3, 700};
    const std::vector<Case> cases = {
        {1,
         3,
         {kEarly, kLate, kNobody, wrong1, kEarly, kEarly, kLate, kNobody, kEarly, kEarly},
         "LETTERJAGT van 14 maart 2026, niveau 3\n"
         "🟩🟨⬜⬜🟩🟩🟨⬜🟩🟩 176 punten\n"},
        // A wrong answer gives the others the points, not a sign.
        {2,
         1,
         {kEarly, second, wrong2, kLate, kNobody, second, wrong1, kEarly, {2, 700}, kEarly},
         "LETTERJAGT van 14 maart 2026, niveau 1\n"
         "Speler 1: 🟩⬜⬜🟨⬜⬜⬜🟩⬜🟩 133 punten\n"
         "Speler 2: ⬜🟩⬜⬜⬜🟩⬜⬜🟨⬜ 103 punten\n"},
        {3,
         6,
         {third, second, kEarly, late3, wrong1, kNobody, second, third, kLate, wrong2},
         "LETTERJAGT van 14 maart 2026, niveau 6\n"
         "Speler 1: ⬜⬜🟩⬜⬜⬜⬜⬜🟨⬜ 73 punten\n"
         "Speler 2: ⬜🟩⬜⬜⬜⬜🟩⬜⬜⬜ 90 punten\n"
         "Speler 3: 🟩⬜⬜🟨⬜⬜⬜🟩⬜⬜ 133 punten\n"},
    };
    for (const Case& c : cases) {
        const Played run = PlayOneGame({Kind::Day}, kPi, c.players, c.level, c.rounds);
        ASSERT_EQ(run.offered.size(), 2u) << c.players;
        EXPECT_EQ(run.offered[0], c.text) << c.players;
        EXPECT_EQ(run.offered[1], "") << c.players;
    }
    // A game left before its end has no result.
    EXPECT_TRUE(PlayOneGame({Kind::Day}, kPi, 2, 3, {kEarly, kLate}).offered.empty());
}

}  // namespace
}  // namespace lj
