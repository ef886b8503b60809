// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The keys the game reads. Every way in (the keyboard, the on-screen keys,
// pads) gives its keys through pressKey, and the game's side decides which
// keys are the game's and what PC keys they are (lj_web_key). The picture
// holds the keyboard's focus while the game runs.
import { sound } from './faults.js';
import { allocate, call, events, hasEnded, heapU8, writeUtf8 } from './game.js';
import { startSound as startAudio } from './sound.js';
import { wake } from './wait.js';

// A browser whose sound fails still gives the game its keys.
const startSound = sound(startAudio);

const canvas = document.getElementById('screen');
const kBufferBytes = 64;
const runs = [];  // runs of PC keys the game has not taken yet
let keyBuffer = 0;
let keyOut = 0;
events.addEventListener('start', () => {
    keyBuffer = allocate(kBufferBytes);
    keyOut = allocate(kBufferBytes);
});

// Gives the game the key a keydown of `key` (KeyboardEvent.key) with these
// modifiers stands for, exactly as from the keyboard; false when the key
// is not the game's (the browser keeps it).
export function pressKey(key, { shift = false, ctrl = false, alt = false, meta = false, altGraph = false, composing = false } = {}) {
    if (hasEnded() || !keyBuffer) return false;
    const flags = (shift ? 1 : 0) | (ctrl ? 2 : 0) | (alt ? 4 : 0) | (meta ? 8 : 0) | (altGraph ? 16 : 0) | (composing ? 32 : 0);
    writeUtf8(key, keyBuffer, kBufferBytes);
    const n = call('lj_web_key', keyBuffer, flags, keyOut, kBufferBytes);
    if (n < 0) return false;
    startSound();
    if (n > 0) {
        runs.push(heapU8().slice(keyOut, keyOut + n));
        wake();
    }
    return true;
}

export const keysWaiting = () => runs.length;

// Whole runs of keys, back to back, as many as fit in `capacity` bytes.
export function takeKeys(capacity) {
    let bytes = 0;
    let n = 0;
    while (n < runs.length && bytes + runs[n].length <= capacity) bytes += runs[n++].length;
    const out = new Uint8Array(bytes);
    let at = 0;
    for (const r of runs.splice(0, n)) {
        out.set(r, at);
        at += r.length;
    }
    return out;
}

document.addEventListener('keydown', (e) => {
    const taken = pressKey(e.key, {
        shift: e.shiftKey, ctrl: e.ctrlKey, alt: e.altKey, meta: e.metaKey,
        altGraph: e.getModifierState && e.getModifierState('AltGraph'), composing: e.isComposing,
    });
    if (taken) e.preventDefault();
});

// The picture takes the keyboard's focus back, as long as the game runs.
export function focusGame() {
    if (!hasEnded()) canvas.focus({ preventScroll: true });
}
canvas.addEventListener('pointerdown', () => {
    focusGame();
    startSound();
});
// Not while the page's script still builds the rest of the page: a focus
// lays the page out, and the game's start lays it out anyway.
window.addEventListener('load', focusGame);
events.addEventListener('start', focusGame);

// What the game awaits ('menu', 'players' or 'text'), as it tells the page
// at each change; an 'awaiting' event of `events` carries it to whoever
// asks (the player buttons look inactive while someone types).
let awaitedNow = 'menu';
export const awaited = () => awaitedNow;
export function awaiting(what) {
    awaitedNow = what;
    events.dispatchEvent(new CustomEvent('awaiting', { detail: what }));
}

// The game's keys for the page's own buttons and taps, from the backend the
// game offers while it runs: a KeyboardEvent.key for pressKey, or '' for
// none (and always '' outside the game).
let backend = 0;
export const offerKeys = (b) => { backend = b; };
export const withdrawKeys = () => { backend = 0; };
const keyOf = (code) => (code > 0 ? String.fromCharCode(code) : '');
// Player 1-3's button pressed.
export const playerKey = (player) => (backend ? keyOf(call('lj_web_player_button', backend, player)) : '');
// A tap on the picture's cell: rows 1-25, columns 1-80 of 9x16 pixels each.
export const tapKey = (row, column) => (backend ? keyOf(call('lj_web_tap', backend, row, column)) : '');
