// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The game's wait: the game sleeps until its time comes, or until
// something it waits for (a key, a change of visibility, a pad) wakes it.
// One timer and one closure a wait, no promise.

let wakeUp = null;  // ends the wait, while the game waits

// Sleeps `ms` milliseconds (for ever when negative), then calls `done`;
// sooner when woken. `after(ms, f)` calls f after ms and gives what
// cancels that.
function sleepWith(after, ms, done) {
    let cancel = null;
    wakeUp = () => {
        wakeUp = null;
        if (cancel) cancel();
        done();
    };
    if (ms >= 0) cancel = after(ms, wakeUp);
}
function byTimer(ms, f) {
    const timer = setTimeout(f, ms);
    return () => clearTimeout(timer);
}
// At the first animation frame `ms` from now: for a browser whose timers
// fail. Its frames come at the screen's rate, so the game is at most one
// frame late; a hidden page has none, and its clock holds then anyway.
function byFrames(ms, f) {
    const end = performance.now() + ms;
    let frame = 0;
    const look = (now) => {
        if (now >= end) f();
        else frame = requestAnimationFrame(look);
    };
    frame = requestAnimationFrame(look);
    return () => cancelAnimationFrame(frame);
}
export const sleep = (ms, done) => sleepWith(byTimer, ms, done);
export const sleepByFrames = (ms, done) => sleepWith(byFrames, ms, done);

// Something the game waits for has arrived: the waiting game looks now.
export function wake() {
    if (wakeUp) wakeUp();
}
