// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's figures in headless Chromium: its size, the time from
// navigation start to the title screen, and what it costs while the player
// thinks - in the menus and in the search phase - as the CPU time of the
// page's renderer process and of its main thread over 10 s (Chrome's
// Performance.getMetrics), with the pictures drawn meanwhile. The first
// seconds after loading are left out: the browser compiles the wasm's hot
// code again in the background then.
//   node bench/web_page.mjs [BUILD_DIR]     (make bench-web)
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import { instrument, launch } from '../tests/web/browser.mjs';

const buildDir = resolve(process.argv[2] ?? 'build-web');
const file = join(buildDir, 'letterjagt.html');
const url = pathToFileURL(file).href;
const html = readFileSync(file);
console.log(`page size: ${html.length} bytes (${gzipSync(html, { level: 9 }).length} gzipped)`);

const browser = await launch();
try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await context.addInitScript(instrument);
    await context.addInitScript(() => {
        // Every wait of the game is one timer (or none, waiting for a key).
        window.__timers = 0;
        const set = window.setTimeout;
        window.setTimeout = function (...args) {
            window.__timers++;
            return set.apply(this, args);
        };
    });
    const page = await context.newPage();

    // The title screen is the first picture the page draws.
    const times = [];
    for (let i = 0; i < 5; ++i) {
        await page.goto(url);
        await page.waitForFunction(() => window.__draws.length > 0);
        times.push(await page.evaluate(() => window.__draws[0]));
    }
    times.sort((a, b) => a - b);
    console.log(`time to the title screen: ${times[2].toFixed(0)} ms median of 5 (${times[0].toFixed(0)}..${times[4].toFixed(0)})`);

    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
    async function idle(what, seconds = 10) {
        await page.waitForTimeout(500);
        const process0 = await metric('ProcessTime');
        const thread0 = await metric('ThreadTime');
        const script0 = await metric('ScriptDuration');
        const draws0 = await page.evaluate(() => window.__draws.length);
        const timers0 = await page.evaluate(() => window.__timers ?? 0);
        await page.waitForTimeout(seconds * 1000);
        const cpu = (await metric('ProcessTime')) - process0;
        const thread = (await metric('ThreadTime')) - thread0;
        const script = (await metric('ScriptDuration')) - script0;
        const draws = (await page.evaluate(() => window.__draws.length)) - draws0;
        const timers = (await page.evaluate(() => window.__timers ?? 0)) - timers0;
        const share = (s) => `${(s * 1000).toFixed(0)} ms = ${(s / seconds * 100).toFixed(2)}%`;
        console.log(`${what}: renderer process CPU ${share(cpu)} of a core in ${seconds} s; main thread ${share(thread)} ` +
            `(script ${(script * 1000).toFixed(1)} ms); ${(timers / seconds).toFixed(1)} timers/s; ${draws} pictures drawn`);
    }
    await page.waitForTimeout(10000);
    await idle('main menu');
    await page.keyboard.press('1');  // the sound starts with the first key
    await idle('player-count menu, with an AudioContext');
    await page.keyboard.press('Escape');
    for (const k of ['1', '1', '1']) {
        await page.keyboard.press(k);
        await page.waitForTimeout(300);
    }
    await page.waitForTimeout(1500);  // the letter field is drawn
    await idle('search phase', 8);  // the search clock runs out after about 16 s
    await page.goto('about:blank');
    await idle('for comparison, an empty page');
} finally {
    await browser.close();
}
