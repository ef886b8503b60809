// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Gamepads and quiz buzzers on the page. The Gamepad API has events for a
// pad coming and going but none for its buttons: the game's own wait looks
// at the buttons once a frame of its clock, and only while a pad is
// connected and the page is shown (src/backends/web/web.cpp). Without a
// pad nothing here runs. Which player a pad is and what its buttons mean
// is decided on the game's side; the keys they give come in as every
// key does (keys.js).
import { wake } from './wait.js';

const changes = [];      // pads connected and disconnected, not yet taken by the game
const held = new Map();  // a pad's index: its buttons pressed when last looked at
const known = new Set(); // the indices of the pads connected, as last heard

function changed(pad, connected) {
    held.delete(pad.index);
    if (connected) known.add(pad.index);
    else known.delete(pad.index);
    changes.push({ index: pad.index, connected, id: String(pad.id) });
    wake();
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

// The oldest change not yet taken ({index, connected, id}), or undefined.
export const takePadChange = () => changes.shift();

// The buttons pressed since the last look, as [pad, button, standard
// layout (1 or 0), ...]. A button already down when its pad is first seen
// counts as pressed then: browsers show a pad only once one of its
// buttons is pressed, and that press is a player's.
export function padPresses() {
    const out = [];
    for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
        if (!pad || !pad.connected) continue;
        const before = held.get(pad.index) || [];
        const now = Array.from(pad.buttons, (b) => Boolean(b.pressed));
        now.forEach((down, i) => {
            if (down && !before[i]) out.push(pad.index, i, pad.mapping === 'standard' ? 1 : 0);
        });
        held.set(pad.index, now);
    }
    return out;
}

// A pad has become a player (the game decides which pad is whose, and
// words it: "Gamepad 2 is Speler 2"): the page says so for `ms`
// milliseconds, at its top, and to a screen reader.
const news = document.getElementById('pad-news');
export function padNews(text, ms) {
    const line = news.appendChild(document.createElement('p'));
    line.textContent = text;
    setTimeout(() => line.remove(), ms);
}
