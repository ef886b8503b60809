// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// What the page's Gamepad API says about a pad, for the players' pads of
// realtime/pad_players.h: its USB numbers and name from its id, what its
// buttons are in the menus, and the KeyboardEvent.key of the key a press
// gives, which goes to the game as every key of the page does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "backends/realtime/pad_players.h"

namespace lj::web {

// A pad as its Gamepad.id names it. Browsers write the USB numbers in the
// id their own way ("Name (Vendor: 054c Product: 0002)", "54c-2-Name")
// or not at all (0:0, the whole id as the name). The id is outside input:
// anything at all gives some identity, never an error.
struct PadIdentity {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::string_view name;  // within the id
};
PadIdentity ParseGamepadId(std::string_view id);

// A button by its index in Gamepad.buttons: in the standard layout
// (Gamepad.mapping "standard") the bottom, right and left buttons of the
// four, Back (8) and Start (9); otherwise the first three only.
realtime::PadButton ButtonMeaning(int index, bool standardLayout);

// The KeyboardEvent.key of a key PadPlayers gives: a character, Enter or
// Escape.
std::string KeyName(std::string_view pcKey);

}  // namespace lj::web
