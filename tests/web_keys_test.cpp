// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's keys: browser keydown events to PC keys, the same keys the
// terminal and the window deliver, and which keys the page keeps from the
// browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/web/web_keys.h"
#include "console/keys.h"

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

}  // namespace
}  // namespace lj::web
