// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Whole games on the headless console: the scoring, the pauses between
// rounds, abandoning a game, and the results at the end.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/game_loop.h"
#include "game/letter_field.h"
#include "support.h"

namespace lj {
namespace {

using test::RowText;
using test::Table;

const auto kVerdictDone = [](const std::string& letters) { return HeadlessBackend::RowContains(23, letters); };

enum class Outcome { Correct, Wrong, Late, Nobody };

struct GameTable : Table {
    GameTable(int players, int level = 1, int rounds = 10) {
        gs.PlayerCount = players;
        gs.Level = level;
        gs.RoundsPerGame = rounds;
    }

    // Scripts one round: player `who` presses his key `delay` ticks after the
    // legend appeared, then answers as `outcome` says.
    void Round(int who, Outcome outcome, int delay = 1) {
        if (outcome == Outcome::Nobody) return;
        backend.When(test::kSearching, std::string(1, static_cast<char>('0' + who)), delay);
        switch (outcome) {
            case Outcome::Correct:
                backend.When(
                    test::kAnswerBox, [this] { return test::SmallLetters(gs.HiddenWord) + key::Enter; }, 3);
                break;
            case Outcome::Wrong:
                backend.When(
                    test::kAnswerBox, [this] { return gs.HiddenWord.substr(0, 4) + key::Enter; }, 3);
                break;
            case Outcome::Late:
                backend.When(
                    test::kAnswerBox, [this] { return gs.HiddenWord; }, 3);  // never confirmed
                break;
            case Outcome::Nobody: break;
        }
    }
    // With `lastGameScreen`, every game screen presented until the results
    // appear is kept there: the last one shows how the last round ended.
    void PressAKeyOnTheResults(ScreenImage* lastGameScreen = nullptr) {
        if (!lastGameScreen) {
            backend.When(test::kResults, "x", 2);
            return;
        }
        backend.When(
            [lastGameScreen](const ScreenImage& s) {
                if (test::kResults(s)) return true;
                *lastGameScreen = s;
                return false;
            },
            "x", 2);
    }
};

// The letters of the hidden word stand revealed, 0 on 7, along its line.
::testing::AssertionResult Revealed(const ScreenImage& s, const GameState& gs) {
    const Step2D step = DirectionStep(gs.Direction);
    for (int i = 0; i < static_cast<int>(gs.HiddenWord.size()); ++i) {
        const auto [row, column] = CellScreenPosition(gs, gs.WordStartRow + i * step.row, gs.WordStartColumn + i * step.column);
        const Cell& c = s.at(row, column);
        if (c.ch != gs.HiddenWord[static_cast<std::size_t>(i)] || c.attr != 0x70)
            return ::testing::AssertionFailure()
                   << "letter " << i + 1 << " of " << gs.HiddenWord << " at " << row << "," << column;
    }
    return ::testing::AssertionSuccess();
}

TEST(GameLoopTest, ScoringOfOneRoundForOneTwoAndThreePlayers) {
    struct Case {
        int players;
        int buzzer;
        Outcome outcome;
        int delay;                  // ticks after the legend: the step decides RoundValue
        std::vector<int> expected;  // scores of players 1..players
    };
    const std::vector<Case> cases = {
        {1, 1, Outcome::Correct, 1, {30}},       {1, 1, Outcome::Wrong, 1, {0}},
        {1, 1, Outcome::Late, 1, {0}},           {1, 0, Outcome::Nobody, 0, {0}},
        {2, 1, Outcome::Correct, 45, {29, 0}},   {2, 2, Outcome::Correct, 1, {0, 30}},
        {2, 1, Outcome::Wrong, 1, {0, 30}},      {2, 2, Outcome::Late, 90, {28, 0}},
        {2, 0, Outcome::Nobody, 0, {0, 0}},      {3, 2, Outcome::Wrong, 13 * 40 + 5, {17, 0, 17}},
        {3, 3, Outcome::Correct, 1, {0, 0, 30}}, {3, 1, Outcome::Late, 1, {0, 30, 30}},
        {3, 0, Outcome::Nobody, 0, {0, 0, 0}},
    };
    // What the message box shows at the end of the round: after a late
    // answer only the time-out text, never the wrong answer's letters.
    const auto verdictShown = [](Outcome o, const ScreenImage& s) {
        switch (o) {
            case Outcome::Correct: return RowText(s, 23, 4, 53).find("G O E D") != std::string::npos;
            case Outcome::Wrong: return RowText(s, 23, 4, 53).find("F O U T") != std::string::npos;
            case Outcome::Late: return RowText(s, 23, 20, 25) == "   UW TIJD IS OM         ";
            case Outcome::Nobody: return RowText(s, 20, 17, 25) == "HET WOORD IS NIET GERADEN";
        }
        return false;
    };
    for (const auto& c : cases) {
        GameTable t(c.players, 1, 1);
        t.Round(c.buzzer, c.outcome, c.delay);
        ScreenImage last;
        t.PressAKeyOnTheResults(&last);
        PlayGame(t.con, t.gs);
        EXPECT_TRUE(verdictShown(c.outcome, last)) << c.players << " players, buzzer " << c.buzzer;
        EXPECT_TRUE(Revealed(last, t.gs)) << "every outcome shows the word";
        EXPECT_FALSE(t.gs.AbortRequested);
        EXPECT_EQ(t.gs.Buzzer, c.buzzer);
        for (int i = 1; i <= c.players; ++i) {
            EXPECT_EQ(t.gs.Score[static_cast<std::size_t>(i)], c.expected[static_cast<std::size_t>(i - 1)])
                << c.players << " players, buzzer " << c.buzzer << ", player " << i;
        }
        EXPECT_EQ(t.backend.Pending(), 0u);
    }
}

TEST(GameLoopTest, APerfectGameOfTenRoundsEndsOnTheResultsWith300) {
    GameTable t(1, 2);
    std::vector<std::string> counters;
    for (int round = 1; round <= 10; ++round) {
        // The round counter as it stands while the round is searched.
        t.backend.When(
            [&counters](const ScreenImage& s) {
                if (!test::kSearching(s)) return false;
                counters.push_back(RowText(s, 2, 36, 14));
                return true;
            },
            "", 0);
        t.Round(1, Outcome::Correct);
    }
    ScreenImage results;
    t.backend.When(
        [&](const ScreenImage& s) {
            if (!test::kResults(s)) return false;
            results = s;
            return true;
        },
        "x", 2);
    PlayGame(t.con, t.gs);
    EXPECT_EQ(t.gs.Score[1], 300);
    EXPECT_EQ(RowText(results, 12, 37, 7), "UITSLAG");
    EXPECT_EQ(RowText(results, 15, 26, 29), " 1.  Speler 1 ........... 300");
    ASSERT_EQ(counters.size(), 10u);
    for (std::size_t i = 0; i < counters.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(counters[i], "Woord : " + n + std::string(6 - n.size(), ' ')) << "round " << n;
    }
    // Ten rounds of a few seconds each, in virtual time.
    EXPECT_LT(t.backend.NowTick(), 10 * 400);
}

TEST(GameLoopTest, AMixedThreePlayerGameAddsUpWhatTheScriptEarned) {
    GameTable t(3, 4);
    // Round by round: who buzzes, how, and when (the step gives the value).
    struct R {
        int who;
        Outcome outcome;
        int delay;
    };
    const std::vector<R> rounds = {
        {1, Outcome::Correct, 1},   {2, Outcome::Wrong, 41},   {3, Outcome::Late, 81}, {0, Outcome::Nobody, 0},
        {2, Outcome::Correct, 200}, {3, Outcome::Correct, 1},  {1, Outcome::Wrong, 1}, {2, Outcome::Correct, 1150},
        {3, Outcome::Wrong, 600},   {1, Outcome::Correct, 39},
    };
    std::array<int, 4> expected{};
    for (const auto& r : rounds) {
        t.Round(r.who, r.outcome, r.delay);
        const int value = 30 - (r.delay - 1) / 40;  // 40 polls of a tick per step
        for (int i = 1; i <= 3; ++i) {
            if (r.outcome == Outcome::Correct && i == r.who) expected[static_cast<std::size_t>(i)] += value;
            if ((r.outcome == Outcome::Wrong || r.outcome == Outcome::Late) && i != r.who)
                expected[static_cast<std::size_t>(i)] += value;
        }
    }
    t.PressAKeyOnTheResults();
    PlayGame(t.con, t.gs);
    EXPECT_EQ(t.gs.Score, expected);
}

// Esc in the pause after a round opens the abort prompt: N goes on with the
// game, J leaves it with the round's points added, or none after a late
// answer; leaving shows no results, the game screen stays.
TEST(GameLoopTest, EscInThePauseAndTheAbortPromptsAnswer) {
    struct Case {
        const char* name;
        int rounds;
        int who;
        Outcome outcome;
        std::function<bool(const ScreenImage&)> roundEnded;  // where Esc is typed
        int escDelay;
        std::string answer;
        int answerDelay;  // the prompt stands this long
        bool leaves;
        int score1, score2;
    };
    const auto goed = kVerdictDone("G O E D");
    const auto late = HeadlessBackend::RowContains(23, "UW TIJD IS OM");
    const Case cases[] = {
        {"N after a right answer", 1, 1, Outcome::Correct, goed, 20, "n", 50, false, 30, 0},
        {"J after a right answer", 3, 2, Outcome::Correct, goed, 20, "J", 5, true, 0, 30},
        {"j after a late answer", 1, 1, Outcome::Late, late, 25, "j", 5, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTable t(2, 1, c.rounds);
        t.Round(c.who, c.outcome);
        t.backend.When(c.roundEnded, key::Esc, c.escDelay);
        t.backend.When(test::kAbortPrompt, c.answer, c.answerDelay);
        if (!c.leaves) t.PressAKeyOnTheResults();
        PlayGame(t.con, t.gs);
        EXPECT_EQ(t.gs.AbortRequested, c.leaves);
        EXPECT_EQ(t.gs.AnswerTimedOut, c.outcome == Outcome::Late);
        EXPECT_EQ(t.gs.Score[1], c.score1);
        EXPECT_EQ(t.gs.Score[2], c.score2);
        if (c.leaves) {
            EXPECT_EQ(t.gs.RoundNumber, 1);
        }
        EXPECT_EQ(t.backend.Pending(), 0u);
        EXPECT_EQ(RowText(t.con.Image(), 2, 4, 17) == "LETTERJAGT niveau", c.leaves) << "the game screen, not the results";
    }
}

TEST(GameLoopTest, TheNextGameStartsFromZeroAfterAnAbandonedOne) {
    GameTable t(2, 1, 2);
    t.Round(2, Outcome::Correct);
    t.backend.When(kVerdictDone("G O E D"), key::Esc, 20);
    t.backend.When(test::kAbortPrompt, "j", 5);
    PlayGame(t.con, t.gs);
    ASSERT_TRUE(t.gs.AbortRequested);
    ASSERT_EQ(t.gs.Score[2], 30);

    t.gs.AbortRequested = false;  // as the main loop does
    std::vector<int> roundsSeen;
    t.backend.When(
        [&](const ScreenImage& s) {
            if (!test::kSearching(s)) return false;
            roundsSeen.push_back(t.gs.RoundNumber);
            return RowText(s, 18, 61, 16) == "Speler 1 ....  0" && RowText(s, 19, 61, 16) == "Speler 2 ....  0";
        },
        "", 0);
    t.Round(1, Outcome::Wrong);
    t.Round(1, Outcome::Wrong);
    t.PressAKeyOnTheResults();
    PlayGame(t.con, t.gs);
    EXPECT_EQ(t.gs.Score[1], 0);
    EXPECT_EQ(t.gs.Score[2], 60);
    ASSERT_FALSE(roundsSeen.empty());
    EXPECT_EQ(roundsSeen.front(), 1);
}

// An Esc typed ahead opens the prompt at the legend, before the clock runs:
// over the new round's field, and over a value box blanked for the round.
// In the first round it was typed before the game began, in the second it
// is left over from the pause (one key per half second: the sixteenth).
TEST(GameLoopTest, AnEscTypedAheadOpensThePromptOverTheNewFieldAndAnEmptyValueBox) {
    for (const int round : {1, 2}) {
        SCOPED_TRACE("round " + std::to_string(round));
        GameTable t(1, 1, 2);
        if (round == 1) {
            t.backend.At(0, key::Esc);
        } else {
            t.Round(1, Outcome::Correct);
            t.backend.When(HeadlessBackend::RowContains(19, "Speler 1 .... 30"), std::string(15, 'a') + key::Esc);
        }
        t.backend.When(test::kAbortPrompt, "j", 2);
        PlayGame(t.con, t.gs);
        ASSERT_TRUE(t.gs.AbortRequested);
        EXPECT_EQ(t.gs.RoundNumber, round);

        // The screen under the prompt, as the prompt saved it.
        ScreenImage under;
        for (std::size_t i = 0; i < under.cells.size(); ++i) {
            under.cells[i] = Cell{t.gs.ScreenSaveBuffer[2 * i], t.gs.ScreenSaveBuffer[2 * i + 1]};
        }
        EXPECT_TRUE(test::kSearching(under));
        EXPECT_EQ(test::FieldMismatch(under, t.gs), "");
        EXPECT_EQ(RowText(under, 23, 61, 16), std::string(16, ' '));
        EXPECT_TRUE(test::RowAttr(under, 23, 61, 16, 0x0F));
    }
}

TEST(GameLoopTest, KeysTypedInThePauseAreReadOnePerHalfSecondAndDropped) {
    GameTable t(1, 1, 2);
    t.Round(1, Outcome::Correct);
    // A stray player key in the pause must not buzz in the next round.
    std::int64_t strayAt = -1, legendAt = -1;
    t.backend.When(
        kVerdictDone("G O E D"),
        [&] {
            strayAt = t.backend.NowTick();
            return std::string("1111");
        },
        20);
    t.backend.When(
        test::kSearching,
        [&] {
            legendAt = t.backend.NowTick() - 1;
            return std::string("1");
        },
        1);
    t.backend.When(
        test::kAnswerBox, [&] { return test::SmallLetters(t.gs.HiddenWord) + key::Enter; }, 3);
    t.PressAKeyOnTheResults();
    PlayGame(t.con, t.gs);
    EXPECT_EQ(t.gs.Score[1], 60);
    // From the stray keys to the second legend not a sound but the clock's
    // first tick: the keys are dropped silently.
    std::vector<test::ToneAt> heard;
    for (const auto& tone : test::TonesOf(t.backend)) {
        if (tone.tick >= static_cast<double>(strayAt) && tone.tick < static_cast<double>(legendAt + 1)) heard.push_back(tone);
    }
    const double at = static_cast<double>(legendAt);
    EXPECT_EQ(heard, (std::vector<test::ToneAt>{{at, 300, 10}, {at + 10.0 / 32, 500, 10}, {at + 20.0 / 32, 300, 10}}));
    EXPECT_GE(legendAt, strayAt + 15 * 9 - 20) << "the whole pause lies between";
}

// The pause after the last round: 15 half seconds (9 ticks each), one key
// read after each, dropped without a sound unless it is Esc. The prompt's
// time is added; the steps left are not repeated. Keys beyond the fifteenth
// stay typed ahead, and the results discard them.
TEST(GameLoopTest, ThePauseBetweenRoundsReadsOneKeyPerHalfSecond) {
    struct Case {
        const char* name;
        std::string keys;  // typed as the pause begins
        int promptStep;    // the step whose key opens the prompt; 0: none
    };
    const Case cases[] = {
        {"nothing typed", "", 0},
        {"Esc", key::Esc, 1},
        {"Esc fifth", "abcd" + key::Esc, 5},
        {"Esc fifteenth", std::string(14, 'a') + key::Esc, 15},
        {"Esc sixteenth", std::string(15, 'a') + key::Esc, 0},
    };
    constexpr int kPromptOpen = 4;  // ticks before N is pressed
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTable t(1, 1, 1);
        t.Round(1, Outcome::Correct);
        std::int64_t pauseStart = -1, promptAt = -1, resultsAt = -1;
        t.backend.When(HeadlessBackend::RowContains(19, "Speler 1 .... 30"), [&, k = c.keys] {
            pauseStart = t.backend.NowTick();
            return k;
        });
        if (c.promptStep != 0) {
            t.backend.When(
                test::kAbortPrompt,
                [&] {
                    promptAt = t.backend.NowTick() - kPromptOpen;
                    return std::string("n");
                },
                kPromptOpen);
        }
        t.backend.When(test::kResults, [&] {
            resultsAt = t.backend.NowTick();
            return std::string("x");
        });
        PlayGame(t.con, t.gs);
        ASSERT_GE(pauseStart, 0);
        if (c.promptStep != 0) {
            EXPECT_EQ(promptAt, pauseStart + 9 * c.promptStep);
            EXPECT_EQ(resultsAt, pauseStart + 135 + kPromptOpen);
        } else {
            EXPECT_EQ(resultsAt, pauseStart + 135);
        }
        EXPECT_FALSE(t.gs.AbortRequested);
        EXPECT_EQ(t.backend.Pending(), 0u);
        for (const auto& tone : test::TonesOf(t.backend)) {
            EXPECT_FALSE(tone.hz == 200 && tone.length == 64) << "a dropped key makes no sound, at tick " << tone.tick;
        }
    }
}

TEST(GameLoopTest, AbandoningInTheRevealWhenNobodyPressedShowsNoVerdict) {
    GameTable t(2, 1, 1);
    const auto clockAtZero = [](const ScreenImage& s) { return RowText(s, 23, 68, 2) == " 0"; };
    t.backend.When(clockAtZero, key::Esc, 2);
    t.backend.When(test::kAbortPrompt, "J", 3);
    PlayGame(t.con, t.gs);
    EXPECT_TRUE(t.gs.AbortRequested);
    EXPECT_EQ(t.gs.Buzzer, 0);
    EXPECT_EQ(RowText(t.con.Image(), 20).find("NIET GERADEN"), std::string::npos) << "no not-guessed message";
    EXPECT_TRUE(test::kSearching(t.con.Image())) << "the legend still stands";
    for (const auto& tone : test::TonesOf(t.backend)) EXPECT_NE(tone.hz, 490) << "no falling sweep";
    EXPECT_EQ(t.gs.Score[1] + t.gs.Score[2], 0);
}

// Every game draws its words from a generator seeded afresh from the clock,
// right after the game screen was drawn.
TEST(GameLoopTest, EveryGameSeedsTheGeneratorFromTheClock) {
    Table t({.tickOfDayAtStart = 654321});
    t.gs.PlayerCount = 1;
    t.gs.Level = 6;
    t.con.Pause(1);
    for (int i = 0; i < 5; ++i) t.con.Random();  // whatever came before does not count
    const double seconds = t.con.ClockSeconds();
    t.backend.When(test::kSearching, key::Esc, 1).When(test::kAbortPrompt, "j", 1);
    PlayGame(t.con, t.gs);
    ASSERT_TRUE(t.gs.AbortRequested);

    Table ref;
    ref.gs.Level = 6;
    ref.con.SeedRandom(seconds);
    ChooseWord(ref.con, ref.gs);
    BuildGrid(ref.con, ref.gs);
    EXPECT_EQ(t.gs.HiddenWord, ref.gs.HiddenWord);
    EXPECT_EQ(t.gs.Grid, ref.gs.Grid);
    EXPECT_EQ(t.gs.Direction, ref.gs.Direction);
    EXPECT_EQ(t.gs.WordStartRow, ref.gs.WordStartRow);
    EXPECT_EQ(t.gs.WordStartColumn, ref.gs.WordStartColumn);
}

// The outcome is decided afresh every round: what an earlier round left
// in AnswerCorrect or AnswerTimedOut does not decide a round nobody pressed in.
TEST(GameLoopTest, ARoundNobodyPressedInIsNotGuessedWhateverTheRoundBefore) {
    for (const Outcome first : {Outcome::Correct, Outcome::Late, Outcome::Wrong}) {
        GameTable t(2, 1, 2);
        t.Round(1, first);
        ScreenImage last;
        t.PressAKeyOnTheResults(&last);
        PlayGame(t.con, t.gs);
        EXPECT_EQ(t.gs.Buzzer, 0);
        EXPECT_EQ(RowText(last, 20, 17, 25), "HET WOORD IS NIET GERADEN") << static_cast<int>(first);
        EXPECT_EQ(RowText(last, 23, 4, 53).find("G O E D"), std::string::npos);
    }
}

// J in the abort prompt, wherever in a round it opens, leaves the game at
// once: nothing more is played or drawn, no points of that round are
// added, and no results follow.
TEST(GameLoopTest, JLeavesTheGameAtOnceWhereverThePromptOpened) {
    struct Case {
        const char* name;
        int who;  // presses his key one tick after the legend; 0: nobody
        Outcome outcome;
        HeadlessBackend::ScreenTest when;  // Esc 2 ticks after this screen
        int scoreAfter;                    // of player 2
    };
    const auto clockAtZero = [](const ScreenImage& s) { return RowText(s, 23, 68, 2) == " 0"; };
    const Case cases[] = {
        {"search clock", 0, Outcome::Nobody, test::kSearching, 0},
        {"reveal, nobody pressed", 0, Outcome::Nobody, clockAtZero, 0},
        {"verdict letters", 2, Outcome::Correct, kVerdictDone("G O"), 0},
        {"pause", 2, Outcome::Correct, kVerdictDone("G O E D"), 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTable t(2, 1, 3);
        if (c.who != 0) t.Round(c.who, c.outcome);
        std::size_t tonesAtJ = 0;
        t.backend.When(c.when, key::Esc, 2);
        t.backend.When(
            test::kAbortPrompt,
            [&] {
                tonesAtJ = t.backend.Tones().size();
                return std::string("J");
            },
            3);
        PlayGame(t.con, t.gs);
        EXPECT_TRUE(t.gs.AbortRequested);
        EXPECT_EQ(t.gs.RoundNumber, 1);
        EXPECT_EQ(t.backend.Pending(), 0u);
        EXPECT_EQ(t.backend.Tones().size(), tonesAtJ) << "no tone after J";
        EXPECT_EQ(t.gs.Score[1], 0);
        EXPECT_EQ(t.gs.Score[2], c.scoreAfter);
        EXPECT_EQ(RowText(t.con.Image(), 2, 4, 17), "LETTERJAGT niveau") << "no results screen";
    }
}

}  // namespace
}  // namespace lj
