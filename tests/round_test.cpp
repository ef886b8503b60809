// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// One round on the headless console, from the drawn field to the answer:
// the search clock and its pace, the player keys, the answer phase with its
// 25 seconds, and the abort prompt at every place it can open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "game/answer.h"
#include "game/game_loop.h"
#include "game/letter_field.h"
#include "game/search.h"
#include "screens/game_screen.h"
#include "support.h"

namespace lj {
namespace {

using test::Capture;
using test::Clicks;
using test::CurrentAttr;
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

const std::string kTimeUpText = "   UW TIJD IS OM         ";

std::string FirstWordOfLength(const GameState& gs, std::size_t length) {
    for (std::size_t i = 1; i < gs.WordList.size(); ++i) {
        if (gs.WordList[i].size() == length) return gs.WordList[i];
    }
    return {};
}

// The alarm of AnswerTimeUp: fifteen half-tick tones.
std::vector<double> AlarmStarts(const HeadlessBackend& backend) {
    std::vector<double> out;
    const auto tones = TonesOf(backend);
    for (std::size_t i = 0; i + 14 < tones.size(); ++i) {
        bool alarm = true;
        for (std::size_t k = 0; k < 15; ++k) {
            const int hz[] = {300, 500, 700, 500, 300};
            alarm = alarm && tones[i + k].hz == hz[k % 5] && tones[i + k].length == 16;
        }
        if (alarm) {
            out.push_back(tones[i].tick);
            i += 14;
        }
    }
    return out;
}

// Alarms heard by a minute later: no new one once the answer time was stopped.
std::size_t AlarmsAMinuteLater(Table& t) {
    t.con.Pause(60);
    t.con.PollKey();  // a step boundary long after the time would have run out again
    return AlarmStarts(t.backend).size();
}

ScreenImage WithProbeCell(ScreenImage s) {
    s.at(25, 79) = Cell{' ', 0x07};
    return s;
}

// ---------------------------------------------------------------- the clock

TEST(SearchTest, NobodyPressesTheClockSteps40TicksAndTakes1200TicksToThe0) {
    Table t;
    PrepareRound(t, 2);
    ScreenImage before15, at15;
    t.backend.After(599, Capture(t.backend, before15));
    t.backend.After(2, Capture(t.backend, at15));
    t.gs.Buzzer = 2;  // left over from an earlier round
    RunSearch(t.con, t.gs);

    EXPECT_EQ(t.con.Tick(), 1200);
    EXPECT_EQ(t.gs.Buzzer, 0);
    EXPECT_EQ(t.gs.RoundValue, 0);
    EXPECT_EQ(RowText(t.con.Image(), 23, 68, 2), " 0");
    EXPECT_TRUE(RowAttr(t.con.Image(), 23, 68, 2, 0x0F));

    // Each value's sound at the start of its step: the tick, or the hint's
    // rising and falling tones at 15 and 5.
    std::vector<ToneAt> expected;
    for (int v = 30; v >= 0; --v) {
        const double at = (30 - v) * 40;
        const bool hint = v == 15 || v == 5;
        expected.push_back({at, hint ? 500 : 300, 10});
        expected.push_back({at + 10.0 / 32, hint ? 700 : 500, 10});
        expected.push_back({at + 20.0 / 32, hint ? 500 : 300, 10});
    }
    EXPECT_EQ(TonesOf(t.backend), expected);

    // The first hint starts to blink together with the value 15.
    const auto [r1, c1] = CellScreenPosition(t.gs, t.gs.FirstHintRow, t.gs.FirstHintColumn);
    const auto [r2, c2] = CellScreenPosition(t.gs, t.gs.SecondHintRow, t.gs.SecondHintColumn);
    EXPECT_EQ(RowText(before15, 23, 68, 2), "16");
    EXPECT_EQ(before15.at(r1, c1).attr, 0x1F);
    EXPECT_EQ(RowText(at15, 23, 68, 2), "15");
    EXPECT_EQ(at15.at(r1, c1).attr, 0x9F);
    EXPECT_EQ(at15.at(r2, c2).attr, 0x1F);
    EXPECT_FALSE(at15.cursorVisible);
    // At the end both blink, each on its letter of the word.
    const auto& s = t.con.Image();
    EXPECT_EQ(s.at(r1, c1),
              (Cell{static_cast<std::uint8_t>(t.gs.HiddenWord[static_cast<std::size_t>(t.gs.FirstHintIndex - 1)]), 0x9F}));
    EXPECT_EQ(s.at(r2, c2),
              (Cell{static_cast<std::uint8_t>(t.gs.HiddenWord[static_cast<std::size_t>(t.gs.SecondHintIndex - 1)]), 0x9F}));
}

// Through the game loop, as the player sees it: the round's set-up blanks
// the field area before the field is drawn.
TEST(SearchTest, TheFieldAndTheLegendForEachPlayerCount) {
    for (const int players : {1, 2, 3}) {
        Table t;
        t.gs.PlayerCount = players;
        t.gs.Level = 2 * players - 1;  // widths 12, 24 and 36
        t.gs.RoundsPerGame = 1;
        ScreenImage shown;
        t.backend.When(test::kSearching, Capture(t.backend, shown, key::Esc), 1).When(kAbortPrompt, "j");
        PlayGame(t.con, t.gs);
        ASSERT_TRUE(t.gs.AbortRequested);
        EXPECT_TRUE(MatchesGolden(shown, "search_" + std::to_string(players) + "_players"));
        EXPECT_EQ(test::FieldMismatch(shown, t.gs), "");
    }
}

// ---------------------------------------------------------------- the player keys

TEST(SearchTest, PlayerKeysInTheTableOrderAndKeyClickForEverythingElse) {
    struct Case {
        int players;
        std::string key;
        int buzzer;  // 0: only a KeyClick
    };
    const std::vector<Case> cases = {
        {1, " ", 1},      {1, "1", 1},        {1, key::Enter, 0}, {1, "2", 0},      {1, key::Tab, 0},
        {1, "3", 0},      {2, key::Enter, 2}, {2, "2", 2},        {2, key::Tab, 0}, {2, "3", 0},
        {3, key::Tab, 3}, {3, "3", 3},        {3, key::Enter, 2}, {3, "a", 0},      {3, "A", 0},
        {3, "4", 0},      {3, key::Left, 0},  {3, key::F1, 0},    {3, "\x01", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players, key " + std::to_string(static_cast<unsigned char>(c.key.back())));
        Table t;
        PrepareRound(t, c.players);
        t.backend.At(10, c.key);
        t.backend.At(30, "1");  // player 1 when the key did not buzz, else typed in the field
        t.backend.At(60, key::Enter);
        RunSearch(t.con, t.gs);
        const int buzzer = c.buzzer ? c.buzzer : 1;
        EXPECT_EQ(t.gs.Buzzer, buzzer);
        EXPECT_EQ(Clicks(t.backend), c.buzzer ? 0 : 1);
        // One 1000 Hz beep for each player number, each followed by the silent gap.
        const auto beeps = TonesOfHz(t.backend, 1000);
        ASSERT_EQ(beeps.size(), static_cast<std::size_t>(buzzer));
        EXPECT_EQ(beeps[0].tick, c.buzzer ? 10 : 30);
        EXPECT_EQ(TonesOfHz(t.backend, 30000).size(), static_cast<std::size_t>(buzzer));
        EXPECT_EQ(RowText(t.con.Image(), 19, 26, 8), "Speler " + std::to_string(buzzer));
        EXPECT_EQ(t.con.Tick(), 60);
    }
}

TEST(SearchTest, TheValueAtStakeIsTheOneShownWhenTheKeyIsTaken) {
    struct Case {
        std::int64_t tick;
        int roundValue;
        int buzzer;
    };
    const std::vector<Case> cases = {
        {1, 30, 1},   {40, 30, 1},  {41, 29, 1},  {600, 16, 1},
        {601, 15, 1}, {1200, 1, 1}, {1201, 0, 0},  // the 0 is shown at tick 1200 and no key is read any more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key at tick " + std::to_string(c.tick));
        Table t;
        PrepareRound(t, 1);
        t.backend.At(c.tick, "1");
        t.backend.After(3, key::Enter);
        RunSearch(t.con, t.gs);
        EXPECT_EQ(t.gs.RoundValue, c.roundValue);
        EXPECT_EQ(t.gs.Buzzer, c.buzzer);
        EXPECT_EQ(t.con.Tick(), c.buzzer ? c.tick + 3 : 1200);
        // A key taken before 15 means the first hint is never shown.
        const auto [r, c1] = CellScreenPosition(t.gs, t.gs.FirstHintRow, t.gs.FirstHintColumn);
        EXPECT_EQ(Blinking(t.con.Image().at(r, c1).attr), c.roundValue <= 15);
    }
}

TEST(SearchTest, AKeyTypedBeforeTheLegendStoodThereDoesNotBuzz) {
    Table t;
    PrepareRound(t, 3);
    t.backend.At(0, "1 2" + key::Enter + "3");
    t.backend.At(80, "2");
    t.backend.After(2, key::Enter);
    RunSearch(t.con, t.gs);
    EXPECT_EQ(t.gs.Buzzer, 2);
    EXPECT_EQ(t.gs.RoundValue, 29);
    EXPECT_EQ(Clicks(t.backend), 0);  // dropped without a sound
}

// The backend is told when the players' keys are awaited (its gamepads'
// buttons are then the players' keys): while the clock runs, and not while
// the abort prompt is open nor once a player has buzzed; and when someone
// types (the buttons then give nothing), the answer's own abort prompt
// aside.
TEST(SearchTest, ThePlayersKeysAreAwaitedWhileTheClockRunsNoneWhileSomeoneTypes) {
    using enum Awaited;
    using Log = std::vector<HeadlessBackend::AwaitedAt>;
    Table t;
    PrepareRound(t, 3);
    t.backend.At(100, key::Esc).At(300, "N").At(400, "2").At(410, "W" + key::Esc).At(450, "N").At(460, key::Enter);
    RunSearch(t.con, t.gs);
    EXPECT_EQ(t.gs.Buzzer, 2);
    EXPECT_EQ(t.backend.AwaitedLog(), (Log{{0, PlayerKeys},
                                           {100, MenuKeys},
                                           {300, PlayerKeys},
                                           {400, MenuKeys},
                                           {400, Typing},
                                           {410, MenuKeys},
                                           {450, Typing},
                                           {460, MenuKeys}}));

    // The clock running out, and the game abandoned at the prompt.
    Table out;
    PrepareRound(out, 1);
    RunSearch(out.con, out.gs);
    EXPECT_EQ(out.backend.AwaitedLog(), (Log{{0, PlayerKeys}, {1200, MenuKeys}}));
    Table abandoned;
    PrepareRound(abandoned, 1);
    abandoned.backend.At(100, key::Esc).At(300, "J");
    RunSearch(abandoned.con, abandoned.gs);
    EXPECT_EQ(abandoned.backend.AwaitedLog(), (Log{{0, PlayerKeys}, {100, MenuKeys}, {300, PlayerKeys}, {300, MenuKeys}}));
}

// ---------------------------------------------------------------- the answer

TEST(AnswerTest, HowTheTypedAnswerIsJudged) {
    struct Case {
        std::string name;
        std::string (*typed)(const std::string& word);
        bool correct;
    };
    const std::vector<Case> cases = {
        {"small letters", [](const std::string& w) { return SmallLetters(w); }, true},
        {"capitals", [](const std::string& w) { return w; }, true},
        {"more than fits", [](const std::string& w) { return w + "XYZ"; }, true},
        {"only the first letters", [](const std::string& w) { return w.substr(0, 4); }, false},
        {"Enter at once", [](const std::string&) { return std::string(); }, false},
        {"a blank in front", [](const std::string& w) { return " " + w; }, false},
        {"one letter wrong", [](const std::string& w) { return w.substr(0, w.size() - 1) + (w.back() == 'A' ? "B" : "A"); },
         false},
        {"corrected with Backspace", [](const std::string& w) { return w.substr(0, 3) + "Q" + key::Backspace + w.substr(3); },
         true},
    };
    for (const std::size_t length : {9u, 12u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + ", " + std::to_string(length) + " letters");
            Table t;
            PrepareRound(t, 1, 1, 42, FirstWordOfLength(t.gs, length));
            const std::string word = t.gs.HiddenWord;
            ASSERT_EQ(word.size(), length);
            t.gs.AnswerCorrect = !c.correct;
            t.gs.AnswerTimedOut = true;  // left over from an earlier round
            t.backend.At(10, "1");
            t.backend.At(20, c.typed(word) + key::Enter);
            RunSearch(t.con, t.gs);
            EXPECT_EQ(t.gs.AnswerCorrect, c.correct);
            EXPECT_FALSE(t.gs.AnswerTimedOut);
            EXPECT_EQ(t.con.Tick(), 20);  // no pause without a time-out
            const auto& s = t.con.Image();
            EXPECT_EQ(RowText(s, 23, 4, 53), std::string(53, ' '));
            // The field is as wide as the word.
            EXPECT_TRUE(RowAttr(s, 21, 28, static_cast<int>(length), 0x70));
            EXPECT_TRUE(RowAttr(s, 21, 28 + static_cast<int>(length), 29 - static_cast<int>(length), 0x07));
            if (c.correct) {
                EXPECT_EQ(RowText(s, 21, 28, static_cast<int>(length)), word);
            }
            // The field's colours stay current, and the answer time is stopped.
            EXPECT_EQ(CurrentAttr(t.con), 0x70);
            EXPECT_EQ(AlarmsAMinuteLater(t), 0u);
        }
    }
}

TEST(AnswerTest, TheAnswerBoxAndThePlayersBeeps) {
    Table t;
    PrepareRound(t, 3);
    ScreenImage box;
    t.backend.At(10, "3");
    t.backend.After(5, Capture(t.backend, box, "ab"));
    t.backend.After(5, key::Enter);
    RunSearch(t.con, t.gs);
    EXPECT_TRUE(MatchesGolden(box, "answer_box_player_3"));
    EXPECT_EQ(RowText(box, 19, 26, 8), "Speler 3");
    EXPECT_EQ(RowText(box, 21, 21, 7), "Woord: ");
    EXPECT_EQ(box.cursorRow, 21);
    EXPECT_EQ(box.cursorColumn, 28);
    EXPECT_TRUE(box.cursorVisible);
    // Three beeps, each one tick with a silent tick after it, from the key on.
    std::vector<ToneAt> beeps;
    for (const auto& tone : TonesOf(t.backend)) {
        if (tone.hz == 1000 || tone.hz == 30000) beeps.push_back(tone);
    }
    EXPECT_EQ(beeps, (std::vector<ToneAt>{
                         {10, 1000, 32}, {11, 30000, 32}, {12, 1000, 32}, {13, 30000, 32}, {14, 1000, 32}, {15, 30000, 32}}));
}

TEST(AnswerTest, TimeUpWithTheWholeWordTypedButNotConfirmed) {
    Table t;
    PrepareRound(t, 2);
    const std::string word = t.gs.HiddenWord;
    ScreenImage timeUp;
    t.backend.At(10, "2");
    t.backend.At(20, SmallLetters(word));
    t.backend.After(450, Capture(t.backend, timeUp));  // tick 470
    RunSearch(t.con, t.gs);

    EXPECT_TRUE(t.gs.AnswerTimedOut);
    EXPECT_FALSE(t.gs.AnswerCorrect);
    EXPECT_EQ(t.gs.Buzzer, 2);
    // 455 ticks after the key the alarm, then one second with the text.
    EXPECT_EQ(AlarmStarts(t.backend), std::vector<double>{465});
    EXPECT_EQ(t.con.Tick(), 465 + 18);
    EXPECT_EQ(RowText(timeUp, 23, 20, 25), kTimeUpText);
    EXPECT_TRUE(RowAttr(timeUp, 23, 20, 25, 0x0F));
    EXPECT_EQ(RowText(timeUp, 21, 28, static_cast<int>(word.size())), word);
    EXPECT_FALSE(timeUp.cursorVisible);
    // The forced Enter sounds the editor's tone, after the alarm.
    const auto editorTones = TonesOfHz(t.backend, 100);
    ASSERT_EQ(editorTones.size(), word.size() + 1);
    EXPECT_EQ(editorTones.back().tick, 465 + 15 * 0.5);
    // The time-out text's colours stay current, and the alarm does not come again.
    EXPECT_EQ(CurrentAttr(t.con), 0x0F);
    EXPECT_EQ(AlarmsAMinuteLater(t), 1u);
}

TEST(AnswerTest, EnterInTheLastTickCountsEnterAsTheTimeRunsOutIsLate) {
    // The key at tick 10 starts the 455 ticks: they run out at tick 465.
    struct Case {
        std::int64_t enter;
        bool timedOut;
        std::int64_t end;
    };
    for (const Case& c : std::vector<Case>{{464, false, 464}, {465, true, 465 + 18}}) {
        SCOPED_TRACE("Enter at tick " + std::to_string(c.enter));
        Table t;
        PrepareRound(t, 1);
        t.backend.At(10, "1");
        t.backend.At(20, t.gs.HiddenWord);
        t.backend.At(c.enter, key::Enter);
        RunSearch(t.con, t.gs);
        EXPECT_EQ(t.gs.AnswerTimedOut, c.timedOut);
        EXPECT_EQ(t.gs.AnswerCorrect, !c.timedOut);
        EXPECT_EQ(AlarmStarts(t.backend), c.timedOut ? std::vector<double>{465} : std::vector<double>{});
        EXPECT_EQ(RowText(t.con.Image(), 23, 20, 25), c.timedOut ? kTimeUpText : std::string(25, ' '));
        EXPECT_EQ(t.con.Tick(), c.end);
    }
}

// ---------------------------------------------------------------- aborts

TEST(AbortTest, EscWhileTheLegendDiscardsTypeAhead) {
    for (const bool abandon : {false, true}) {
        SCOPED_TRACE(abandon ? "J" : "N");
        Table t;
        PrepareRound(t, 1);
        t.backend.At(0, "1" + key::Esc + "1");
        t.backend.When(kAbortPrompt, abandon ? "J" : "N", 50);
        RunSearch(t.con, t.gs);
        EXPECT_EQ(t.gs.AbortRequested, abandon);
        EXPECT_EQ(t.gs.Buzzer, 0);  // neither "1" buzzed
        if (abandon) {
            EXPECT_EQ(t.con.Tick(), 50);
            EXPECT_EQ(RowText(t.con.Image(), 23, 68, 2), "  ");
            EXPECT_TRUE(TonesOf(t.backend).empty());
        } else {
            // The clock starts when the prompt is closed.
            EXPECT_EQ(t.con.Tick(), 50 + 1200);
            EXPECT_EQ(TonesOf(t.backend).front().tick, 50);
        }
    }
}

TEST(AbortTest, EscDuringTheClockNLosesNoTimeJLeavesAtOnce) {
    for (const bool abandon : {false, true}) {
        SCOPED_TRACE(abandon ? "J" : "N");
        Table t;
        PrepareRound(t, 1);
        ScreenImage before, after;
        t.backend.After(99, Capture(t.backend, before));
        t.backend.At(100, key::Esc);
        t.backend.At(300, abandon ? "J" : "N");
        t.backend.After(5, Capture(t.backend, after));
        RunSearch(t.con, t.gs);
        EXPECT_EQ(t.gs.AbortRequested, abandon);
        EXPECT_EQ(Clicks(t.backend), 0);
        if (abandon) {
            EXPECT_EQ(t.con.Tick(), 300);
            EXPECT_EQ(t.gs.RoundValue, 28);
            EXPECT_EQ(t.con.Image().cells, WithProbeCell(before).cells);
            EXPECT_EQ(TonesOf(t.backend).back().tick, 80 + 20.0 / 32);  // the last tick was that of 28
        } else {
            EXPECT_EQ(after, WithProbeCell(before));
            // The step of 28 had polled 20 times before the Esc and polls
            // its other 20 after the prompt: 27 comes at 300 + 20.
            const auto ticks = TonesOfHz(t.backend, 300);
            EXPECT_EQ(ticks[2 * 3].tick, 320);
            EXPECT_EQ(t.con.Tick(), 1200 + 200);
            EXPECT_EQ(t.gs.Buzzer, 0);
        }
    }
}

TEST(AbortTest, EscInTheAnswerFieldTheAnswerTimeKeepsRunning) {
    // N before the time is up: the entry goes on, the time counted from the key.
    {
        Table t;
        PrepareRound(t, 1);
        const std::string word = t.gs.HiddenWord;
        t.backend.At(10, "1");
        t.backend.At(20, word.substr(0, 2) + key::Esc);
        t.backend.When(kAbortPrompt, "N", 200);
        t.backend.After(5, word.substr(2) + key::Enter);
        RunSearch(t.con, t.gs);
        EXPECT_FALSE(t.gs.AbortRequested);
        EXPECT_TRUE(t.gs.AnswerCorrect);
        EXPECT_TRUE(AlarmStarts(t.backend).empty());
        EXPECT_EQ(t.con.Tick(), 225);
    }
    // The time runs out while the prompt is open, twice: the alarm sounds
    // every 25 seconds, and the time-out shows once the prompt is closed.
    {
        Table t;
        PrepareRound(t, 1);
        const std::string word = t.gs.HiddenWord;
        ScreenImage after;
        t.backend.At(10, "1");
        t.backend.At(20, SmallLetters(word) + key::Esc);
        t.backend.At(1000, "n");
        t.backend.After(5, Capture(t.backend, after));
        RunSearch(t.con, t.gs);
        EXPECT_FALSE(t.gs.AbortRequested);
        EXPECT_TRUE(t.gs.AnswerTimedOut);
        EXPECT_FALSE(t.gs.AnswerCorrect);
        EXPECT_EQ(AlarmStarts(t.backend), (std::vector<double>{465, 920}));
        EXPECT_EQ(t.con.Tick(), 1000 + 18);
        EXPECT_EQ(RowText(after, 23, 20, 25), kTimeUpText);
        EXPECT_EQ(RowText(after, 21, 28, static_cast<int>(word.size())), word);
        EXPECT_EQ(RowText(after, 13).find("afbreken"), std::string::npos);  // the prompt is gone
    }
    // J: nothing more is written, AnswerCorrect is left alone, and the
    // answer time stops.
    {
        Table t;
        PrepareRound(t, 1);
        ScreenImage before;
        t.gs.AnswerCorrect = true;
        t.backend.At(10, "1");
        t.backend.After(10, Capture(t.backend, before, "ab" + key::Esc));  // tick 20
        t.backend.At(200, "J");
        RunSearch(t.con, t.gs);
        EXPECT_TRUE(t.gs.AbortRequested);
        EXPECT_TRUE(t.gs.AnswerCorrect);
        EXPECT_EQ(t.con.Tick(), 200);
        ScreenImage typed = WithProbeCell(before);
        typed.at(21, 28).ch = 'A';
        typed.at(21, 29).ch = 'B';
        EXPECT_EQ(t.con.Image().cells, typed.cells);
        t.con.Pause(60);
        t.con.PollKey();  // a step boundary long after the time would have run out
        EXPECT_TRUE(AlarmStarts(t.backend).empty());
    }
}

TEST(AbortTest, EscAfterTheEntryOpensThePromptOnceMore) {
    struct Case {
        std::string name;
        bool timeOut;     // let the time run out instead of pressing Enter
        std::string key;  // pressed after the entry
        std::string answer;
    };
    const std::vector<Case> cases = {
        {"Esc after Enter, J", false, key::Esc, "J"},
        {"Esc after Enter, N", false, key::Esc, "N"},
        {"Esc during the time-out text, J", true, key::Esc, "J"},
        {"Esc during the time-out text, N", true, key::Esc, "N"},
        {"another key during the time-out text", true, "x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        PrepareRound(t, 1);
        const std::string word = t.gs.HiddenWord;
        t.backend.At(10, "1");
        if (c.timeOut) {
            t.backend.At(20, word);
            t.backend.At(470, c.key);
        } else {
            t.backend.At(20, word + key::Enter + c.key);
        }
        if (!c.answer.empty()) t.backend.When(kAbortPrompt, c.answer, 10);
        RunSearch(t.con, t.gs);
        EXPECT_EQ(t.gs.AbortRequested, c.answer == "J");
        // The judgement came before the prompt.
        EXPECT_EQ(t.gs.AnswerCorrect, !c.timeOut);
        const std::int64_t entryEnd = c.timeOut ? 465 + 18 : 20;
        EXPECT_EQ(t.con.Tick(), entryEnd + (c.answer.empty() ? 0 : 10));
        EXPECT_EQ(t.con.PollKey(), "");  // the other key was dropped
        EXPECT_EQ(Clicks(t.backend), 0);
    }
}

}  // namespace
}  // namespace lj
