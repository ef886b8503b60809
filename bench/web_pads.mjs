// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// What a pad connected costs the page (?gamepads, a stub pad as the pad
// tests make it) in headless Chromium: the main menu and the search at
// level 6, each beside floors measured in the same run: an empty page, a
// bare page that listens for pads and looks at them ten times a second
// (as the menus should), and one that wakes 18.2 times a second (as the
// search's clock does). CPU of the renderer and of all the browser's processes
// (web_cpu.mjs), the page's timers and looks at the pads a second, and the
// game's wakes. Several builds or pages may be given, to compare them in
// one run.
//   node bench/web_pads.mjs [BUILD_DIR or PAGE.html ...]     (make bench-web)
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { countWaits, instrument, launch, stubPads } from '../tests/web/browser.mjs';
import { kTickLoop, measureWindows } from './web_cpu.mjs';

const pages = (process.argv.length > 2 ? process.argv.slice(2) : ['build-web']).map((p) => {
    const file = resolve(p);
    return pathToFileURL(statSync(file).isDirectory() ? join(file, 'letterjagt.html') : file).href;
});
const kPad = 'Xbox 360 Controller (STANDARD GAMEPAD Vendor: 045e Product: 028e)';
const kSeconds = 20;

const floorDir = mkdtempSync(join(tmpdir(), 'letterjagt-bench-'));
const floor = (name, script) => {
    writeFileSync(join(floorDir, name), `<!doctype html><title>${name}</title><script>${script}</script>`);
    return pathToFileURL(join(floorDir, name)).href;
};
const emptyUrl = floor('empty.html', '');
// Listening for pads, as the page does: the browser then polls the devices.
const looksUrl = floor('looks.html', `
addEventListener('gamepadconnected', () => {});
(function look() {
    navigator.getGamepads();
    setTimeout(look, 100);
})();`);
// Its deadlines counted from the start, as the game's clock does.
const ticksUrl = floor('ticks.html', kTickLoop);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const browser = await launch();
try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await context.addInitScript(instrument);
    await context.addInitScript(countWaits);
    await context.addInitScript(stubPads);
    // The game's waits, each a wake of the game after the one before.
    await context.addInitScript(() => {
        window.__waits = 0;
        let counted = null;
        const count = () => {
            const page = globalThis.Module?.page;
            if (page && page !== counted) {
                counted = page;
                const wait = page.wait;
                page.wait = (...args) => {
                    window.__waits++;
                    return wait(...args);
                };
            }
        };
        document.addEventListener('DOMContentLoaded', count);
        window.addEventListener('load', count);
    });
    let page = await context.newPage();
    // Each page in a tab of its own, after the last one has gone and the
    // browser has settled.
    const load = async (url) => {
        await page.close();
        await sleep(3000);
        page = await context.newPage();
        await page.goto(url);
    };
    const counters = () => page.evaluate(() => ({ timers: window.__timers, looks: window.__looks, wakes: window.__waits }));
    const measure = async () => (await measureWindows(counters, Date.now(), [[0, kSeconds]]))[0];
    const pct = (ns, s) => `${(ns / 1e7 / s).toFixed(3)}%`;
    const ratio = (a, b) => (a.renderer / a.seconds / Math.max(b.renderer / b.seconds, 1e3)).toFixed(2);
    const ratioAll = (a, b) => (a.all / a.seconds / Math.max(b.all / b.seconds, 1e3)).toFixed(2);
    const row = (what, m, against = []) => console.log(`  ${what}: renderer ${pct(m.renderer, m.seconds)}, all processes ` +
        `${pct(m.all, m.seconds)}; ${(m.timers / m.seconds).toFixed(1)} timers/s, ${(m.looks / m.seconds).toFixed(1)} looks/s, ` +
        `${(m.wakes / m.seconds).toFixed(1)} wakes of the game/s` +
        against.map(([name, f]) => `; ${ratio(m, f)}x the ${name} (all processes ${ratioAll(m, f)}x)`).join(''));
    const plugPad = () => page.evaluate((id) => window.__plug(0, id, 'standard', 17), kPad);

    const floors = {};
    for (const [name, url] of [['empty page', emptyUrl], ['10 Hz look page', looksUrl], ['18.2 Hz page', ticksUrl]]) {
        await load(url);
        if (url === looksUrl) await plugPad();
        await sleep(2000);
        floors[name] = await measure();
    }
    console.log('floors:');
    for (const [name, m] of Object.entries(floors)) row(name, m);

    for (const url of pages) {
        console.log(`${url}?gamepads, a pad connected:`);
        await load(url + '?gamepads');
        await page.waitForFunction(() => window.__draws.length > 0);
        await sleep(2000);
        await plugPad();
        await sleep(2000);
        row('main menu', await measure(), [['empty page', floors['empty page']], ['10 Hz look page', floors['10 Hz look page']]]);
        for (const k of ['1', '1', '6']) {
            await page.keyboard.press(k);
            await sleep(300);
        }
        await sleep(1000);
        row('search, level 6', await measure(), [['18.2 Hz page', floors['18.2 Hz page']]]);
    }
} finally {
    await browser.close();
    rmSync(floorDir, { recursive: true, force: true });
}
