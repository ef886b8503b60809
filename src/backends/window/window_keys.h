// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Turning SDL's keyboard events into the keys of a PC keyboard: one
// character, or code 0 followed by the BIOS scan code of an extended key,
// exactly as the terminal backend delivers them.
//
// Characters come from SDL's text input (so the keyboard layout, dead keys
// and input methods all work) and are mapped to code page 437. Keys that
// type no character - Enter, Tab, Backspace, Esc, the arrows and editing
// keys, F1-F12, and letters or digits with Ctrl or the left Alt - come from
// the key presses, as the terminal's own decoder gives them, so that both
// backends give the same key for the same keys pressed, Shift, Ctrl and Alt
// included.
//
// The right Alt key types the characters of its layout level (AltGr) and is
// only taken as Alt with keys that type nothing.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "backends/realtime/pc_keys.h"

namespace lj::win {

class KeyMapper {
public:
    // Appends the keys that `event` gives (none for most events).
    void Feed(const SDL_Event& event, std::vector<std::string>& out);

private:
    void KeyDown(const SDL_Keysym& key, std::vector<std::string>& out);
    void Text(const char* utf8, std::vector<std::string>& out);
    // The last key press gave its key itself: the text it types as well
    // (Alt+A still types "a") is not a key of its own.
    bool dropText_ = false;
};

}  // namespace lj::win
