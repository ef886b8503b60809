// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The end of a round: the reveal of the word along its Direction, the
// blinking hints it covers, GOED and FOUT letter by letter, the word nobody
// found, and Esc at each of their checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "game/letter_field.h"
#include "game/reveal.h"
#include "game/search.h"
#include "game/verdicts.h"
#include "screens/game_screen.h"
#include "support.h"

namespace lj {
namespace {

using test::Capture;
using test::kAbortPrompt;
using test::MatchesGolden;
using test::PrepareRound;
using test::RowAttr;
using test::RowText;
using test::SmallLetters;
using test::Table;
using test::ToneAt;
using test::TonesOf;
using test::TonesOfHz;

constexpr int kRevealed = 0x70;  // black on light grey

// The screen cells of the word, from its first letter along its Direction.
std::vector<std::pair<int, int>> WordCells(const GameState& gs) {
    std::vector<std::pair<int, int>> out;
    const auto step = DirectionStep(gs.Direction);
    int row = gs.WordStartRow, column = gs.WordStartColumn;
    for (std::size_t i = 0; i < gs.HiddenWord.size(); ++i) {
        out.push_back(CellScreenPosition(gs, row, column));
        row += step.row;
        column += step.column;
    }
    return out;
}

int RevealedCells(const ScreenImage& s) {
    int n = 0;
    for (int r = 4; r <= 15; ++r) {
        for (int c = 4; c <= 77; ++c) n += s.at(r, c).attr == kRevealed;
    }
    return n;
}

// ---------------------------------------------------------------- the reveal

TEST(RevealTest, FromTheFirstLetterAlongEachDirectionOneLetterEvery5Ticks) {
    for (int direction = 1; direction <= 8; ++direction) {
        SCOPED_TRACE("direction " + std::to_string(direction));
        Table t;
        t.gs.GridWidth = 36;
        t.gs.HiddenWord = "ABCDEFGHI";
        t.gs.Direction = direction;
        const auto step = DirectionStep(direction);
        t.gs.WordStartRow = step.row > 0 ? 2 : step.row < 0 ? 11 : 6;
        t.gs.WordStartColumn = step.column > 0 ? 2 : step.column < 0 ? 35 : 18;
        ScreenImage first;
        t.backend.After(1, Capture(t.backend, first));
        RevealWord(t.con, t.gs);

        EXPECT_EQ(t.con.Tick(), 45);
        const auto cells = WordCells(t.gs);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(t.con.Image().at(cells[i].first, cells[i].second), (Cell{static_cast<std::uint8_t>('A' + i), kRevealed}))
                << i;
        }
        EXPECT_EQ(RevealedCells(first), 1);
        EXPECT_FALSE(first.cursorVisible);
        EXPECT_FALSE(t.con.Image().cursorVisible);
        EXPECT_EQ(first.at(cells[0].first, cells[0].second).ch, 'A');
        std::vector<ToneAt> beeps;
        for (int i = 0; i < 9; ++i) beeps.push_back({5.0 * i, 600, 32});
        EXPECT_EQ(TonesOf(t.backend), beeps);
    }
}

TEST(RevealTest, KeysAreConsumedOnePerLetterAndEscOpensThePrompt) {
    // Other keys: one taken after each letter, no effect, no sound.
    {
        Table t;
        PrepareRound(t, 1);
        const std::size_t length = t.gs.HiddenWord.size();
        t.backend.At(0, std::string(length + 2, 'x'));
        RevealWord(t.con, t.gs);
        EXPECT_EQ(t.con.PollKey(), "x");
        EXPECT_EQ(t.con.PollKey(), "x");
        EXPECT_EQ(t.con.PollKey(), "");
        std::vector<ToneAt> beeps;
        for (std::size_t i = 0; i < length; ++i) beeps.push_back({5.0 * static_cast<double>(i), 600, 32});
        EXPECT_EQ(TonesOf(t.backend), beeps) << "the letters' beeps and nothing else";
    }
    // Esc after the second letter: N goes on with the third, J stops there.
    for (const bool abandon : {false, true}) {
        SCOPED_TRACE(abandon ? "J" : "N");
        Table t;
        PrepareRound(t, 1);
        const int length = static_cast<int>(t.gs.HiddenWord.size());
        t.backend.At(7, key::Esc);
        t.backend.At(20, abandon ? "J" : "N");
        RevealWord(t.con, t.gs);
        EXPECT_EQ(t.gs.AbortRequested, abandon);
        EXPECT_EQ(RevealedCells(t.con.Image()), abandon ? 2 : length);
        EXPECT_EQ(t.con.Tick(), abandon ? 20 : 20 + 5 * (length - 2));
        // The third letter's beep waits for the answer.
        std::vector<ToneAt> beeps = {{0, 600, 32}, {5, 600, 32}};
        for (int i = 2; !abandon && i < length; ++i) beeps.push_back({20.0 + 5 * (i - 2), 600, 32});
        EXPECT_EQ(TonesOf(t.backend), beeps);
    }
}

// ---------------------------------------------------------------- the hints

// Tick by tick from the first hint on: on a blinking display its letter
// comes and goes on the field's blue; steady, it stays, on light blue.
TEST(HintTest, TheHintBlinksOrStandsOnABrightBackgroundAsTheDisplayTakesBit7) {
    for (const BlinkBit bit : {BlinkBit::Blinks, BlinkBit::BrightBackground}) {
        SCOPED_TRACE(bit == BlinkBit::Blinks ? "blinks" : "steady");
        Table t({.blinkBit = bit});
        PrepareRound(t, 1);
        std::vector<ColourLook> seen;
        t.backend.At(601, "");
        for (int tick = 0; tick < 40; ++tick) {
            t.backend.After(1, [&]() -> std::string {
                const auto [row, column] = CellScreenPosition(t.gs, t.gs.FirstHintRow, t.gs.FirstHintColumn);
                seen.push_back(t.backend.Shown(row, column));
                return "";
            });
        }
        RunSearch(t.con, t.gs);
        ASSERT_EQ(seen.size(), 40u);
        const auto count = [&seen](const ColourLook& look) { return std::count(seen.begin(), seen.end(), look); };
        if (bit == BlinkBit::Blinks) {
            EXPECT_GT(count({15, 1, true}), 10);
            EXPECT_GT(count({15, 1, false}), 10);
            EXPECT_EQ(count({15, 1, true}) + count({15, 1, false}), 40);
        } else {
            EXPECT_EQ(count({15, 9, true}), 40);
        }
    }
}

// ---------------------------------------------------------------- nobody found it

TEST(VerdictTest, NobodyPressesTheHintsAreCoveredAndTheSweepOutlastsTheDisplay) {
    Table t;
    PrepareRound(t, 2);
    const int length = static_cast<int>(t.gs.HiddenWord.size());
    const std::int64_t sweepStart = 1200 + 5 * length;
    t.backend.At(sweepStart + 5, key::Esc);  // typed while the sweep is queued: left for the game loop
    RunSearch(t.con, t.gs);
    ASSERT_EQ(t.gs.Buzzer, 0);
    RevealWord(t.con, t.gs);
    EXPECT_EQ(t.con.Tick(), sweepStart);
    ShowNotGuessed(t.con, t.gs);

    // The queue takes 33 tones at once; the last one is queued 13 ticks on.
    EXPECT_EQ(t.con.Tick(), sweepStart + 13);
    EXPECT_EQ(t.con.PollKey(), key::Esc);
    EXPECT_FALSE(t.gs.AbortRequested);
    std::vector<ToneAt> sweep;
    for (const auto& tone : TonesOf(t.backend)) {
        if (tone.tick >= static_cast<double>(sweepStart)) sweep.push_back(tone);
    }
    std::vector<ToneAt> expected;
    for (int hz = 500, i = 0; hz >= 50; hz -= 10, ++i) expected.push_back({static_cast<double>(sweepStart + i), hz, 32});
    EXPECT_EQ(sweep, expected);
    EXPECT_EQ(expected.size(), 46u);

    const ScreenImage& s = t.con.Image();
    EXPECT_TRUE(MatchesGolden(s, "verdict_not_guessed"));
    EXPECT_EQ(RowText(s, 20, 17, 25), "HET WOORD IS NIET GERADEN");
    EXPECT_TRUE(RowAttr(s, 20, 17, 25, 0x0F));
    for (int r = 18; r <= 23; ++r) {
        if (r != 20) {
            EXPECT_EQ(RowText(s, r, 4, 53), std::string(53, ' ')) << r;
        }
    }
    // The blinking hints were covered by the reveal like every other letter.
    for (const auto& [r, c] : WordCells(t.gs)) EXPECT_EQ(s.at(r, c).attr, kRevealed);
    EXPECT_EQ(RevealedCells(s), length);
}

// ---------------------------------------------------------------- GOED and FOUT

struct Played {
    std::int64_t lettersStart;  // the tick of the first verdict letter
};

// A round in which player 1 answers at tick 20, `right` or wrongly, then
// the verdict the game loop would show.
Played PlayAnswer(Table& t, bool right) {
    const std::string word = t.gs.HiddenWord;
    t.backend.At(10, "1");
    t.backend.At(20, (right ? SmallLetters(word) : std::string("fout")) + key::Enter);
    return {20 + 5 * static_cast<std::int64_t>(word.size()) + 9};
}

TEST(VerdictTest, GoedAndFoutLetterByLetterWithTheirTones) {
    struct Case {
        bool right;
        std::string letters;
        int firstHz, secondHz;
    };
    for (const Case& c : std::vector<Case>{{true, "GOED", 750, 500}, {false, "FOUT", 350, 200}}) {
        SCOPED_TRACE(c.letters);
        Table t;
        PrepareRound(t, 1);
        const std::string word = t.gs.HiddenWord;
        const auto played = PlayAnswer(t, c.right);
        RunSearch(t.con, t.gs);
        ASSERT_EQ(t.gs.AnswerCorrect, c.right);
        if (c.right) {
            ShowCorrect(t.con, t.gs);
        } else {
            ShowWrong(t.con, t.gs);
        }
        const auto& s = t.con.Image();
        EXPECT_EQ(t.con.Tick(), played.lettersStart + 36);
        // The word revealed first, then the letters two columns apart on row 23.
        for (const auto& [r, cl] : WordCells(t.gs)) EXPECT_EQ(s.at(r, cl).attr, kRevealed);
        EXPECT_EQ(TonesOfHz(t.backend, 600).size(), word.size());
        const std::string shown = {c.letters[0], ' ', c.letters[1], ' ', c.letters[2], ' ', c.letters[3]};
        EXPECT_EQ(RowText(s, 23, 26, 7), shown);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(s.at(23, 26 + 2 * k).attr, 0x0F);
        std::vector<ToneAt> pairs;
        for (const auto& tone : TonesOf(t.backend)) {
            if (tone.tick >= static_cast<double>(played.lettersStart)) pairs.push_back(tone);
        }
        std::vector<ToneAt> expected;
        for (int k = 0; k < 4; ++k) {
            const double at = static_cast<double>(played.lettersStart + 9 * k);
            expected.push_back({at, c.firstHz, 32});
            expected.push_back({at + 1, c.secondHz, 32});
        }
        EXPECT_EQ(pairs, expected);
        if (c.right) {
            EXPECT_TRUE(MatchesGolden(s, "verdict_correct"));
            EXPECT_EQ(RowText(s, 21, 28, static_cast<int>(word.size())), word);
            EXPECT_EQ(RowText(s, 19, 26, 8), "Speler 1");
        }
    }
}

TEST(VerdictTest, KeysDuringTheLettersOneTakenPerLetterEscOpensThePrompt) {
    struct Case {
        std::string name;
        std::int64_t at;  // relative to the first letter
        std::string keys;
        std::string answer;  // to the prompt, if it opens
        int letters;         // shown in the end
        std::int64_t end;    // relative to the first letter
    };
    const std::vector<Case> cases = {
        {"other keys", -1, "xy", "", 4, 36},
        {"Esc before the second letter, N", 5, key::Esc, "N", 4, 9 + 50 + 27},
        {"Esc before the second letter, J", 5, key::Esc, "J", 1, 9 + 50},
        // read after letter L - 4, 29 ticks before the first verdict letter
        {"Esc during the reveal, J", -30, key::Esc, "J", 0, -29 + 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        PrepareRound(t, 1);
        const auto played = PlayAnswer(t, true);
        t.backend.At(played.lettersStart + c.at, c.keys);
        if (!c.answer.empty()) t.backend.When(kAbortPrompt, c.answer, 50);
        RunSearch(t.con, t.gs);
        ShowCorrect(t.con, t.gs);
        EXPECT_EQ(t.gs.AbortRequested, c.answer == "J");
        int letters = 0;
        for (int k = 0; k < 4; ++k) letters += t.con.Image().at(23, 26 + 2 * k).ch != ' ';
        EXPECT_EQ(letters, c.letters);
        EXPECT_EQ(TonesOfHz(t.backend, 750).size(), static_cast<std::size_t>(c.letters));
        EXPECT_EQ(t.con.PollKey(), "");
        EXPECT_EQ(t.con.Tick(), played.lettersStart + c.end);
        // Abandoned during the reveal: the rest of the word stays hidden.
        const int length = static_cast<int>(t.gs.HiddenWord.size());
        EXPECT_EQ(RevealedCells(t.con.Image()), c.at < -9 ? length - 4 : length);
    }
}

}  // namespace
}  // namespace lj
