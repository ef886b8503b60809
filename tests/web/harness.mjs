// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// What every test of the page shares: the page's address, contexts on the
// real clock or on a virtual one, pages whose errors fail the test, the
// steps of a flow, and waiting for what the page shows (the screen read off
// the canvas as text, the renderer's exact picture, anything the page's DOM
// says). The tests see the page as a player does; the few looks into the
// game's side of it (emscripten's Module) are all here, at the end.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { glyphTable, kHeight, kWidth, loadFont, readRows } from './screen_reader.mjs';

export const buildDir = resolve(process.argv[2] ?? 'build-web');
export const pageUrl = pathToFileURL(join(buildDir, 'letterjagt.html')).href;
const fontPath = process.env.LJ_FONT_FILE ?? '/usr/share/consolefonts/default8x16.psf.gz';
const glyphs = glyphTable(loadFont(fontPath));

// The picture of the title screen as the renderer makes it.
export function expectedTitle(...options) {
    const dir = mkdtempSync(join(tmpdir(), 'letterjagt-'));
    try {
        const out = join(dir, 'title.rgba');
        execFileSync('node', [join(buildDir, 'title_picture.js'), ...options, out], { stdio: 'inherit' });
        return readFileSync(out);
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

// ---- contexts and pages

const virtualContexts = new WeakSet();

// A browser context. With `virtual`, its pages run on a clock of the
// test's own that stands still but where a wait below or passTime moves
// it on: a game's minutes take a second. `init` lists [script, argument]
// pairs run in each page before its own scripts; they come after the
// virtual clock, so that what they wrap of it (setTimeout, say) is its.
export async function newContext(browser, options = {}, { virtual = false, init = [] } = {}) {
    const context = await browser.newContext(options);
    // The browser's own frames, which a virtual clock does not hold up, and
    // a count of the pictures drawn, so that a screen is read only once.
    await context.addInitScript(() => {
        window.__realFrame = window.requestAnimationFrame.bind(window);
        window.__drawn = 0;
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
            window.__drawn++;
            return put.apply(this, args);
        };
    });
    if (virtual) {
        await context.clock.install({ time: 0 });
        await context.clock.pauseAt(1000);
        virtualContexts.add(context);
    }
    for (const [script, arg] of init) await context.addInitScript(script, arg);
    return context;
}

// A new page of `context`; an error on it fails the test `t` at its end.
export async function newPage(t, context) {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    t.after(() => assert.deepEqual(errors, [], 'no error on the page'));
    return page;
}

// The steps of one flow, as subtests of `t` that are each reported. A step
// builds on those before it: once one has failed, the rest are reported
// as skipped instead of failing for the same cause.
export function flow(t) {
    let failed = '';
    return (name, fn) => t.test(name, async (s) => {
        if (failed) {
            s.skip(`"${failed}" failed`);
            return;
        }
        try {
            await fn(s);
        } catch (e) {
            failed = name;
            throw e;
        }
    });
}

// ---- time and waiting

// Two of the browser's frames, on any clock: what a resize or a click
// changed of the layout is laid out by then.
export function settled(page) {
    return page.evaluate(() => new Promise((r) => window.__realFrame(() => window.__realFrame(r))));
}

const isVirtual = (page) => virtualContexts.has(page.context());

// Lets `ms` of the page's time pass on its virtual clock: whatever the page
// does in that time is done when this returns.
export async function passTime(page, ms) {
    assert.ok(isVirtual(page), 'only a virtual clock is moved by the test');
    await page.clock.runFor(ms);
}

// How long a wait lasts by default, in ms of the page's time (which on the
// real clock is real time), and how far a virtual clock moves between
// looks.
const kWithin = 10000;
const kStep = 100;
const kPollMs = 20;

// A look into a page that was leaving its document (a reload, a link)
// sees nothing yet.
const leaving = (e) => /Execution context was destroyed|navigation/.test(e.message);

// Looks at `look()` until `ok` takes what it gives, and returns that. On
// the real clock for `within` ms; on a virtual one its time moves on by
// `step` ms between looks, up to `within` ms of it. Fails with
// `describe(the last look)`. `within` is ms or {within, step}.
export async function waitFor(page, look, ok, within = kWithin, describe = (seen) => `the last look: ${JSON.stringify(seen)}`) {
    const { within: ms = kWithin, step = kStep } = typeof within === 'number' ? { within } : within;
    const virtual = isVirtual(page);
    const end = Date.now() + ms;
    for (let waited = 0; ; waited += step) {
        const seen = await look().catch((e) => {
            if (!leaving(e)) throw e;
            return undefined;
        });
        if (seen !== undefined && ok(seen)) return seen;
        if (virtual ? waited >= ms : Date.now() >= end) {
            assert.fail(`not within ${ms} ms${virtual ? ' of the page\'s clock' : ''}; ${describe(seen)}`);
        }
        if (virtual) await page.clock.runFor(step);
        else await new Promise((r) => setTimeout(r, kPollMs));
    }
}

// Waits until the screen satisfies `test` (given its 25 rows of text) and
// returns the rows; fails with the last screen read.
export function waitForScreen(page, test, within = kWithin) {
    return waitFor(page, () => screenText(page), test, within, (rows) => `the screen was\n${rows.join('\n')}`);
}
export const anywhere = (text) => (rows) => rows.some((r) => r.includes(text));

// Waits until `fn(arg)`, run in the page, gives something truthy, and
// returns it.
export function waitForPage(page, fn, arg, within = kWithin) {
    return waitFor(page, () => page.evaluate(fn, arg), (v) => !!v, within, () => `${String(fn).slice(0, 200)} was never true`);
}

// Waits until the text of the element `id` is `expected` (a string, or a
// pattern it matches); returns it.
export function waitForText(page, id, expected, within = kWithin) {
    const ok = (s) => s !== null && (typeof expected === 'string' ? s === expected : expected.test(s));
    return waitFor(page, () => page.evaluate((i) => document.getElementById(i)?.textContent ?? null, id), ok, within,
        (s) => `#${id} says ${JSON.stringify(s)}`);
}

// From the main menu into the search of a game of `players` on `level`,
// each key once its menu shows (a menu takes no key typed before it).
export async function startGame(page, { players = 1, level = 1 } = {}) {
    await waitForScreen(page, anywhere('Kies een mogelijkheid'));
    await page.keyboard.press('1');
    await waitForScreen(page, anywhere('Kies het aantal spelers'));
    await page.keyboard.press(String(players));
    await waitForScreen(page, anywhere('Kies het spelniveau'));
    await page.keyboard.press(String(level));
    await waitForScreen(page, anywhere('DRUK OP DE VOLGENDE TOETS'));
}

export function differingPixels(a, b) {
    let n = 0;
    for (let i = 0; i < kWidth * kHeight * 4; i += 4) {
        if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n++;
    }
    return n;
}

// Waits until the canvas holds `picture` exactly.
export async function waitForPicture(page, picture, within = kWithin) {
    await waitFor(page, async () => differingPixels(await canvasBytes(page), picture), (d) => d === 0, within,
        (d) => `${d} pixels differ`);
}

// The 720x400 RGBA picture the game drew, exactly (#picture; the page
// shows it scaled: web/picture.js).
export async function canvasBytes(page) {
    const b64 = await page.evaluate(() => {
        const data = document.getElementById('picture').getContext('2d').getImageData(0, 0, 720, 400).data;
        let s = '';
        for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
        return btoa(s);
    });
    return Buffer.from(b64, 'base64');
}

// The 25 rows of text the picture shows, read in the page, and read again
// only once something has been drawn.
const readInPage = `(() => {
    const last = window.__screenRead;
    if (last && last.drawn === window.__drawn) return last.rows;
    const picture = document.getElementById('picture').getContext('2d').getImageData(0, 0, 720, 400).data;
    const rows = (${readRows})(picture, ${JSON.stringify(glyphs)});
    if (typeof window.__drawn === 'number') window.__screenRead = { drawn: window.__drawn, rows };
    return rows;
})()`;
export function screenText(page) {
    return page.evaluate(readInPage);
}

// ---- the game's side of the page (Module): every look into it is here.

// The list of words the game takes at the start of its next game: one a
// line, as the game spells them, or '' for the built-in words.
export function wordsInPlay(page) {
    return page.evaluate(() => Module.page.words());
}

// Whether the game has taken every key given to it so far.
export function keysTaken(page) {
    return page.evaluate(() => Module.page.keysWaiting() === 0);
}

// From now on the game's scaling rule gives the picture `w` x `h` device
// pixels in any room. At 4:3 a whole-number size (720x400 times whole
// numbers both ways) takes a screen of 14400x10800: this shows the page
// at one.
export function setPictureSize(page, w, h) {
    return page.evaluate(([width, height]) => {
        Module._lj_web_picture_size = (cssW, cssH, ratio, fourThirds, out) => {
            Module.HEAP32[out >> 2] = width;
            Module.HEAP32[(out >> 2) + 1] = height;
        };
    }, [w, h]);
}

// What `action` gives the game as its keys (what the game's side makes of
// each key the page hands it), as a JSON list of byte runs; they are kept
// from the game.
export async function keysGivenBy(page, action) {
    await page.evaluate(() => {
        const given = Module._lj_web_key;
        window.__given = [];
        Module._lj_web_key = (key, flags, out, cap) => {
            const n = given(key, flags, out, cap);
            if (n > 0) window.__given.push(Array.from(Module.HEAPU8.subarray(out, out + n)));
            return n > 0 ? 0 : n;
        };
        window.__restoreKeys = () => { Module._lj_web_key = given; };
    });
    try {
        await action();
    } finally {
        await page.evaluate(() => window.__restoreKeys());
    }
    return page.evaluate(() => JSON.stringify(window.__given));
}

// Whether `word` runs through `field` (its rows of letters) straight in
// any of the eight ways.
export function holds(field, word) {
    for (let r = 0; r < field.length; r++) {
        for (let c = 0; c < field[r].length; c++) {
            for (const [dr, dc] of [[0, 1], [1, 1], [1, 0], [1, -1], [0, -1], [-1, -1], [-1, 0], [-1, 1]]) {
                if ([...word].every((ch, i) => field[r + i * dr]?.[c + i * dc] === ch)) return true;
            }
        }
    }
    return false;
}
