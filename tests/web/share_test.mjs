// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The result of a game of the day, shared from the page, in headless
// Chromium: a whole game of the day on Playwright's clock (the first word
// found at once, the other nine rounds left to run out), its first field
// and word those the native program plays that day, and the button "Deel"
// on the results screen, which copies the text to the clipboard where the
// browser has no Web Share API and hands it to the API where it has one.
//   node share_test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch } from './browser.mjs';
import { holds, pageUrl, screenText } from './harness.mjs';

// 14 March 2026 at level 3: the first word of its game of the day, as in
// tests/daily_test.cpp.
const kDate = '2026-03-14T12:00:00+01:00';
const kFirstWord = 'DOORNROOSJE';

let browser;
before(async () => { browser = await launch(); });
after(() => browser.close());

// The screen's rows as the text copy for screen readers has them.
const rows = (page) => page.evaluate(() => [...document.querySelectorAll('#reader-rows > div')].map((d) => d.textContent));
// Lets the page's time pass in steps of `step` ms until `test` holds for
// the rows, for at most `ms`; whether it came to hold.
async function runUntil(page, test, ms, step = 100) {
    for (let t = 0; t <= ms; t += step) {
        if (test(await rows(page))) return true;
        await page.clock.runFor(step);
    }
    return false;
}
const anywhere = (text) => (r) => r.some((line) => line.includes(text));
const shareShown = (page) => page.evaluate(() => {
    const b = document.getElementById('share-button');
    return b.getClientRects().length > 0 ? b.getBoundingClientRect().toJSON() : null;
});

// Plays that day's game at level 3 for one player on `context`'s page, up
// to its results: round 1 found at once, the others run out. Gives the
// page and the points on the results screen.
async function playTheDay(context) {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.errors = errors;
    await page.clock.install({ time: new Date(kDate) });
    await page.goto(pageUrl + '?dag&mute');
    await page.clock.pauseAt(new Date(kDate).getTime() + 5000);
    assert.ok(await runUntil(page, anywhere('Kies een mogelijkheid'), 5000), 'the title screen');
    for (const [key, next] of [['1', 'Kies het aantal spelers'], ['1', 'Kies het spelniveau'], ['3', 'DRUK OP DE VOLGENDE TOETS']]) {
        await page.keyboard.press(key);
        assert.ok(await runUntil(page, anywhere(next), 2000), next);
    }
    // The field of the first round, read off the picture: rows 4-15, a
    // letter in every second column, centred.
    const field = (await screenText(page)).slice(3, 15).map((r) => Array.from({ length: 24 }, (_, c) => r[2 * c + 16]).join(''));
    assert.ok(holds(field, kFirstWord), `the day's first field holds ${kFirstWord}:\n${field.join('\n')}`);
    assert.equal(await shareShown(page), null, 'nothing to share during the game');
    await page.keyboard.press('1');
    assert.ok(await runUntil(page, anywhere('Woord:'), 2000), 'the answer box');
    await page.keyboard.type(kFirstWord.toLowerCase());
    await page.keyboard.press('Enter');
    assert.ok(await runUntil(page, anywhere('G O E D'), 5000), `${kFirstWord} is the day's first word`);
    // Nine rounds of about 70 s each, nobody pressing.
    assert.ok(await runUntil(page, anywhere('UITSLAG'), 900000, 5000), 'the results');
    const points = Number(/Speler 1 \.+ +(\d+)/.exec((await rows(page)).join('\n'))[1]);
    return { page, points };
}

test('a game of the day\'s result is copied by "Deel" where the browser cannot share', async () => {
    for (const options of [
        { viewport: { width: 1280, height: 900 } },
        // A phone's screen, with its keys shown.
        { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 },
    ]) {
        const what = `${options.viewport.width}x${options.viewport.height}`;
        const context = await browser.newContext({ ...options, timezoneId: 'Europe/Amsterdam' });
        await context.grantPermissions(['clipboard-read', 'clipboard-write']);
        const { page, points } = await playTheDay(context);
        assert.ok(points > 15, `${what}: round 1 scored early (${points})`);
        const box = await shareShown(page);
        assert.ok(box && box.x >= 0 && box.y >= 0 && box.right <= options.viewport.width && box.bottom <= options.viewport.height,
            `${what}: "Deel" on the results screen (${JSON.stringify(box)})`);
        assert.equal(await page.evaluate(() => document.getElementById('share-button').textContent), 'Deel');
        if (options.hasTouch) await page.tap('#share-button');
        else await page.click('#share-button');
        await page.waitForFunction(() => document.getElementById('share-note').textContent !== '', null, { polling: 50 });
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
            `LETTERJAGT van 14 maart 2026, niveau 3\n\u{1F7E9}${'\u2B1C'.repeat(9)} ${points} punten\n`, what);
        assert.match(await page.evaluate(() => document.getElementById('share-note').textContent), /^Gekopieerd/);
        await page.clock.runFor(5000);
        assert.equal(await page.evaluate(() => document.getElementById('share-note').textContent), '', `${what}: the note goes`);
        // A key ends the results, and the button goes with them.
        await page.keyboard.press('x');
        assert.ok(await runUntil(page, anywhere('Kies een mogelijkheid'), 2000), `${what}: the title screen again`);
        assert.equal(await shareShown(page), null, `${what}: nothing to share any more`);
        assert.deepEqual(page.errors, [], what);
        await context.close();
    }
});

test('where the device can share, "Deel" hands the text to its share sheet', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, timezoneId: 'Europe/Amsterdam' });
    await context.addInitScript(() => {
        window.__shared = [];
        navigator.share = async (data) => { window.__shared.push(data); };
    });
    const { page } = await playTheDay(context);
    await page.click('#share-button');
    await page.waitForFunction(() => window.__shared.length > 0, null, { polling: 50 });
    const shared = await page.evaluate(() => window.__shared);
    assert.equal(shared.length, 1);
    assert.match(shared[0].text, /^LETTERJAGT van 14 maart 2026, niveau 3\n\u{1F7E9}(\u2B1C){9} \d+ punten\n$/u);
    assert.equal(await page.evaluate(() => document.getElementById('share-note').textContent), '', 'nothing copied');
    await context.close();
});
