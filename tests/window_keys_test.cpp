// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The window's keys: SDL key presses and text input to PC keys, the same
// keys the terminal delivers for the same keys pressed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "backends/realtime/key_decoder.h"
#include "backends/window/window_keys.h"
#include "console/keys.h"
#include "support.h"

namespace lj::win {
namespace {

using lj::key::Extended;

// Sets only the type, state, key code and modifiers; the rest of the event stays zero, the scan
// code and repeat count included. The default modifier also means Num Lock is off, which the
// keypad cases rely on.
SDL_Event Down(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// Copies at most one byte less than the buffer holds into a zeroed event, so the text ends in a
// null byte whatever its length. A longer text would be cut, possibly inside a UTF-8 character.
SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

using test::Printable;

// One mapper takes the whole list, because what a press gave decides what happens to the text
// after it: Alt+A followed by the text "a" must give the one key Extended(30). Each call starts
// with a new mapper, so nothing carries over between cases.
std::vector<std::string> Map(const std::vector<SDL_Event>& events) {
    KeyMapper mapper;
    std::vector<std::string> out;
    for (const auto& e : events) mapper.Feed(e, out);
    return out;
}

// The keys are the complete output in order, so a surplus key fails a case just as a missing one
// does. An empty list says that the events must give nothing.
struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> keys;
};

TEST(WindowKeys, EventsGiveThePcKeys) {
    // Where a press and its text stand together, they are in the order SDL sends them. Swapping
    // them would change the meaning, since a press that gave a key swallows the text that follows.
    // The row with Alt+A, then b, shows where that ends: the press of b gives no key itself, so
    // its text is typed.
    const Case cases[] = {
        // Characters come from text input; the key press types nothing.
        {"letter", {Down(SDLK_a), Text("a")}, {"a"}},
        {"capital", {Down(SDLK_a, KMOD_LSHIFT), Text("A")}, {"A"}},
        {"space", {Down(SDLK_SPACE), Text(" ")}, {" "}},
        {"e acute in code page 437", {Text("\xC3\xA9")}, {"\x82"}},
        {"sharp s", {Text("\xC3\x9F")}, {"\xE1"}},
        {"one half", {Text("\xC2\xBD")}, {"\xAB"}},
        {"euro sign has no code", {Text("\xE2\x82\xAC")}, {}},
        {"an arrow glyph stands on a control code: dropped", {Text("\xE2\x86\x92")}, {}},
        {"several characters at once", {Text("ab")}, {"a", "b"}},
        {"control bytes in text are no keys", {Text("x\x1b[Dy")}, {"x", "[", "D", "y"}},
        // The keys that type no character.
        {"Enter", {Down(SDLK_RETURN)}, {"\r"}},
        {"keypad Enter", {Down(SDLK_KP_ENTER)}, {"\r"}},
        {"Tab", {Down(SDLK_TAB)}, {"\t"}},
        {"Shift+Tab", {Down(SDLK_TAB, KMOD_LSHIFT)}, {Extended(15)}},
        {"Ctrl+Tab", {Down(SDLK_TAB, KMOD_LCTRL)}, {Extended(148)}},
        {"Backspace", {Down(SDLK_BACKSPACE)}, {"\x08"}},
        {"Alt+Backspace", {Down(SDLK_BACKSPACE, KMOD_LALT)}, {Extended(14)}},
        {"Esc at once", {Down(SDLK_ESCAPE)}, {"\x1b"}},
        {"Alt+Esc", {Down(SDLK_ESCAPE, KMOD_LALT)}, {Extended(1)}},
        {"Alt+Enter", {Down(SDLK_RETURN, KMOD_RALT)}, {Extended(28)}},
        {"Home", {Down(SDLK_HOME)}, {key::Home}},
        {"End", {Down(SDLK_END)}, {key::End}},
        {"PgUp", {Down(SDLK_PAGEUP)}, {key::PgUp}},
        {"PgDn", {Down(SDLK_PAGEDOWN)}, {key::PgDn}},
        {"Ins", {Down(SDLK_INSERT)}, {key::Ins}},
        {"Del", {Down(SDLK_DELETE)}, {key::Del}},
        {"arrows",
         {Down(SDLK_UP), Down(SDLK_DOWN), Down(SDLK_LEFT), Down(SDLK_RIGHT)},
         {key::Up, key::Down, key::Left, key::Right}},
        {"Shift leaves the grey keys alone",
         {Down(SDLK_LEFT, KMOD_RSHIFT), Down(SDLK_DELETE, KMOD_LSHIFT)},
         {key::Left, key::Del}},
        {"Ctrl+Left", {Down(SDLK_LEFT, KMOD_LCTRL)}, {key::CtrlLeft}},
        {"Ctrl+Right, Ctrl+Home, Ctrl+End",
         {Down(SDLK_RIGHT, KMOD_RCTRL), Down(SDLK_HOME, KMOD_LCTRL), Down(SDLK_END, KMOD_LCTRL)},
         {Extended(116), Extended(119), Extended(117)}},
        {"Ctrl+PgUp, Ctrl+PgDn",
         {Down(SDLK_PAGEUP, KMOD_LCTRL), Down(SDLK_PAGEDOWN, KMOD_LCTRL)},
         {Extended(132), Extended(118)}},
        {"Alt+Up, Alt+Del", {Down(SDLK_UP, KMOD_LALT), Down(SDLK_DELETE, KMOD_RALT)}, {Extended(152), Extended(163)}},
        {"F1 and F10", {Down(SDLK_F1), Down(SDLK_F10)}, {key::F1, key::F10}},
        {"F5 .. F9",
         {Down(SDLK_F5), Down(SDLK_F6), Down(SDLK_F7), Down(SDLK_F8), Down(SDLK_F9)},
         {Extended(63), Extended(64), Extended(65), Extended(66), Extended(67)}},
        {"F11, F12", {Down(SDLK_F11), Down(SDLK_F12)}, {Extended(133), Extended(134)}},
        {"Shift, Ctrl, Alt + F1",
         {Down(SDLK_F1, KMOD_LSHIFT), Down(SDLK_F1, KMOD_LCTRL), Down(SDLK_F1, KMOD_LALT)},
         {Extended(84), Extended(94), Extended(104)}},
        {"Shift+F10", {Down(SDLK_F10, KMOD_LSHIFT)}, {Extended(93)}},
        // Alt with letters and digits: the scan code, not the text too.
        {"Alt+A", {Down(SDLK_a, KMOD_LALT), Text("a")}, {Extended(30)}},
        {"Alt+Shift+A", {Down(SDLK_a, KMOD_LALT | KMOD_LSHIFT), Text("A")}, {Extended(30)}},
        {"Alt+Q, Alt+Z, Alt+P",
         {Down(SDLK_q, KMOD_LALT), Down(SDLK_z, KMOD_LALT), Down(SDLK_p, KMOD_LALT)},
         {Extended(16), Extended(44), Extended(25)}},
        {"Alt+1, Alt+0",
         {Down(SDLK_1, KMOD_LALT), Text("1"), Down(SDLK_0, KMOD_LALT), Text("0")},
         {Extended(120), Extended(129)}},
        {"AltGr types its character", {Down(SDLK_q, KMOD_RALT), Text("@")}, {"@"}},
        {"a text after a key that typed none is typed", {Down(SDLK_a, KMOD_LALT), Down(SDLK_b), Text("b")}, {Extended(30), "b"}},
        // Ctrl with characters: control codes, as a terminal sends them.
        {"Ctrl+A", {Down(SDLK_a, KMOD_LCTRL)}, {"\x01"}},
        {"Ctrl+C", {Down(SDLK_c, KMOD_RCTRL)}, {"\x03"}},
        {"Ctrl+Space", {Down(SDLK_SPACE, KMOD_LCTRL), Text(" ")}, {Extended(3)}},
        // The keypad: digits with Num Lock, editing keys without.
        {"keypad 7 with Num Lock", {Down(SDLK_KP_7, KMOD_NUM), Text("7")}, {"7"}},
        {"keypad 7 without", {Down(SDLK_KP_7)}, {key::Home}},
        {"keypad 4, 6, 0, period without",
         {Down(SDLK_KP_4), Down(SDLK_KP_6), Down(SDLK_KP_0), Down(SDLK_KP_PERIOD)},
         {key::Left, key::Right, key::Ins, key::Del}},
        {"keypad 8, 2, 9, 3 without",
         {Down(SDLK_KP_8), Down(SDLK_KP_2), Down(SDLK_KP_9), Down(SDLK_KP_3)},
         {key::Up, key::Down, key::PgUp, key::PgDn}},
        {"keypad 8, 2, 9, 3 with Num Lock",
         {Down(SDLK_KP_8, KMOD_NUM), Text("8"), Down(SDLK_KP_2, KMOD_NUM), Text("2"), Down(SDLK_KP_9, KMOD_NUM), Text("9"),
          Down(SDLK_KP_3, KMOD_NUM), Text("3")},
         {"8", "2", "9", "3"}},
        {"Shift+keypad 1 types no digit besides End", {Down(SDLK_KP_1, KMOD_LSHIFT), Text("1")}, {key::End}},
        {"keypad 5 without Num Lock is nothing", {Down(SDLK_KP_5)}, {}},
        // Neither a key alone nor other events.
        {"modifier keys", {Down(SDLK_LSHIFT), Down(SDLK_LCTRL, KMOD_LCTRL), Down(SDLK_LALT, KMOD_LALT)}, {}},
    };
    for (const Case& c : cases) {
        // A failed case is reported by its name and the loop goes on, so one run shows every case
        // that differs.
        EXPECT_EQ(Printable(Map(c.events)), Printable(c.keys)) << c.what;
    }
}

// The keypad's 8, 2, 9 and 3 (the game's up, down, page up and page down)
// give what the terminal gives for the bytes an xterm sends for them: the
// cursor keys' sequences without Num Lock, the digits with it.
TEST(WindowKeys, KeypadKeysAsTheTerminalGivesThem) {
    // One keypad key in the forms the two sides need: the key code for the window, and for the
    // terminal the bytes that arrive with and without Num Lock.
    struct Pad {
        SDL_Keycode sym;
        const char* digit;
        const char* xtermSends;  // without Num Lock
    };
    const Pad pads[] = {
        {SDLK_KP_8, "8", "\x1b[A"},
        {SDLK_KP_2, "2", "\x1b[B"},
        {SDLK_KP_9, "9", "\x1b[5~"},
        {SDLK_KP_3, "3", "\x1b[6~"},
    };
    for (const Pad& p : pads) {
        for (const bool numLock : {false, true}) {
            // A new decoder for each turn, so that no state from one escape sequence can reach the
            // next.
            realtime::KeyDecoder terminal;
            std::vector<std::string> expected;
            terminal.Feed(numLock ? p.digit : p.xtermSends, expected);
            // Without this check a decoder that gave nothing would match a mapper that gave
            // nothing, and the comparison below would pass without having compared a key.
            ASSERT_EQ(expected.size(), 1u) << p.digit;
            // The press types the digit as text with Num Lock, as SDL sends it.
            std::vector<SDL_Event> events = {Down(p.sym, numLock ? KMOD_NUM : KMOD_NONE)};
            // Without Num Lock no text follows, so the mapper has to find the key from the press
            // alone.
            if (numLock) events.push_back(Text(p.digit));
            EXPECT_EQ(Printable(Map(events)), Printable(expected))
                << "keypad " << p.digit << (numLock ? " with" : " without") << " Num Lock";
        }
    }
    // The loop shows only that window and terminal agree; both could be wrong in the same way.
    // These two lines tie the result to named keys.
    EXPECT_EQ(Printable(Map({Down(SDLK_KP_8)})), Printable({key::Up}));
    EXPECT_EQ(Printable(Map({Down(SDLK_KP_3)})), Printable({key::PgDn}));
}

TEST(WindowKeys, OnlyKeyPressesAndTextCount) {
    // Made from a press, so the key code and even the pressed state remain and only the event type
    // tells it is a release.
    SDL_Event up = Down(SDLK_a);
    up.type = SDL_KEYUP;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // Text still being composed in an input method; the finished text arrives as SDL_TEXTINPUT, so
    // typing this too would double it.
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strcpy(editing.edit.text, "x");
    EXPECT_TRUE(Map({up, motion, editing}).empty());
}

// Whatever is pressed, only keys the game can be given come out.
TEST(WindowKeys, EveryKeyWithEveryModifierIsAValidKey) {
    std::vector<SDL_Keycode> syms;
    // SDL's key codes for printable ASCII are the character codes themselves. The range stops at
    // 0x7E because 0x7F is SDLK_DELETE, which the list below adds.
    for (SDL_Keycode k = 0x20; k < 0x7F; ++k) syms.push_back(k);
    for (const SDL_Keycode k :
         {SDLK_RETURN, SDLK_KP_ENTER, SDLK_TAB,       SDLK_BACKSPACE, SDLK_ESCAPE,   SDLK_DELETE,     SDLK_INSERT, SDLK_HOME,
          SDLK_END,    SDLK_PAGEUP,   SDLK_PAGEDOWN,  SDLK_UP,        SDLK_DOWN,     SDLK_LEFT,       SDLK_RIGHT,  SDLK_KP_0,
          SDLK_KP_5,   SDLK_KP_9,     SDLK_KP_PERIOD, SDLK_KP_PLUS,   SDLK_CAPSLOCK, SDLK_PRINTSCREEN}) {
        syms.push_back(k);
    }
    // The codes of F1 to F12 follow one another, so counting up reaches each of them.
    for (SDL_Keycode k = SDLK_F1; k <= SDLK_F12; ++k) syms.push_back(k);
    const Uint16 mods[] = {KMOD_LSHIFT, KMOD_LCTRL, KMOD_LALT, KMOD_RALT, KMOD_NUM, KMOD_CAPS};
    for (const SDL_Keycode sym : syms) {
        // Each bit of the counter switches one modifier, giving 64 combinations from none to all
        // six. For example, 5 is binary 101 and picks the first and third, left Shift with left
        // Alt.
        for (unsigned combo = 0; combo < (1u << std::size(mods)); ++combo) {
            Uint16 mod = 0;
            for (std::size_t b = 0; b < std::size(mods); ++b) {
                if (combo & (1u << b)) mod = static_cast<Uint16>(mod | mods[b]);
            }
            // A press that gives no key passes, as the body then never runs: this checks that what
            // comes out is valid, not that something does.
            for (const auto& k : Map({Down(sym, mod)})) {
                EXPECT_TRUE(realtime::IsValidKey(k)) << "sym " << sym << " mod " << mod << " gave " << Printable({k});
            }
        }
    }
}

}  // namespace
}  // namespace lj::win
