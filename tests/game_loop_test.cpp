// Whole games on the headless console: the scoring, the pauses between
// rounds, abandoning a game, and the results at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_loop.h"
#include "support.h"

namespace lj {
namespace {

using test::RowText;
using test::Table;

const auto kLegend = HeadlessBackend::RowContains(18, "DRUK OP DE VOLGENDE TOETS");
const auto kAnswerBox = HeadlessBackend::RowContains(21, "Woord:");
const auto kResults = HeadlessBackend::RowContains(21, "Druk op een toets");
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
        backend.When(kLegend, std::string(1, static_cast<char>('0' + who)), delay);
        switch (outcome) {
            case Outcome::Correct:
                backend.When(kAnswerBox, [this] { return SmallLetters(gs.HiddenWord) + key::Enter; }, 3);
                break;
            case Outcome::Wrong:
                backend.When(kAnswerBox, [this] { return gs.HiddenWord.substr(0, 4) + key::Enter; }, 3);
                break;
            case Outcome::Late:
                backend.When(kAnswerBox, [this] { return gs.HiddenWord; }, 3);  // never confirmed
                break;
            case Outcome::Nobody:
                break;
        }
    }
    static std::string SmallLetters(std::string s) {
        for (char& c : s) c = static_cast<char>(c - 'A' + 'a');
        return s;
    }
    void PressAKeyOnTheResults() { backend.When(kResults, "x", 2); }
};

TEST(GameLoopTest, ScoringOfOneRoundForOneTwoAndThreePlayers) {
    struct Case {
        int players;
        int buzzer;
        Outcome outcome;
        int delay;                    // ticks after the legend: the step decides RoundValue
        std::vector<int> expected;    // scores of players 1..players
    };
    const std::vector<Case> cases = {
        {1, 1, Outcome::Correct, 1, {30}},
        {1, 1, Outcome::Wrong, 1, {0}},
        {1, 1, Outcome::Late, 1, {0}},
        {1, 0, Outcome::Nobody, 0, {0}},
        {2, 1, Outcome::Correct, 45, {29, 0}},
        {2, 2, Outcome::Correct, 1, {0, 30}},
        {2, 1, Outcome::Wrong, 1, {0, 30}},
        {2, 2, Outcome::Late, 90, {28, 0}},
        {2, 0, Outcome::Nobody, 0, {0, 0}},
        {3, 2, Outcome::Wrong, 13 * 40 + 5, {17, 0, 17}},
        {3, 3, Outcome::Correct, 1, {0, 0, 30}},
        {3, 1, Outcome::Late, 1, {0, 30, 30}},
        {3, 0, Outcome::Nobody, 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        GameTable t(c.players, 1, 1);
        t.Round(c.buzzer, c.outcome, c.delay);
        t.PressAKeyOnTheResults();
        PlayGame(t.con, t.gs);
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
    for (int round = 1; round <= 10; ++round) t.Round(1, Outcome::Correct);
    ScreenImage results;
    t.backend.When(
        [&](const ScreenImage& s) {
            if (!kResults(s)) return false;
            results = s;
            return true;
        },
        "x", 2);
    PlayGame(t.con, t.gs);
    EXPECT_EQ(t.gs.Score[1], 300);
    EXPECT_EQ(RowText(results, 12, 37, 7), "UITSLAG");
    EXPECT_EQ(RowText(results, 15, 26, 29), " 1.  Speler 1 ........... 300");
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
        {1, Outcome::Correct, 1},   {2, Outcome::Wrong, 41},     {3, Outcome::Late, 81},
        {0, Outcome::Nobody, 0},    {2, Outcome::Correct, 200},  {3, Outcome::Correct, 1},
        {1, Outcome::Wrong, 1},     {2, Outcome::Correct, 1150}, {3, Outcome::Wrong, 600},
        {1, Outcome::Correct, 39},
    };
    std::array<int, 4> expected{};
    for (const auto& r : rounds) {
        t.Round(r.who, r.outcome, r.delay);
        const int value = 30 - (r.delay - 1) / 40;  // 40 polls of a tick per step
        for (int i = 1; i <= 3; ++i) {
            if (r.outcome == Outcome::Correct && i == r.who) expected[static_cast<std::size_t>(i)] += value;
            if ((r.outcome == Outcome::Wrong || r.outcome == Outcome::Late) && i != r.who) expected[static_cast<std::size_t>(i)] += value;
        }
    }
    t.PressAKeyOnTheResults();
    PlayGame(t.con, t.gs);
    EXPECT_EQ(t.gs.Score, expected);
}

TEST(GameLoopTest, EscInThePauseWithNGoesOnWithThePause) {
    GameTable t(2, 1, 1);
    t.Round(1, Outcome::Correct);
    t.backend.When(kVerdictDone("G O E D"), key::Esc, 20);
    t.backend.When(HeadlessBackend::RowContains(13, "Spel afbreken? (J/N)"), "n", 50);
    t.PressAKeyOnTheResults();
    PlayGame(t.con, t.gs);
    EXPECT_FALSE(t.gs.AbortRequested);
    EXPECT_EQ(t.gs.Score[1], 30);
    EXPECT_EQ(t.backend.Pending(), 0u);
}

TEST(GameLoopTest, EscInThePauseWithJLeavesWithTheRoundsPointsAdded) {
    GameTable t(2, 1, 3);
    t.Round(2, Outcome::Correct);
    t.backend.When(kVerdictDone("G O E D"), key::Esc, 20);
    t.backend.When(HeadlessBackend::RowContains(13, "Spel afbreken? (J/N)"), "J", 5);
    PlayGame(t.con, t.gs);
    EXPECT_TRUE(t.gs.AbortRequested);
    EXPECT_EQ(t.gs.Score[2], 30);
    EXPECT_EQ(t.gs.RoundNumber, 1);
    // No results screen: the game screen is still there.
    EXPECT_EQ(RowText(t.con.Image(), 2, 4, 17), "LETTERJAGT niveau");
}

TEST(GameLoopTest, AbandoningInTheRevealAfterALateAnswerAddsNoPoints) {
    GameTable t(2, 1, 1);
    t.Round(1, Outcome::Late);
    t.backend.When(HeadlessBackend::RowContains(23, "UW TIJD IS OM"), key::Esc, 25);
    t.backend.When(HeadlessBackend::RowContains(13, "Spel afbreken? (J/N)"), "j", 5);
    PlayGame(t.con, t.gs);
    EXPECT_TRUE(t.gs.AbortRequested);
    EXPECT_TRUE(t.gs.AnswerTimedOut);
    EXPECT_EQ(t.gs.Score[1], 0);
    EXPECT_EQ(t.gs.Score[2], 0);
}

TEST(GameLoopTest, TheNextGameStartsFromZeroAfterAnAbandonedOne) {
    GameTable t(2, 1, 2);
    t.Round(2, Outcome::Correct);
    t.backend.When(kVerdictDone("G O E D"), key::Esc, 20);
    t.backend.When(HeadlessBackend::RowContains(13, "Spel afbreken? (J/N)"), "j", 5);
    PlayGame(t.con, t.gs);
    ASSERT_TRUE(t.gs.AbortRequested);
    ASSERT_EQ(t.gs.Score[2], 30);

    t.gs.AbortRequested = false;  // as the main loop does
    std::vector<int> roundsSeen;
    t.backend.When(
        [&](const ScreenImage& s) {
            if (!kLegend(s)) return false;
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

TEST(GameLoopTest, KeysTypedInThePauseAreReadOnePerHalfSecondAndDropped) {
    GameTable t(1, 1, 2);
    t.Round(1, Outcome::Correct);
    // A stray player key in the pause must not buzz in the next round.
    t.backend.When(kVerdictDone("G O E D"), "1111", 20);
    t.Round(1, Outcome::Correct);
    t.PressAKeyOnTheResults();
    PlayGame(t.con, t.gs);
    EXPECT_EQ(t.gs.Score[1], 60);
    EXPECT_TRUE(t.backend.Tones().size() > 0);
}

}  // namespace
}  // namespace lj
