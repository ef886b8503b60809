// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's own ways in as fingers and assistive technology use them, on
// a phone in headless Chromium with real touches: a tap on a menu's line in
// the picture chooses it; the player buttons are buzzers, so that the first
// finger wins a race and a late one types nothing into the answer; no key
// sticks (a press the browser cancels, a lost pointerup, a panel open over
// the keys); the reader's text holds boxes side by side as lines of their
// own; and the page says which pad became which player. The page's clock
// is Playwright's, moved by the test: a round takes no real time.
//   node game_keys_test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { launch } from './browser.mjs';
import { anywhere, pageUrl, screenText } from './harness.mjs';

const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const browser = await launch({ deviceScaleFactor: 3 });
after(() => browser.close());

// Runs before the page's scripts: counts the page's buzzes and keeps the
// word list `words` for the game, when given.
function instrumentPage(words) {
    window.__buzzes = 0;
    Navigator.prototype.vibrate = () => {
        window.__buzzes++;
        return true;
    };
    if (words) localStorage.setItem('letterjagt.woorden', JSON.stringify({ name: 'proef', words }));
}

// A phone showing the main menu, on a clock that moves only when the test
// moves it; an error on the page fails the test.
async function phone(t, words = '') {
    const context = await browser.newContext(kPhone);
    t.after(() => context.close());
    await context.addInitScript(instrumentPage, words);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    t.after(() => assert.deepEqual(errors, [], 'no error on the page'));
    await page.clock.install({ time: 0 });
    await page.clock.pauseAt(1000);
    await page.goto(pageUrl + '?mute');
    await page.waitForFunction(() => document.body.dataset.layout);
    await untilScreen(page, anywhere('Kies een mogelijkheid'));
    return page;
}

// Looks at `look()` until `ok` takes it, moving the page's clock on by
// 100 ms between looks, up to `within` ms; returns what it saw.
async function until(page, look, ok, within = 10000, describe = (seen) => JSON.stringify(seen)) {
    for (let waited = 0; ; waited += 100) {
        const seen = await look();
        if (ok(seen)) return seen;
        if (waited >= within) assert.fail(`not within ${within} ms of the page's clock; the last look: ${describe(seen)}`);
        await page.clock.runFor(100);
    }
}
const untilScreen = (page, test, within) => until(page, () => screenText(page), test, within, (rows) => `\n${rows.join('\n')}`);
const untilPage = (page, fn, within) => until(page, () => page.evaluate(fn), (v) => v, within, () => String(fn));

const keySel = (key) => `#touch-keys [data-key="${key}"]`;
async function centre(page, selector) {
    const b = await page.locator(selector).boundingBox();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
}
// A finger's tap on the middle of an element, whatever the element says
// of itself (an inactive button is still under the finger).
async function tap(page, selector) {
    const c = await centre(page, selector);
    await page.touchscreen.tap(c.x, c.y);
}
const tapKeys = async (page, keys) => {
    for (const k of keys) await tap(page, keySel(k));
};
// A tap on the middle of the picture's cell (row, column), 1-based.
async function tapCell(page, row, column) {
    const b = await page.locator('#screen').boundingBox();
    await page.touchscreen.tap(b.x + ((column - 0.5) * b.width) / 80, b.y + ((row - 0.5) * b.height) / 25);
}
// A tap on the middle of `text` where the screen shows it.
async function tapText(page, text) {
    const rows = await screenText(page);
    const row = rows.findIndex((r) => r.includes(text));
    assert.ok(row >= 0, `"${text}" is on the screen:\n${rows.join('\n')}`);
    await tapCell(page, row + 1, rows[row].indexOf(text) + 1 + Math.floor(text.length / 2));
}
const isDown = (page, key) => page.evaluate((sel) => document.querySelector(sel).classList.contains('down'), keySel(key));

// From the main menu into the search of a game of `players` on level 1,
// by taps on the menus' lines.
async function intoTheSearch(page, players) {
    await tapText(page, '1. Letterjagt spelen');
    await untilScreen(page, anywhere('Kies het aantal spelers'));
    await tapText(page, `${players}. ${players} Speler`);
    await untilScreen(page, anywhere('Kies het spelniveau'));
    await tapText(page, '1. Niveau 1');
    await untilScreen(page, anywhere(`Speler ${players}: [${players}]`));
}
// Player n's answer box.
const answering = (n) => (rows) => rows.some((r) => new RegExp(`\u2551 {10,}Speler ${n} {10,}\u2551`).test(r));

// The answer field: row 21 from column 28; the cell with the cursor on it
// reads as '?' while it shows.
const field = (rows) => rows[20].slice(27, 39).replace('?', ' ').trim();
const scores = (rows) => rows.slice(17, 20).map((r) => r.slice(60, 76).trim()).filter((s) => s !== '');

test('a tap on a menu\'s line chooses it, in every menu, by touch on a phone', async (t) => {
    const page = await phone(t);
    await t.test('a tap beside the choices chooses nothing', async () => {
        // The title, the prompt, the frame, a blank line under the choices.
        const before = (await screenText(page)).join('\n');
        for (const [row, column] of [[7, 40], [20, 40], [2, 10], [18, 40]]) await tapCell(page, row, column);
        await page.clock.runFor(500);
        assert.equal((await screenText(page)).join('\n'), before);
    });
    await t.test('"2. Instrukties" opens the instructions, Esc closes them', async () => {
        await tapText(page, '2. Instrukties');
        await untilScreen(page, anywhere('[PgDn] Volgende pagina'));
        await tap(page, keySel('Escape'));
        await untilScreen(page, anywhere('Kies een mogelijkheid'));
    });
    // Each player count and each level once, by their lines, then Esc and
    // J back to the main menu.
    for (const [count, level] of [[1, 1], [2, 2], [3, 3], [1, 4], [2, 5], [3, 6]]) {
        await t.test(`"${count}. ${count} Speler${count > 1 ? 's' : ''}" and "${level}. Niveau ${level}": that game`, async () => {
            await tapText(page, '1. Letterjagt spelen');
            await untilScreen(page, anywhere('Kies het aantal spelers'));
            await tapText(page, `${count}. ${count} Speler`);
            await untilScreen(page, anywhere('Kies het spelniveau'));
            await tapText(page, `${level}. Niveau ${level}`);
            const rows = await untilScreen(page, anywhere(`LETTERJAGT niveau ${level}`));
            assert.equal(scores(rows).length, count, `a score line for each player:\n${rows.join('\n')}`);
            await tap(page, keySel('Escape'));
            await untilScreen(page, anywhere('Spel afbreken? (J/N)'));
            await tap(page, keySel('j'));
            await untilScreen(page, anywhere('Kies een mogelijkheid'));
        });
    }
    await t.test('"9. Einde programma" ends the program', async () => {
        await tapText(page, '9. Einde programma');
        await untilPage(page, () => !document.getElementById('ending').hidden);
    });
});

test('the player buttons are buzzers: the faster player wins the race', async (t) => {
    const page = await phone(t, 'SCHOOLBORD\n');
    const inactive = () => page.evaluate(() => [...document.querySelectorAll('#touch-players button')].map((b) => b.getAttribute('aria-disabled')));
    await intoTheSearch(page, 2);

    await t.test('Speler 1, and Speler 2 250 ms later: player 1 answers, player 2\'s tap gives nothing', async () => {
        await tap(page, '#touch-players [data-key="1"]');
        await page.clock.runFor(250);
        await tap(page, '#touch-players [data-key="2"]');
        await page.clock.runFor(250);
        const rows = await screenText(page);
        assert.ok(answering(1)(rows), rows.join('\n'));
        assert.equal(field(rows), '', 'nothing typed into his answer');
        assert.equal(await page.evaluate(() => window.__buzzes), 1, 'only the tap that gave a key buzzed');
    });
    await t.test('while he types, every player button looks inactive', async () => {
        assert.deepEqual(await inactive(), ['true', 'true', 'true']);
        assert.ok(!(await isDown(page, '2')), 'Speler 2 is not drawn pressed');
    });
    await t.test('the digit keys and the keyboard still type digits', async () => {
        await tap(page, keySel('4'));
        await page.keyboard.press('2');
        await untilScreen(page, (rows) => field(rows) === '42');
        await tapKeys(page, ['Backspace', 'Backspace']);
        await untilScreen(page, (rows) => field(rows) === '');
    });
    await t.test('his correct word wins him the points', async () => {
        await tapKeys(page, [...'schoolbord', 'Enter']);
        const rows = await untilScreen(page, (r) => anywhere('G O E D')(r) && scores(r).length === 2 && scores(r)[0].endsWith('30'), 15000);
        assert.deepEqual(scores(rows), ['Speler 1 .... 30', 'Speler 2 ....  0']);
    });
    await t.test('the reader\'s text: boxes side by side are lines of their own', async () => {
        const lines = await page.evaluate(() => [...document.querySelectorAll('#reader-rows > div')].map((row) => [...row.children].map((c) => c.textContent)));
        assert.deepEqual(lines[17], ['Speler 1 .... 30']);
        assert.deepEqual(lines[18], ['Speler 1', 'Speler 2 ....  0']);
        assert.deepEqual(lines[20], ['Woord: SCHOOLBORD']);
        assert.deepEqual(lines[22], ['G O E D', '30']);
        assert.ok(lines.every((parts) => parts.every((p) => p !== '' && !p.includes('\t'))), JSON.stringify(lines));
    });
    await t.test('in the next round\'s search the buttons are the players\' keys again', async () => {
        await untilScreen(page, (rows) => anywhere('Woord : 2')(rows) && anywhere('Speler 2: [2] of [ENTER]')(rows), 30000);
        assert.deepEqual(await inactive(), ['false', 'false', 'false']);
        await tap(page, '#touch-players [data-key="2"]');
        await untilScreen(page, answering(2));
    });
});

test('no key sticks', async (t) => {
    const page = await phone(t, 'SCHOOLBORD\n');
    const cdp = await page.context().newCDPSession(page);
    await t.test('an open panel takes the touches meant for the keys under it', async () => {
        await tap(page, '#words-open');
        await untilPage(page, () => !document.getElementById('words-panel').hidden);
        const panel = await page.locator('#words-panel').boundingBox();
        const speler = await centre(page, '#touch-players [data-key="1"]');
        assert.ok(speler.y > panel.y + panel.height, 'Speler 1 shows under the panel');
        await page.touchscreen.tap(speler.x, speler.y);
        await page.clock.runFor(500);
        assert.ok(anywhere('Kies een mogelijkheid')(await screenText(page)), 'no game started');
        await page.getByRole('button', { name: 'Sluiten' }).tap();
        await tap(page, '#touch-players [data-key="1"]');
        await untilScreen(page, anywhere('Kies het aantal spelers'));
        await tap(page, keySel('Escape'));
        await untilScreen(page, anywhere('Kies een mogelijkheid'));
    });
    // In the answer box, where each letter the game is given shows.
    await intoTheSearch(page, 1);
    await tap(page, '#touch-players [data-key="1"]');
    await untilScreen(page, answering(1));
    const typed = async (text) => field(await untilScreen(page, (rows) => field(rows) === text, 1000));
    await t.test('a press the browser cancels is forgotten: the next click without a pointer is a key', async () => {
        const g = await centre(page, keySel('g'));
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...g, id: 1 }] });
        assert.ok(await isDown(page, 'g'));
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
        await typed('G');
        assert.ok(!(await isDown(page, 'g')), 'no longer drawn pressed');
        // As assistive technology or the keyboard clicks.
        await page.evaluate((sel) => document.querySelector(sel).click(), keySel('g'));
        await typed('GG');
    });
    await t.test('a finger\'s tap is one key, its click no second', async () => {
        await tap(page, keySel('h'));
        await page.clock.runFor(200);
        await typed('GGH');
    });
    await t.test('a press whose pointerup is lost is drawn pressed only until the next first finger lands', async () => {
        await page.evaluate((sel) => document.querySelector(sel).dispatchEvent(new PointerEvent('pointerdown',
            { bubbles: true, cancelable: true, pointerId: 99, pointerType: 'touch', isPrimary: true })), keySel('k'));
        await typed('GGHK');
        assert.ok(await isDown(page, 'k'));
        await tap(page, keySel('l'));
        await typed('GGHKL');
        assert.ok(!(await isDown(page, 'k')) && !(await isDown(page, 'l')));
    });
    await t.test('a page that loses the pointers (another window, the background) draws no key pressed', async () => {
        const m = await centre(page, keySel('m'));
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...m, id: 2 }] });
        await typed('GGHKLM');
        assert.ok(await isDown(page, 'm'));
        await page.evaluate(() => window.dispatchEvent(new Event('blur')));
        assert.ok(!(await isDown(page, 'm')));
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    });
});

test('the page says for a moment which pad became which player', async (t) => {
    const page = await phone(t);
    // What the game calls on the page when a pad becomes a player.
    await page.evaluate(() => Module.page.padNews('Gamepad 2 is Speler 2', 4000));
    const news = page.locator('#pad-news');
    assert.equal(await news.getAttribute('role'), 'status');
    assert.equal((await news.textContent()).trim(), 'Gamepad 2 is Speler 2');
    const box = await news.locator('p').boundingBox();
    const keys = await page.locator('#touch-board').boundingBox();
    assert.ok(box.width > 0 && box.y + box.height <= (await page.locator('#screen').boundingBox()).y + 1 && box.y + box.height < keys.y,
        `above the picture, clear of the keys (${JSON.stringify(box)})`);
    await page.clock.runFor(5000);
    assert.equal((await news.textContent()).trim(), '');
});
