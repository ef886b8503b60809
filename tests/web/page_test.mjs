// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page in a real browser: Debian's chromium, headless, driven through
// playwright-core, opens build-web/letterjagt.html straight from disk and
// plays on the real clock: the title screen exactly as the renderer draws
// it, a round with three players (Tab is player 3's key), the answer typed,
// the verdict, the abort prompt opened and left, and choice 9 with the
// page's end message. On a virtual clock: the search clock's tones, and the
// search clock holding while the page is hidden. Also: settings in the
// address the page does not understand, told beside the game, and the page
// from a static web server.
//   node page_test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { audioOnPageClock, browserAt, closeBrowsers, instrument } from './browser.mjs';
import {
    anywhere, buildDir, expectedTitle, flow, newContext, newPage, pageUrl, passTime, screenText, startGame, waitFor, waitForPage,
    waitForPicture, waitForScreen,
} from './harness.mjs';

const title = expectedTitle();
const monoTitle = expectedTitle('--mono');
const kWindow = { viewport: { width: 1280, height: 900 } };

after(closeBrowsers);

async function open(t, { virtual = false, init = [] } = {}) {
    const context = await newContext(await browserAt(), kWindow, { virtual, init: [[instrument], ...init] });
    t.after(() => context.close());
    return newPage(t, context);
}
const ended = (page) => waitForPage(page, () => !document.getElementById('ending').hidden);
// The points at stake, in their box.
const points = async (page) => Number((await screenText(page))[22].slice(60, 76).trim());

test('the title screen, pixel for pixel, at 4:3 as large as the window', async (t) => {
    const page = await open(t);
    await page.goto(pageUrl);
    await waitForPicture(page, title);
    t.diagnostic(`title screen drawn ${(await page.evaluate(() => window.__draws.at(-1))).toFixed(0)} ms after navigation start`);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the canvas has the focus');
    // The canvas as many pixels as it covers (scaling_test.mjs tries the
    // sizes players have).
    const shown = () => page.evaluate(() => {
        const c = document.getElementById('screen');
        return `${c.width}x${c.height} in ${c.style.width} x ${c.style.height}`;
    });
    assert.equal(await shown(), '1200x900 in 1200px x 900px');
    await page.setViewportSize({ width: 1000, height: 700 });
    await waitForPage(page, () => document.getElementById('screen').width !== 1200);
    assert.equal(await shown(), '933x700 in 933px x 700px');
});

test('a round with three players, on the real clock', async (t) => {
    const page = await open(t);
    await page.goto(pageUrl);
    const step = flow(t);
    await step('the search with the keys of three players', async () => {
        await startGame(page, { players: 3 });
        await waitForScreen(page, anywhere('Speler 3: [3] of [TAB]'));
    });
    await step('Esc opens the abort prompt, N leaves it and the search goes on', async () => {
        await page.keyboard.press('Escape');
        await waitForScreen(page, anywhere('Spel afbreken? (J/N)'));
        await page.keyboard.press('n');
        await waitForScreen(page, (rows) => !anywhere('Spel afbreken')(rows) && anywhere('Speler 3: [3] of [TAB]')(rows));
    });
    await step('Tab is player 3 buzzing in, and leaves the focus where it was', async () => {
        await page.keyboard.press('Tab');
        // The answer box names the player, centred (the scores say "Speler 3 ...." too).
        await waitForScreen(page, (rows) => rows.some((r) => /\u2551 {10,}Speler 3 {10,}\u2551/.test(r)));
        assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    });
    await step('the answer as typed, and the verdict', async () => {
        await page.keyboard.type('kwast');
        await waitForScreen(page, anywhere('KWAST'));
        await page.keyboard.press('Enter');
        // Its first letter, G of GOED or F of FOUT.
        await waitForScreen(page, (rows) => /[GF]/.test(rows[22][25]));
    });
    await step('Esc after the round and J end the game: the title screen again', async () => {
        await page.keyboard.press('Escape');
        await waitForScreen(page, anywhere('Spel afbreken? (J/N)'));
        await page.keyboard.press('j');
        await waitForPicture(page, title);
    });
    await step('after 9 the page says the game has ended, the screen cleared', async () => {
        await page.keyboard.press('9');
        await ended(page);
        assert.match(await page.textContent('#ending-text'), /afgelopen/);
        assert.ok((await screenText(page)).every((r) => r.trim() === ''));
    });
    await step('"Opnieuw beginnen" starts the game again', async () => {
        await page.click('#again');
        await waitForPicture(page, title);
    });
});

// The tones as the page gives them to the audio clock, both clocks
// virtual: a busy machine that holds the page up between two tones of a
// step (a run held up starts afresh, after a gap) cannot make them so.
test('the search clock sounds as square waves, its three tones a step back to back', async (t) => {
    const page = await open(t, { virtual: true, init: [[audioOnPageClock]] });
    await page.goto(pageUrl);
    await startGame(page);
    const tones = await waitForPage(page, () => {
        const all = window.__oscillators.map((o) => ({ type: o.type, hz: o.frequency.value, start: o.startedAt, stop: o.stoppedAt }));
        return all.length >= 3 && all;
    });
    assert.ok(tones.every((tone) => tone.type === 'square'));
    // 300, 500 and 300 Hz on the audio clock without a gap, each 0.3 tick long.
    const at = tones.findIndex((tone, i) => tone.hz === 300 && tones[i + 1]?.hz === 500 && tones[i + 2]?.hz === 300);
    assert.ok(at >= 0, JSON.stringify(tones));
    const run = tones.slice(at, at + 3);
    assert.ok(run.every((tone) => Math.abs(tone.stop - tone.start - 0.3 * 65536 / 1193182) < 0.002), JSON.stringify(run));
    assert.ok(run[0].stop === run[1].start && run[1].stop === run[2].start, JSON.stringify(run));
});

// A hidden page: the browser throttles its timers, and the clock holds (its
// visibility is faked here: a headless page is never hidden).
test('the search clock holds while the page is hidden', async (t) => {
    const page = await open(t, { virtual: true });
    await page.goto(pageUrl + '?mute');
    await startGame(page);
    const hidden = (on) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    }, on);
    const before = await points(page);
    await hidden(true);
    await passTime(page, 5000);
    await hidden(false);
    assert.equal(await points(page), before, 'five seconds hidden take no points');
    await passTime(page, 5000);
    // A step of the clock is two seconds.
    assert.ok([2, 3].includes(before - await points(page)), 'five seconds shown take two or three');
});

// What the page cannot take of its address is a notice the player closes;
// the game starts with the rest. What apps add to links is left out unsaid.
test('settings in the address', async (t) => {
    const page = await open(t);
    const notices = () => page.evaluate(() => {
        const box = document.getElementById('notice');
        return box.hidden ? null : [...box.querySelectorAll('p')].map((p) => p.textContent);
    });
    const step = flow(t);
    await step('a bad value and an unknown setting are told, tracking parameters not; the game starts with the rest', async () => {
        await page.goto(pageUrl + '?utm_source=chat&fbclid=IwAR0&volume=loud&mute&foo=1&mono');
        await waitForPicture(page, monoTitle);
        const told = await waitFor(page, notices, (n) => n !== null);
        assert.ok(told.length === 2 && /volume.*0 tot 100.*'loud'/.test(told[0]) && /De instelling 'foo' in het adres bestaat niet/.test(told[1]),
            JSON.stringify(told));
        assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the canvas keeps the focus');
    });
    await step('the notice closes, and the keys go to the game again', async () => {
        await page.click('#notice-close');
        assert.equal(await notices(), null);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
        await page.keyboard.press('2');
        await waitForScreen(page, anywhere('INSTRUKTIES LETTERJAGT'));
    });
    await step('good settings and tracking parameters: the game starts, and nothing is told', async () => {
        await page.goto(pageUrl + '?utm_source=chat&utm_medium=social&gclid=1&mute&volume=100');
        await waitForPicture(page, title);
        assert.equal(await notices(), null);
    });
    await step('?mono: the title screen of a monochrome display', async () => {
        await page.goto(pageUrl + '?mono');
        await waitForPicture(page, monoTitle);
    });
});

test('the same file from a plain static server', async (t) => {
    const html = readFileSync(join(buildDir, 'letterjagt.html'));
    const server = createServer((req, res) => {
        if (new URL(req.url, 'http://x').pathname !== '/letterjagt.html') {
            res.writeHead(404).end();
            return;
        }
        res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(html);
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    t.after(() => server.close());
    const page = await open(t);
    await page.goto(`http://127.0.0.1:${server.address().port}/letterjagt.html`);
    await waitForPicture(page, title);
});
