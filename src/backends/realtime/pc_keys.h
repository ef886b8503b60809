// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The PC keyboard: which key a PC gives for a key pressed with Shift, Ctrl
// or Alt, and which characters typed text gives. The terminal's decoder,
// the window and the page all ask it, so every backend gives the same key
// for the same keys pressed. The scan codes themselves are those of
// console/keys.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace lj::realtime {

struct KeyModifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

// The key a named key gives with `mods`. Alt wins over Ctrl, Ctrl over
// Shift, as on the PC.
std::string PcKey(key::Named key, KeyModifiers mods);

// The key of a character key held with modifiers (Ctrl+A, Alt+F, Shift+Tab
// as code 9); none where a PC keyboard has no such key.
std::optional<std::string> CharacterKey(char32_t code, KeyModifiers mods);

// The code page 437 code of a typed character; none for a character the
// code page lacks or whose code is a control code (the arrow pictographs
// stand on Esc and Enter, for instance: they must not act as those keys).
std::optional<char> TypedCharacter(char32_t cp);

// The keys typed UTF-8 text gives: each character code page 437 has.
// Control characters and broken UTF-8 give nothing.
std::vector<std::string> TextKeys(std::string_view utf8);

// The Alt form of an extended key (rxvt sends Alt+Up as Esc and then the
// sequence of Up); any other key as it is.
std::string WithAlt(const std::string& key);

// True for a key a PC keyboard can give: one character other than 0, or
// code 0 followed by one of its scan codes.
bool IsValidKey(std::string_view key);

}  // namespace lj::realtime
