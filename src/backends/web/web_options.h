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
//   ?dag           the game of the day (dag=0: not)
//   ?zaad=N        the games of number N, 0 to 999999999999
//                  (of dag and zaad the last one counts)
// The page starts whatever the address holds: any other parameter, and a
// value the page cannot use, is left out and named in a notice, so that it
// does not seem to have been taken. The parameters that apps and mail add
// to links they pass on (utm_source, fbclid ...) are left out unsaid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/game_seed.h"
#include "sound/volume.h"

namespace lj::web {

struct PageOptions {
    bool mute = false;
    int volume = kDefaultVolume;
    bool monochrome = false;
    bool steady = false;
    bool gamepads = false;
    GameChoice game{};
};

// Reads `query` (the address's search part, with or without the leading
// '?', percent-encoded) into `options`; returns the notices for the player,
// one sentence in Dutch for each setting or value left out (a few at most).
std::vector<std::string> ParsePageOptions(std::string_view query, PageOptions& options);

// `options` as an address gives them, every setting named ("mute=0&volume=40
// &mono=0&geenknipperen=0&gamepads=0"): what the page's settings panel shows
// as the settings in force. ParsePageOptions reads it back unchanged.
std::string PageOptionsQuery(const PageOptions& options);

}  // namespace lj::web
