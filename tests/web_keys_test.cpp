// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's keys: browser keydown events to PC keys, the same keys the
// terminal and the window deliver, and which keys the page keeps from the
// browser.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "backends/web/web_keys.h"
#include "console/keys.h"
#include "game/program.h"
#include "screens/results.h"
#include "support.h"

namespace lj::web {
namespace {

using key::Extended;

// One row of the table below: a browser event and the result MapKey must give for it. A row that
// isn't taken has no keys, so the event is left to the browser and the game gets nothing.
struct Case {
    const char* what;
    KeyEvent event;
    bool taken;
    // Compared as a whole list, so an extra key or another order fails as well as a wrong byte.
    std::vector<std::string> keys;
};

// These helpers set one modifier at most and leave the other flags at their defaults. The name is
// what the browser reports after applying Shift, so a capital is Shift("W"), not Shift("w"). An
// event with several flags, such as the AltGr row, is written out in full.
KeyEvent Key(const char* name) { return KeyEvent{.key = name}; }
KeyEvent Shift(const char* name) { return KeyEvent{.key = name, .shift = true}; }
KeyEvent Ctrl(const char* name) { return KeyEvent{.key = name, .ctrl = true}; }
KeyEvent Alt(const char* name) { return KeyEvent{.key = name, .alt = true}; }

TEST(WebKeysTest, EventsGiveThePcKeysOfTheOtherBackends) {
    // Modifiers alone don't decide who gets an event: Ctrl+Left is taken but Ctrl+C is not, and
    // AltGr gives its character although ctrl and alt are set too. Characters arrive as UTF-8 and
    // leave as one byte of code page 437: the two bytes C3 A9 become 82.
    const std::vector<Case> cases = {
        {"a letter", Key("a"), true, {"a"}},
        {"a capital", Shift("W"), true, {"W"}},
        {"a digit", Key("9"), true, {"9"}},
        {"space, which would scroll", Key(" "), true, {" "}},
        {"a letter with an accent, in code page 437", Key("\xc3\xa9"), true, {"\x82"}},
        {"Enter", Key("Enter"), true, {key::Enter}},
        {"Tab, which would move the focus", Key("Tab"), true, {key::Tab}},
        {"Shift+Tab", Shift("Tab"), true, {Extended(15)}},
        {"Backspace, which may navigate", Key("Backspace"), true, {key::Backspace}},
        {"Esc", Key("Escape"), true, {key::Esc}},
        {"Left", Key("ArrowLeft"), true, {key::Left}},
        {"Ctrl+Left", Ctrl("ArrowLeft"), true, {key::CtrlLeft}},
        {"PgUp", Key("PageUp"), true, {key::PgUp}},
        {"PgDn, which would scroll", Key("PageDown"), true, {key::PgDn}},
        {"Home", Key("Home"), true, {key::Home}},
        {"End", Key("End"), true, {key::End}},
        {"Ins", Key("Insert"), true, {key::Ins}},
        {"Del", Key("Delete"), true, {key::Del}},
        {"F1, which would open help", Key("F1"), true, {key::F1}},
        {"F5, which would reload", Key("F5"), true, {Extended(63)}},
        {"F10", Key("F10"), true, {key::F10}},
        {"Shift+F1", Shift("F1"), true, {Extended(84)}},
        {"Alt+X, a key of its own", Alt("x"), true, {Extended(45)}},
        {"Alt+1", Alt("1"), true, {Extended(120)}},
        {"AltGr types its character", KeyEvent{.key = "@", .ctrl = true, .alt = true, .altGraph = true}, true, {"@"}},
        {"F11 stays the browser's", Key("F11"), false, {}},
        {"F12 stays the browser's", Key("F12"), false, {}},
        {"Ctrl+C stays the browser's", Ctrl("c"), false, {}},
        {"Cmd+R stays the browser's", KeyEvent{.key = "r", .meta = true}, false, {}},
        {"Shift alone", Shift("Shift"), false, {}},
        {"a dead key", Key("Dead"), false, {}},
        {"an unknown key", Key("Unidentified"), false, {}},
        {"an input method's composition", KeyEvent{.key = "a", .composing = true}, false, {}},
    };
    for (const Case& c : cases) {
        const KeyResult r = MapKey(c.event);
        // The flag and the keys are checked apart, because an event can be kept from the browser
        // and still give the wrong key.
        EXPECT_EQ(r.taken, c.taken) << c.what;
        EXPECT_EQ(r.keys, c.keys) << c.what;
    }
}

TEST(WebKeysTest, NoEventGivesAControlCharacterOrABrokenKey) {
    // Whatever a browser reports as the key, the game gets characters or
    // the extended keys of a PC keyboard, never a control byte of its own.
    const std::vector<std::string> odd = {"\x1b", "\x03", "\x7f", "\x1b[A", "\xff", "\xc3", "ab", "\xe2\x82\xac"};
    // The list mixes control bytes, an escape sequence, broken UTF-8, two letters at once and the
    // euro sign, which code page 437 lacks.
    for (const std::string& k : odd) {
        // An input that gives no keys passes, as the inner loop then has nothing to check; whether
        // the event is taken is not tested here.
        for (const std::string& got : MapKey(Key(k.c_str())).keys) {
            const bool extended = key::IsExtended(got);
            // Without the cast, a byte such as 0x82 would be negative where char is signed and
            // would fail the test against 0x20.
            const bool character = got.size() == 1 && static_cast<unsigned char>(got[0]) >= 0x20 && got[0] != 0x7F;
            EXPECT_TRUE(extended || character) << "from " << testing::PrintToString(k);
        }
    }
}

// The headless console with the page's player buttons: a press gives the
// key PlayerButtonKey gives for what the game awaits at that moment.
struct ButtonsBackend : HeadlessBackend {
    Awaited awaited = Awaited::MenuKeys;
    void Awaiting(Awaited keys) override {
        HeadlessBackend::Awaiting(keys);
        awaited = keys;
    }
    KeySource Button(int player) {
        return [this, player] { return PlayerButtonKey(player, awaited); };
    }
};

TEST(PlayerButtonTest, APlayersButtonIsHisKeyOrTheMenusDigitAndTypesNothing) {
    for (const int player : {1, 2, 3}) {
        const std::string digit(1, static_cast<char>('0' + player));
        EXPECT_EQ(PlayerButtonKey(player, Awaited::PlayerKeys), digit);
        EXPECT_EQ(PlayerButtonKey(player, Awaited::MenuKeys), digit);
        EXPECT_EQ(PlayerButtonKey(player, Awaited::Text), "");
    }
    for (const int nobody : {0, 4, -1}) EXPECT_EQ(PlayerButtonKey(nobody, Awaited::PlayerKeys), "") << nobody;
}

// Player 1 buzzes, player 2 presses his button a quarter of a second later
// and player 1 presses his again while he types: player 1's word counts.
// The keyboard's 2 is still typed into the answer, as the game's rules
// have it. The buttons also choose in the menus (play, two players, level 1).
TEST(PlayerButtonTest, TheFirstToBuzzWinsTheRace) {
    struct Race {
        const char* what;
        bool keyboard;  // player 2 uses the keyboard's 2, not his button
        bool correct;
    };
    for (const Race& c : {Race{"the buttons", false, true}, Race{"the keyboard's 2", true, false}}) {
        SCOPED_TRACE(c.what);
        ButtonsBackend b;
        Console con(b);
        GameState gs;
        b.When(test::kMainMenu, b.Button(1));
        b.When(test::kCountMenu, b.Button(2));
        b.When(test::kLevelMenu, b.Button(1));
        b.When(test::kSearching, b.Button(1), 2);
        b.After(5, c.keyboard ? HeadlessBackend::KeySource([] { return std::string("2"); }) : b.Button(2));  // 250 ms
        b.After(1, b.Button(1));
        b.After(2, [&gs] { return gs.HiddenWord + key::Enter; });
        b.When(HeadlessBackend::RowContains(23, c.correct ? "G O E D" : "F O U T"), key::Esc, 2);
        b.When(test::kAbortPrompt, "j", 2);
        b.When(test::kMainMenu, "9");
        RunProgram(con, gs);
        EXPECT_EQ(gs.PlayerCount, 2);
        EXPECT_EQ(gs.Buzzer, 1);
        EXPECT_EQ(gs.AnswerCorrect, c.correct);
    }
}

// The menus as the game draws them: a tap anywhere on a choice's line
// inside the frame gives its digit, and nothing else on the screen gives a
// key: not the banner, the prompt, the results' places nor the game.
TEST(TapTest, ATapOnAMenuLineChoosesIt) {
    ButtonsBackend b;
    Console con(b);
    GameState gs;
    ScreenImage mainMenu, countMenu, levelMenu, instructions, search, answer, prompt;
    b.When(test::kMainMenu, test::Capture(b, mainMenu, "2"));
    b.When(HeadlessBackend::RowContains(5, "ALGEMEEN"), test::Capture(b, instructions, key::Esc));
    b.When(test::kMainMenu, "1");
    b.When(test::kCountMenu, test::Capture(b, countMenu, "3"));
    b.When(test::kLevelMenu, test::Capture(b, levelMenu, "1"));
    b.When(test::kSearching, test::Capture(b, search, "1"), 2);
    b.When(test::kAnswerBox, test::Capture(b, answer, key::Esc), 2);
    b.When(test::kAbortPrompt, test::Capture(b, prompt, "j"), 2);
    b.When(test::kMainMenu, "9");
    RunProgram(con, gs);

    test::Table t;
    t.gs.PlayerCount = 3;
    t.gs.Score = {0, 120, 45, 300};
    ScreenImage results;
    t.backend.When(test::kResults, test::Capture(t.backend, results, " "));
    ShowResults(t.con, t.gs);

    struct Shown {
        const char* what;
        const ScreenImage& screen;
        std::map<int, char> choices;  // row: digit, on columns 5-75
    };
    const Shown cases[] = {
        {"the main menu", mainMenu, {{15, '1'}, {16, '2'}, {17, '9'}}},
        {"the players' count", countMenu, {{15, '1'}, {16, '2'}, {17, '3'}}},
        {"the levels", levelMenu, {{13, '1'}, {14, '2'}, {15, '3'}, {16, '4'}, {17, '5'}, {18, '6'}}},
        {"the instructions", instructions, {}},
        {"the results", results, {}},
        {"the search", search, {}},
        {"the answer", answer, {}},
        {"the abort prompt", prompt, {}},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.what);
        for (int row = 0; row <= kRows + 1; ++row) {
            for (int column = 0; column <= kColumns + 1; ++column) {
                const auto at = c.choices.find(row);
                const std::string expected =
                    at != c.choices.end() && column >= 5 && column <= 75 ? std::string(1, at->second) : std::string();
                ASSERT_EQ(TapKey(c.screen, Awaited::MenuKeys, row, column), expected) << row << ", " << column;
            }
        }
    }
    // Only while a menu is awaited.
    EXPECT_EQ(TapKey(mainMenu, Awaited::MenuKeys, 15, 40), "1");
    EXPECT_EQ(TapKey(mainMenu, Awaited::PlayerKeys, 15, 40), "");
    EXPECT_EQ(TapKey(mainMenu, Awaited::Text, 15, 40), "");
}

}  // namespace
}  // namespace lj::web
