// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page ends promptly after a flood of rejected keys: 9 does not wait
// for the clicks still queued, with sound (but for the click sounding
// then), muted, or while the page is hidden (its clock stands still, and
// its end would wait until somebody came back to it).
//   node ending_test.mjs BUILD_DIR
import { instrument, launch } from './browser.mjs';
import { anywhere, check, finish, pageUrl, waitForScreen } from './harness.mjs';

// The milliseconds from the key 9 to the page's end message, after two
// floods of 16 rejected keys (32 clicks queued, 1.8 s of them); null when
// the end did not come within a few seconds.
async function endAfterFlood(page, { hidden }) {
    const takenAll = () => page.waitForFunction(() => Module.page.keysWaiting() === 0);
    for (let flood = 0; flood < 2; ++flood) {
        await page.evaluate(() => {
            for (let i = 0; i < 16; ++i) Module.page.pressKey('x');
        });
        await takenAll();
    }
    return page.evaluate(({ hidden }) => new Promise((resolve) => {
        const lj = Module.page;
        if (hidden) {
            Object.defineProperty(document, 'hidden', { value: true, configurable: true });
            document.dispatchEvent(new Event('visibilitychange'));
        }
        const ended = lj.ended;
        let pressed = 0;
        lj.ended = (...args) => {
            resolve(performance.now() - pressed);
            ended(...args);
        };
        setTimeout(() => resolve(null), 5000);
        pressed = performance.now();
        lj.pressKey('9');
    }), { hidden });
}

const browser = await launch();
try {
    for (const c of [
        { name: 'with sound', query: '', hidden: false },
        { name: 'muted', query: '?mute', hidden: false },
        { name: 'at volume 0', query: '?volume=0', hidden: false },
        { name: 'with sound, the page hidden', query: '', hidden: true },
    ]) {
        const context = await browser.newContext();
        await context.addInitScript(instrument);
        const page = await context.newPage();
        page.on('pageerror', (e) => check(false, `no error on the page: ${e.message}`));
        await page.goto(pageUrl + c.query);
        await waitForScreen(page, `${c.name}: the main menu`, anywhere('Kies een mogelijkheid'));
        const ms = await endAfterFlood(page, c);
        // The click sounding at the end lasts 110 ms; the rest is the page's own.
        check(ms !== null && ms < 1000, `${c.name}: 9 after a flood ends the page in ${ms === null ? 'more than 5000' : ms.toFixed(0)} ms`);
        if (!c.hidden && !c.query) {
            const clicks = await page.evaluate(() => window.__oscillators.filter((o) => o.frequency.value === 200).length);
            check(clicks >= 32, `${c.name}: the flood's clicks were all queued (${clicks})`);
        }
        await context.close();
    }
} finally {
    await browser.close();
}
finish();
