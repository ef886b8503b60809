// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page ends promptly after a flood of rejected keys: 9 does not wait
// for the clicks still queued, with sound (but for the click sounding
// then), muted, or while the page is hidden (its clock stands still, and
// its end would wait until somebody came back to it). Real time on
// purpose: what is measured is how long the page keeps a player waiting.
//   node ending_test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { browserAt, closeBrowsers, instrument } from './browser.mjs';
import { anywhere, keysTaken, newContext, newPage, pageUrl, waitFor, waitForScreen } from './harness.mjs';

// The milliseconds from the key 9 to the page's end message, after two
// floods of 16 rejected keys (32 clicks queued, 1.8 s of them); null when
// the end did not come within a few seconds.
async function endAfterFlood(page, { hidden }) {
    for (let flood = 0; flood < 2; ++flood) {
        for (let i = 0; i < 16; ++i) await page.keyboard.press('x');
        await waitFor(page, () => keysTaken(page), (taken) => taken);
    }
    await page.evaluate((h) => {
        if (h) {
            Object.defineProperty(document, 'hidden', { value: true, configurable: true });
            document.dispatchEvent(new Event('visibilitychange'));
        }
        const ending = document.getElementById('ending');
        window.__ended = new Promise((resolve) => {
            let pressed = 0;
            document.addEventListener('keydown', () => { pressed = performance.now(); }, { capture: true, once: true });
            new MutationObserver(() => { if (!ending.hidden) resolve(performance.now() - pressed); })
                .observe(ending, { attributes: true, attributeFilter: ['hidden'] });
            setTimeout(() => resolve(null), 5000);
        });
    }, hidden);
    await page.keyboard.press('9');
    return page.evaluate(() => window.__ended);
}

after(closeBrowsers);

for (const c of [
    { name: 'with sound', query: '', hidden: false },
    { name: 'muted', query: '?mute', hidden: false },
    { name: 'at volume 0', query: '?volume=0', hidden: false },
    { name: 'with sound, the page hidden', query: '', hidden: true },
]) {
    test(`${c.name}: 9 after a flood of keys ends the page at once`, async (t) => {
        const context = await newContext(await browserAt(), {}, { init: [[instrument]] });
        t.after(() => context.close());
        const page = await newPage(t, context);
        await page.goto(pageUrl + c.query);
        await waitForScreen(page, anywhere('Kies een mogelijkheid'));
        const ms = await endAfterFlood(page, c);
        t.diagnostic(`ended ${ms === null ? 'not within 5000' : ms.toFixed(0)} ms after the 9`);
        // The click sounding at the end lasts 110 ms; the rest is the page's own.
        assert.ok(ms !== null && ms < 1000, `${ms} ms`);
        if (!c.hidden && !c.query) {
            const clicks = await page.evaluate(() => window.__oscillators.filter((o) => o.frequency.value === 200).length);
            assert.ok(clicks >= 32, `the flood's clicks were all queued (${clicks})`);
        }
    });
}
