// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Turning the browser's keyboard events into the keys of a PC keyboard:
// one character, or code 0 followed by the BIOS scan code of an extended
// key, exactly as the terminal and the window deliver them. Also the keys
// of the page's player buttons and of a tap on the picture.
//
// Like the window, each key that types no character becomes the key the
// terminal's own decoder gives for it, so that every backend gives the same
// key for the same keys pressed, Shift, Ctrl and Alt included. Characters (KeyboardEvent.key of one character,
// whatever the layout, dead keys and AltGr made of it) go to the decoder as
// text and become code page 437.
//
// The page must keep every key the game takes from the browser (Tab must
// not move the focus, Backspace and Alt+Left must not navigate, F5 must not
// reload, Space and PgDn must not scroll), and must leave the browser the
// keys the game has no use for: Ctrl or Cmd with a character (copy, close
// the tab ...), F11 and F12, the modifier keys themselves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/types.h"

namespace lj::web {

// What a KeyboardEvent of type keydown says.
struct KeyEvent {
    std::string_view key;  // KeyboardEvent.key (UTF-8)
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool altGraph = false;   // getModifierState("AltGraph")
    bool composing = false;  // part of an input method's composition
};

struct KeyResult {
    // The page takes the key from the browser (preventDefault).
    bool taken = false;
    // The keys it gives the game, in PollKey form (possibly none: a
    // character code page 437 does not have).
    std::vector<std::string> keys;
};

KeyResult MapKey(const KeyEvent& event);

// The page's own buttons and taps give keys by what the game awaits (see
// Backend::Awaiting); each gives a KeyboardEvent.key, or "" for none.

// A player's button (1-3) is a buzzer, not a typewriter: that player's key
// while the players' keys are awaited, the menus' digit elsewhere, and
// nothing while text is typed (the answer), where it looks inactive. The
// keyboard and the digit keys still type digits there.
std::string PlayerButtonKey(int player, Awaited awaited);

// A tap on cell (row, column) of the screen shown: the digit of the menu
// choice on that line (see MenuChoiceAt) while the menus' keys are awaited.
std::string TapKey(const ScreenImage& screen, Awaited awaited, int row, int column);

}  // namespace lj::web
