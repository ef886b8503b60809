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
import { listenForPads, padNews, padPresses, padsWaiting, takePadChange } from './pads.js';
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

// What has come for the game, as one number (kNews* in
// src/backends/web/web.cpp): keys 1, a change of visibility 2, of the
// settings 4, a pad's press or change 8; and 16 while the system asks for
// reduced motion, which is not news but a state the game looks at then.
// Each look is guarded by the source whose takes answer it: once that
// source is off, it tells of nothing waiting, or the wait would end at
// once for ever.
const kWaiting = 15;
const newsOf = [
    [source.keys(keysWaiting, () => 0), 1],
    [source.visibility(visibilityWaiting, () => false), 2],
    [source.settings(settingsWaiting, () => false), 4],
    [source.pads(padsWaiting, () => false), 8],
    [source.picture(reducedMotion, () => false), 16],
];
function news() {
    let n = 0;
    for (const [waiting, bit] of newsOf) if (waiting()) n |= bit;
    return n;
}
// The game's wait ends at once while something waits for it, and tells
// what has come when it ends.
const waitWith = (sleepFor) => (ms, done) => {
    const now = news();
    if (now & kWaiting) done(now);
    else sleepFor(ms, () => done(news()));
};

serve({
    wait: source.timer(waitWith(sleep), waitWith(sleepByFrames)),
    news,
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
