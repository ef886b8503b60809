// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The game's wait: the game sleeps until its time comes, or until
// something it waits for (a key, a change of visibility, a pad) wakes it.
// One timer a wait, no promise: the search waits 18 times a second.

let waiting = null;  // ends the wait, while the game waits
let timer = 0;
let frame = 0;

function end() {
    const done = waiting;
    waiting = null;
    if (timer) clearTimeout(timer);
    if (frame) cancelAnimationFrame(frame);
    timer = 0;
    frame = 0;
    done();
}
function timeUp() {
    timer = 0;
    end();
}

// Sleeps `ms` milliseconds (for ever when negative), then calls `done`;
// sooner when woken.
export function sleep(ms, done) {
    waiting = done;
    if (ms >= 0) timer = setTimeout(timeUp, ms);
}
// The same, ending at the first animation frame `ms` from now: for a
// browser whose timers fail. Its frames come at the screen's rate, so the
// game is at most one frame late; a hidden page has none, and its clock
// holds then anyway.
export function sleepByFrames(ms, done) {
    waiting = done;
    if (ms < 0) return;
    const until = performance.now() + ms;
    const look = (now) => {
        frame = 0;
        if (now >= until) end();
        else frame = requestAnimationFrame(look);
    };
    frame = requestAnimationFrame(look);
}

// Something the game waits for has arrived: the waiting game looks now.
export function wake() {
    if (waiting) end();
}
