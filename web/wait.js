// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The game's wait: the game sleeps until its time comes, or until
// something it waits for (a key, a change of visibility, a pad) wakes it.
// One timer and one closure a wait, no promise.

let wakeUp = null;  // ends the wait, while the game waits

// Sleeps `ms` milliseconds (for ever when negative), then calls `done`;
// sooner when woken.
export function sleep(ms, done) {
    let timer = 0;
    wakeUp = () => {
        if (timer) clearTimeout(timer);
        wakeUp = null;
        done();
    };
    if (ms >= 0) timer = setTimeout(wakeUp, ms);
}

// Something the game waits for has arrived: the waiting game looks now.
export function wake() {
    if (wakeUp) wakeUp();
}
