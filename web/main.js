// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page: every module of web/, and what the game calls on the page
// (Module.page.NAME in src/backends/web/web.cpp and src/app/web_words.cpp),
// each call answered by the module that owns it. Bundled with the modules
// it imports into the one script that comes before emscripten's.
import './ending.js';
import { events, serve } from './game.js';
import { awaiting, keysWaiting, offerKeys, pressKey, takeKeys, withdrawKeys } from './keys.js';
import './onscreen_keys.js';
import { notice } from './notice.js';
import './offline.js';
import { listenForPads, padPresses, takePadChange } from './pads.js';
import './page_layout.js';
import { draw } from './picture.js';
import { read } from './reader.js';
import { reducedMotion } from './settings.js';
import { audioNow, cutTones, setSound, tone } from './sound.js';
import { takeVisibility, visibilityWaiting } from './visibility.js';
import { sleep } from './wait.js';
import { chosenWords } from './word_lists.js';

serve({
    // The game's wait ends at once while something waits for it.
    wait: (ms, done) => (keysWaiting() || visibilityWaiting() ? done() : sleep(ms, done)),
    keysWaiting,
    takeKeys,
    pressKey: (key) => pressKey(key),
    takeVisibility,
    draw,
    takePadChange,
    padPresses,
    listenForPads,
    audioNow,
    tone,
    cutTones,
    setSound,
    read,
    reducedMotion,
    awaiting,
    offerKeys,
    withdrawKeys,
    words: chosenWords,
    notice,
    result: (text) => events.dispatchEvent(new CustomEvent('result', { detail: text })),
});
