// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The on-screen keys as a finger meets them, in headless Chromium at the
// screens they are for: on a tablet and a whiteboard every key and player
// button at least 44 CSS pixels each way, on a phone held either way at
// least 40 high; every label at least 14 pixels and wholly inside its key;
// the page's controls named as they are labelled (the word lists' button
// also where it shows only its icon, Esc as "Esc").
//   node key_sizes_test.mjs BUILD_DIR      (LJ_SCREENSHOT_DIR=... keeps the screenshots)
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { launch } from './browser.mjs';
import { anywhere, pageUrl, screenText } from './harness.mjs';

const screens = [
    // name, width, height, device pixels per CSS pixel, a phone
    ['a phone upright', 390, 844, 3, true],
    ['a phone on its side', 844, 390, 3, true],
    ['a small phone upright', 360, 640, 3, true],
    ['a small phone on its side', 640, 360, 3, true],
    ['a tablet upright', 820, 1180, 2, false],
    ['a tablet on its side', 1180, 820, 2, false],
    ['a 4:3 tablet or projector', 1024, 768, 2, false],
    ['a whiteboard', 1920, 1080, 1, false],
];
const kLabelPx = 14;

const browsers = new Map();
const browserAt = (ratio) => {
    if (!browsers.has(ratio)) browsers.set(ratio, launch({ deviceScaleFactor: ratio === 1 ? 0 : ratio }));
    return browsers.get(ratio);
};
after(async () => {
    for (const b of browsers.values()) await (await b).close();
});

// Runs in the page: each key's box, its label's size and whether the label
// fits it.
function keyReport() {
    return [...document.querySelectorAll('#touch-keys button')].map((b) => {
        const r = b.getBoundingClientRect();
        return {
            key: b.dataset.key, w: r.width, h: r.height, font: parseFloat(getComputedStyle(b).fontSize),
            fits: b.scrollWidth <= b.clientWidth && b.scrollHeight <= b.clientHeight,
        };
    });
}

async function waitForTitle(page) {
    const end = Date.now() + 10000;
    while (!anywhere('Kies een mogelijkheid')(await screenText(page))) {
        assert.ok(Date.now() < end, 'the main menu within 10 s');
        await new Promise((r) => setTimeout(r, 50));
    }
}

for (const [name, width, height, ratio, isPhone] of screens) {
    test(`${name}, ${width}x${height}`, async (t) => {
        const browser = await browserAt(ratio);
        const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio, isMobile: ratio > 1, hasTouch: true });
        t.after(() => context.close());
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(e.message));
        t.after(() => assert.deepEqual(errors, [], 'no error on the page'));
        await page.goto(pageUrl + '?mute');
        await waitForTitle(page);
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        if (process.env.LJ_SCREENSHOT_DIR) await page.screenshot({ path: join(process.env.LJ_SCREENSHOT_DIR, `keys-${width}x${height}.png`) });

        const keys = await page.evaluate(keyReport);
        const size = (k) => `${k.key} ${k.w.toFixed(1)}x${k.h.toFixed(1)}`;
        await t.test(isPhone ? 'every key at least 40 pixels high' : 'every key at least 44 pixels each way', () => {
            const small = keys.filter((k) => (isPhone ? k.h < 40 : Math.min(k.w, k.h) < 44));
            assert.deepEqual(small.map(size), [], `of ${keys.length} keys`);
            console.log(`# ${name}: keys from ${Math.min(...keys.map((k) => k.w)).toFixed(1)}x${Math.min(...keys.map((k) => k.h)).toFixed(1)}`);
        });
        await t.test(`every label at least ${kLabelPx} pixels, inside its key`, () => {
            assert.deepEqual(keys.filter((k) => k.font < kLabelPx || !k.fits).map((k) => `${k.key} ${k.font}px${k.fits ? '' : ', cut'}`), []);
        });
        await t.test('the word lists\' button and Esc are named as labelled', async () => {
            const words = page.getByRole('button', { name: 'Woorden', exact: true });
            assert.equal(await words.getAttribute('title'), 'Eigen woorden');
            assert.ok(await words.isVisible());
            assert.equal(await page.getByRole('button', { name: 'Esc', exact: true }).count(), 1);
        });
    });
}

test('the word lists\' button shortened to its icon keeps its name and tooltip', async (t) => {
    const browser = await browserAt(2);
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    t.after(() => context.close());
    const page = await context.newPage();
    await page.goto(pageUrl + '?mute');
    await waitForTitle(page);
    const button = await page.evaluate(() => {
        const b = document.getElementById('words-open');
        return { compact: document.getElementById('words').classList.contains('words-compact'), shown: b.innerText.trim() };
    });
    assert.deepEqual(button, { compact: true, shown: '\u2630' });
    const cdp = await context.newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const node = nodes.find((n) => n.role?.value === 'button' && n.name?.value === 'Woorden');
    assert.equal(node?.description?.value, 'Eigen woorden', 'the tooltip is its description');
});
