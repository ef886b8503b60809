// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Gamepads and quiz buzzers on the page. The Gamepad API has events for a
// pad coming and going but none for its buttons, so the page looks at
// them: as often as what the game awaits needs, only while a pad is
// connected and the page is shown, and it wakes the game only for a
// press. Without a pad it does not look at all. Which player a pad is
// and what its buttons mean is decided on the game's side
// (src/backends/web/), which takes the presses seen here; the keys they
// give come in as every key does (keys.js).
import { pads as padsSource } from './faults.js';
import { events } from './game.js';
import { wake } from './wait.js';

// Milliseconds between looks, by what the game awaits (keys.js): every
// frame of the VGA's 70 a second in the search, where the first press
// wins; ten a second in the menus and prompts, where a press is answered
// within a tenth of a second; none while someone types, as a pad types
// nothing into an answer.
const kLookMs = { players: 1000 / 70, menu: 100, text: 0 };

const changes = [];      // pads connected and disconnected, not yet taken by the game
const held = new Map();  // a pad's index: its buttons pressed when last looked at
const known = new Set(); // the indices of the pads connected, as last heard
const presses = [];      // [pad, button, standard layout (1 or 0), ...] not yet taken
let lookMs = kLookMs.menu;
let timer = 0;

// The buttons pressed since the last look, onto `presses`; true. A button
// already down when its pad is first seen counts as pressed then:
// browsers show a pad only once one of its buttons is pressed, and that
// press is a player's. A look runs in a timer of its own, outside the
// game's calls: a fault in it turns the pads off as one there does.
const look = padsSource(() => {
    const before = presses.length;
    for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
        if (!pad || !pad.connected) continue;
        const was = held.get(pad.index) || [];
        const now = Array.from(pad.buttons, (b) => Boolean(b.pressed));
        now.forEach((down, i) => {
            if (down && !was[i]) presses.push(pad.index, i, pad.mapping === 'standard' ? 1 : 0);
        });
        held.set(pad.index, now);
    }
    if (presses.length > before) wake();
    return true;
}, () => false);

// Looks now, and again after the time the rule gives, for as long as it
// gives one.
function lookAgain() {
    clearTimeout(timer);
    timer = 0;
    if (known.size === 0 || document.hidden || !lookMs || !look()) return;
    timer = setTimeout(lookAgain, lookMs);
}
events.addEventListener('awaiting', (e) => {
    lookMs = kLookMs[e.detail] ?? kLookMs.menu;
    lookAgain();
});
document.addEventListener('visibilitychange', lookAgain);

function changed(pad, connected) {
    held.delete(pad.index);
    if (connected) known.add(pad.index);
    else known.delete(pad.index);
    changes.push({ index: pad.index, connected, id: String(pad.id) });
    wake();
    lookAgain();
}
// Only when the address or the settings panel asks for pads (?gamepads): a
// page that listens for them has the browser look at the machine's devices
// sixty times a second, which costs about 2 % of a core with no pad plugged
// in. No longer listening, every pad is gone to the game.
const connected = (e) => changed(e.gamepad, true);
const disconnected = (e) => changed(e.gamepad, false);
export function listenForPads(on) {
    const listen = on ? window.addEventListener : window.removeEventListener;
    listen.call(window, 'gamepadconnected', connected);
    listen.call(window, 'gamepaddisconnected', disconnected);
    if (!on) for (const index of [...known]) changed({ index, id: '' }, false);
}

// A change or a press waits for the game.
export const padsWaiting = () => changes.length > 0 || presses.length > 0;

// The oldest change not yet taken ({index, connected, id}), or undefined.
export const takePadChange = () => changes.shift();

// The buttons pressed since the game last took them, as [pad, button,
// standard layout (1 or 0), ...].
export const padPresses = () => presses.splice(0);

// A pad has become a player (the game decides which pad is whose, and
// words it: "Gamepad 2 is Speler 2"): the page says so for `ms`
// milliseconds, at its top, and to a screen reader.
const news = document.getElementById('pad-news');
export function padNews(text, ms) {
    const line = news.appendChild(document.createElement('p'));
    line.textContent = text;
    setTimeout(() => line.remove(), ms);
}
