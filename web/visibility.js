// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// A hidden page: the browser throttles its timers, so the game's clock
// holds from the moment it is hidden until it is shown again. The changes
// wait here, with their times, until the game takes them.
import { wake } from './wait.js';

const changes = [];  // {hidden, at}: changes the game has not taken yet

function note() {
    changes.push({ hidden: document.hidden, at: performance.now() });
    wake();
}
document.addEventListener('visibilitychange', note);
if (document.hidden) note();

export const visibilityWaiting = () => changes.length > 0;
// The oldest change not yet taken, or undefined.
export const takeVisibility = () => changes.shift();
