// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The web backend: the game in a browser page, built with emscripten.
//
// The game's loops block as they do everywhere; a wait is a Promise (the
// build's ASYNCIFY) that a key, the page being hidden or shown, or a timer
// resolves. The clock is the browser's monotonic one; while the page is
// hidden, when the browser throttles its timers, the clock holds, as it does
// for a terminal too small to play in, so that nobody loses time.
//
// Present draws the VGA picture of the cells into the page's canvas, and
// only when the picture changed (blinking included). Keys come from the
// page's keydown events (see web_keys.h) and its gamepads, whose buttons
// the page looks at as often as what the game awaits needs (web_pads.h,
// web/pads.js); the tones play through WebAudio,
// each an OscillatorNode of type square at exact times on the audio clock
// (see tone_timeline.h). Each new screen's text goes to the page for
// screen readers, with what to announce of it (see web_reader.h). The
// page's player buttons and taps on the picture ask this side for their
// keys, by what the game awaits, which the page is told (web_keys.h). The
// page's scripts (web/*.js) own the canvas, the events, the AudioContext
// and the text; this side decides.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backends/web/web_reader.h"
#include "console/backend.h"
#include "render/font.h"
#include "sound/volume.h"

namespace lj {

// The page's settings panel may change mute, volume, steady and gamepads
// while the game runs (see TakeSettings in web.cpp).
struct WebOptions {
    bool forceMonochrome = false;
    // Blinking cells steady on a bright background; so are they while the
    // page's system asks for reduced motion.
    bool steady = false;
    bool mute = false;
    int volume = kDefaultVolume;  // 0 .. 100
    // Listen for gamepads (see web_options.h for why only when asked).
    bool gamepads = false;
    // Where the game screen's parts are, for what the page announces.
    web::ReaderLayout reader{};
};

std::unique_ptr<Backend> OpenWeb(const WebOptions& options, const vga::Font& font);

// The program has ended with `status`: the page says so (with `message`,
// when there is one) and offers to start again.
void ShowProgramEnd(int status, const std::string& message);

// Notices for the player (what of the page's address was left out), one
// sentence each, in a box the player can close; the game goes on.
void ShowNotices(const std::vector<std::string>& notices);

// The result of a game of the day, for the page to share, while its
// results are shown; "" once they have gone. The page hears of it as the
// event "letterjagt-result" on its document, with the text as its detail.
void OfferResult(const std::string& text);

}  // namespace lj
