// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page at the sizes players have, from a phone to a 4K screen, at
// several devicePixelRatios: the picture as large as the window allows at
// 4:3, the canvas exactly as many pixels as it covers on the screen, and
// what it shows the renderer's picture with every pixel an even block
// (read from the canvas, and from a screenshot of the page).
//   node scaling_test.mjs BUILD_DIR      (LJ_SCREENSHOT_DIR=... keeps the screenshots)
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { browserAt, closeBrowsers } from './browser.mjs';
import {
    anywhere, canvasBytes, expectedTitle, newContext, newPage, pageUrl, setPictureSize, waitForPage, waitForPicture, waitForScreen,
} from './harness.mjs';

// Runs in the page: whether the canvas shows the picture as the scaling
// rule promises. A canvas pixel wholly inside one picture pixel's block
// shows exactly that pixel; any other one (it covers the edge of two or
// more blocks) lies between their colours, a level of rounding either way.
// So no block has more than one blended row or column on a side, and at
// scales of 2 and more the middle of each block gives the picture back.
// `b64` is the picture the game drew (720x400 RGBA, base64).
function faithfulness(b64) {
    const canvas = document.getElementById('screen');
    const w = canvas.width;
    const h = canvas.height;
    const shown = canvas.getContext('2d').getImageData(0, 0, w, h).data;
    const picture = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    let blended = 0;
    for (let y = 0; y < h; y++) {
        const y0 = Math.floor(y * 400 / h);
        const y1 = Math.floor(((y + 1) * 400 - 1) / h);
        for (let x = 0; x < w; x++) {
            const x0 = Math.floor(x * 720 / w);
            const x1 = Math.floor(((x + 1) * 720 - 1) / w);
            const at = (y * w + x) * 4;
            const fault = (what) => `pixel ${x},${y} of ${w}x${h} is ${shown.slice(at, at + 3).join(',')}: ${what}`;
            if (x0 === x1 && y0 === y1) {
                const p = (y0 * 720 + x0) * 4;
                for (let k = 0; k < 3; k++) {
                    if (shown[at + k] !== picture[p + k]) return { fault: fault(`not ${picture.slice(p, p + 3).join(',')}`), blended };
                }
                continue;
            }
            let isOne = false;
            for (let k = 0; k < 3; k++) {
                let lo = 255;
                let hi = 0;
                for (let py = y0; py <= y1; py++) {
                    for (let px = x0; px <= x1; px++) {
                        const p = (py * 720 + px) * 4;
                        lo = Math.min(lo, picture[p + k]);
                        hi = Math.max(hi, picture[p + k]);
                        if (k === 0) isOne ||= [0, 1, 2].every((c) => shown[at + c] === picture[p + c]);
                    }
                }
                if (shown[at + k] < lo - 1 || shown[at + k] > hi + 1) return { fault: fault(`not between ${lo} and ${hi}`), blended };
            }
            if (!isOne) blended++;
        }
    }
    return { fault: '', blended };
}

// Runs in the page: how many of the canvas's pixels a screenshot of the
// page (PNG, base64) shows otherwise, where the canvas lies on it.
async function differFromScreenshot(png) {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = document.getElementById('screen');
    const r = canvas.getBoundingClientRect();
    const x = Math.round(r.left * devicePixelRatio);
    const y = Math.round(r.top * devicePixelRatio);
    const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
    copy.drawImage(image, -x, -y);
    const seen = copy.getImageData(0, 0, canvas.width, canvas.height).data;
    const drawn = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let differ = 0;
    for (let i = 0; i < drawn.length; i += 4) {
        if (seen[i] !== drawn[i] || seen[i + 1] !== drawn[i + 1] || seen[i + 2] !== drawn[i + 2]) differ++;
    }
    return differ;
}

const title = expectedTitle();
const cases = [
    // A phone upright: 1170x2532 device pixels.
    { name: 'a 390x844 phone at DPR 3', viewport: { width: 390, height: 844 }, ratio: 3, mobile: true, device: '1170x878' },
    { name: '1366x768', viewport: { width: 1366, height: 768 }, ratio: 1, device: '1024x768' },
    // 1092x614 CSS pixels: the browser makes that 1365x768 device pixels.
    { name: '1366x768 at 125% (zoom or desktop scaling)', viewport: { width: 1092, height: 614 }, ratio: 1.25, device: '1024x768' },
    { name: '1920x1080', viewport: { width: 1920, height: 1080 }, ratio: 1, device: '1440x1080' },
    { name: '1920x1080 at DPR 2', viewport: { width: 960, height: 540 }, ratio: 2, device: '1440x1080' },
    { name: '3840x2160', viewport: { width: 3840, height: 2160 }, ratio: 1, device: '2880x2160' },
    // Below 720x400: averaged down.
    { name: 'a 600x400 window', viewport: { width: 600, height: 400 }, ratio: 1, device: '533x400' },
];

after(closeBrowsers);

// The canvas as the picture shows it.
const faithful = async (page) => page.evaluate(faithfulness, (await canvasBytes(page)).toString('base64'));

for (const c of cases) {
    test(c.name, async (t) => {
        const context = await newContext(await browserAt(c.ratio), {
            viewport: c.viewport, deviceScaleFactor: c.ratio, isMobile: !!c.mobile, hasTouch: !!c.mobile,
        });
        t.after(() => context.close());
        const page = await newPage(t, context);
        await page.goto(pageUrl);
        await waitForPicture(page, title);
        await t.test(`the picture is ${c.device} device pixels`, async () => {
            const size = await page.evaluate(() => {
                const canvas = document.getElementById('screen');
                const r = canvas.getBoundingClientRect();
                return { device: `${canvas.width}x${canvas.height}`, css: `${r.width}x${r.height}` };
            });
            assert.equal(size.device, c.device, `${size.css} CSS pixels`);
        });
        await t.test('every picture pixel an even block, blended only at edges', async () => {
            const f = await faithful(page);
            assert.ok(f.fault === '' && f.blended > 0, `${f.blended} pixels blended ${f.fault}`);
        });
        await t.test('the screen shows the canvas pixel for pixel', async () => {
            const png = await page.screenshot();
            if (process.env.LJ_SCREENSHOT_DIR) writeFileSync(join(process.env.LJ_SCREENSHOT_DIR, `page-${c.device}-${c.ratio}.png`), png);
            assert.equal(await page.evaluate(differFromScreenshot, png.toString('base64')), 0, 'pixels that differ');
        });
        if (c.name === '1366x768') {
            // A new screen redraws only the rows that changed, and they
            // join the rest without a seam.
            await t.test('the menu drawn over the title as evenly', async () => {
                await page.keyboard.press('1');
                await waitForScreen(page, anywhere('Kies het aantal spelers'));
                assert.equal((await faithful(page)).fault, '');
            });
        }
    });
}

// At a whole-number size every pixel of the picture is a block of exact
// copies: nearest neighbour, nothing blended.
test('a whole-number size, twice 720x400: every pixel copied, none blended', async (t) => {
    const context = await newContext(await browserAt(), { viewport: { width: 1366, height: 768 } });
    t.after(() => context.close());
    const page = await newPage(t, context);
    await page.goto(pageUrl);
    await waitForPicture(page, title);
    await setPictureSize(page, 1440, 800);
    await page.setViewportSize({ width: 1500, height: 850 });
    await waitForPage(page, () => document.getElementById('screen').width === 1440);
    const f = await faithful(page);
    assert.ok(f.fault === '' && f.blended === 0, `${f.blended} pixels blended ${f.fault}`);
});
