// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page: every module of web/, and what the game calls on the page
// (Module.page.NAME in src/backends/web/web.cpp and src/app/web_words.cpp),
// each call answered by the module that owns it and guarded by the source
// it belongs to (faults.js): a call that fails turns its source off, and
// answers as that source does with nothing to give. Bundled with the
// modules it imports into the one script that comes before emscripten's.
import './ending.js';
import * as source from './faults.js';
import { events, serve } from './game.js';
import { awaiting, keysWaiting, offerKeys, pressKey, takeKeys, withdrawKeys } from './keys.js';
import './onscreen_keys.js';
import { notice } from './notice.js';
import './offline.js';
import { listenForPads, padNews, padPresses, takePadChange } from './pads.js';
import './page_layout.js';
import { draw } from './picture.js';
import { read } from './reader.js';
import { reducedMotion } from './settings.js';
import { chosenSettings, settingsInForce, settingsWaiting, takeSettings } from './settings_panel.js';
import './share.js';
import { audioNow, cutTones, setSound, tone } from './sound.js';
import { takeVisibility, visibilityWaiting } from './visibility.js';
import { sleep, sleepByFrames } from './wait.js';
import { chosenWords } from './word_lists.js';

// The game's wait ends at once while something waits for it.
const waitWith = (sleepFor) => (ms, done) => (keysWaiting() || visibilityWaiting() || settingsWaiting() ? done() : sleepFor(ms, done));

serve({
    wait: source.timer(waitWith(sleep), waitWith(sleepByFrames)),
    keysWaiting: source.keys(keysWaiting, () => 0),
    takeKeys: source.keys(takeKeys, () => []),
    // The pads' keys, which the game's side makes of their buttons.
    pressKey: source.pads((key) => pressKey(key), () => false),
    takeVisibility: source.visibility(takeVisibility),
    draw: source.picture(draw),
    takePadChange: source.pads(takePadChange),
    padPresses: source.pads(padPresses, () => []),
    listenForPads: source.pads(listenForPads),
    padNews: source.pads(padNews),
    audioNow: source.sound(audioNow, () => -1),
    tone: source.sound(tone),
    cutTones: source.sound(cutTones),
    setSound: source.sound(setSound),
    read: source.reader(read),
    reducedMotion: source.picture(reducedMotion, () => false),
    awaiting: source.keys(awaiting),
    offerKeys: source.keys(offerKeys),
    // Always withdrawn: the game's side is gone after it.
    withdrawKeys: source.keys(withdrawKeys, withdrawKeys),
    chosenSettings: source.settings(chosenSettings, () => ''),
    settingsInForce: source.settings(settingsInForce),
    takeSettings: source.settings(takeSettings, () => null),
    words: source.words(chosenWords, () => ''),
    notice: source.notices(notice),
    result: source.share((text) => events.dispatchEvent(new CustomEvent('result', { detail: text }))),
});
