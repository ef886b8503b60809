// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Turning the browser's keyboard events into the keys of a PC keyboard:
// one character, or code 0 followed by the BIOS scan code of an extended
// key, exactly as the terminal and the window deliver them.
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

}  // namespace lj::web
