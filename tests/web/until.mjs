// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Waiting for what a page shows, in the tests of the page on a host.
import assert from 'node:assert/strict';

// Looks at `look()` until `ok` holds for it and returns that look; fails
// with `what` and the last look. On the real clock for `ms`, or with
// `clock` (a page's virtual one) for `ms` of its time, moved on 100 ms a
// look. A look into a page between two documents sees nothing yet.
export async function until(look, ok, what, { ms = 10000, clock = null } = {}) {
    const end = Date.now() + ms;
    let seen;
    for (let waited = 0; clock ? waited <= ms : Date.now() < end; waited += 100) {
        seen = await look().catch(() => undefined);
        if (seen !== undefined && ok(seen)) return seen;
        if (clock) await clock.runFor(100);
        else await new Promise((r) => setTimeout(r, 50));
    }
    assert.fail(`${what}; the last look: ${Array.isArray(seen) ? '\n' + seen.join('\n') : JSON.stringify(seen)}`);
}
