// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's settings from the parameters of its address:
//   ?mute          no sound        (mute=1 too; mute=0 is sound)
//   ?volume=N      loudness, 0 (none) to 100 (default 40)
//   ?mono          draw as a monochrome display does (mono=0: in colour)
//   ?geenknipperen blinking letters steady, on a bright background
//                  (geenknipperen=0: they blink, unless the system asks
//                  for reduced motion)
//   ?gamepads      players by gamepad and quiz buzzer (gamepads=0: none).
//                  Off unless asked for: while a page listens for pads,
//                  the browser looks at the machine's devices sixty times
//                  a second, pad or no pad.
// Any other parameter is a mistake in the address, told as a bad value is:
// left alone, it would only seem to have been taken.
#pragma once

#include <string>
#include <string_view>

#include "sound/volume.h"

namespace lj::web {

struct PageOptions {
    bool mute = false;
    int volume = kDefaultVolume;
    bool monochrome = false;
    bool steady = false;
    bool gamepads = false;
};

// Reads `query` (the address's search part, with or without the leading
// '?', percent-encoded) into `options`; false with `error` set to a message
// for the player when a setting or its value is not one the page understands.
bool ParsePageOptions(std::string_view query, PageOptions& options, std::string& error);

// `options` as an address gives them, every setting named ("mute=0&volume=40
// &mono=0&geenknipperen=0&gamepads=0"): what the page's settings panel shows
// as the settings in force. ParsePageOptions reads it back unchanged.
std::string PageOptionsQuery(const PageOptions& options);

}  // namespace lj::web
