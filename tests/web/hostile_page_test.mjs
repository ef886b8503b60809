// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page against what the world does to it, in headless Chromium: a link
// that a chat app has passed on plays; with storage that refuses a write,
// what the page says will play after a reload is what plays; and a pad, the
// sound or the timers failing in the browser leave the keys working, with
// one notice that says so.
//   node hostile_page_test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch } from './browser.mjs';
import { anywhere, pageUrl, screenText, waitForScreen } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(() => browser.close());

// A page of its own, with `init` run before the page's scripts (with
// Playwright's clock when `clock`, on a phone when `touch`); the errors on
// the page in page.errors.
async function newPage(init = null, { clock = false, touch = false } = {}) {
    const context = await browser.newContext(touch ? { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true }
        : { viewport: { width: 1280, height: 900 } });
    const page = await context.newPage();
    if (clock) await page.clock.install({ time: 0 });
    if (init) await context.addInitScript(init);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.errors = errors;
    return page;
}
const textOf = (page, id) => page.evaluate((i) => document.getElementById(i).textContent, id);
const notices = (page) => page.evaluate(() => (document.getElementById('notice').hidden ? []
    : [...document.querySelectorAll('#notice-text p')].map((p) => p.textContent)));
const base64url = (text) => Buffer.from(text).toString('base64url');

test('a link a chat app passed on, with its parameters before and after the fragment and = as %3D, plays', async () => {
    const page = await newPage();
    await page.goto(`${pageUrl}?utm_source=chat&fbclid=IwAR0&mute#woorden%3Dt${base64url('kerstboom\nsneeuwbal\n')}&utm_medium=social`);
    await page.waitForSelector('#words-offer[open]');
    assert.equal(await textOf(page, 'words-offer-title'), '2 woorden uit de link');
    await page.click('#words-offer-play');
    await page.waitForFunction(() => /^Eigen woorden: link, 2 woorden\./.test(document.getElementById('words-now').textContent));
    assert.equal(await page.evaluate(() => Module.page.words()), 'KERSTBOOM\nSNEEUWBAL\n');
    assert.deepEqual(await notices(page), [], 'the chat app\'s parameters need no notice');
    assert.deepEqual(page.errors, []);
    await page.context().close();
});

// Storage that refuses the next `refused` calls (setItem, removeItem) once
// the page has started.
const refuse = (page, refused) => page.evaluate((names) => {
    for (const name of names) {
        const real = Storage.prototype[name];
        Storage.prototype[name] = function (...args) {
            Storage.prototype[name] = real;
            throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
    }
}, refused);

test('with storage that refuses a write, what the page says plays after a reload is what plays', async () => {
    const cases = [
        // The write refused: the old list goes too, the built-in words play.
        { refused: ['setItem'], after: 'de ingebouwde woorden', now: /^Je speelt met de ingebouwde woorden\.$/ },
        // Nothing may go either: the old list plays, and the page says so.
        { refused: ['setItem', 'removeItem'], after: 'a.txt, 1 woord', now: /^Eigen woorden: a\.txt, 1 woord\.$/ },
    ];
    for (const c of cases) {
        const page = await newPage();
        await page.goto(pageUrl + '?mute');
        await page.setInputFiles('#words-file', { name: 'a.txt', mimeType: 'text/plain', buffer: Buffer.from('kerstboom\n') });
        await page.waitForFunction(() => /a\.txt, 1 woord\. Ze spelen/.test(document.getElementById('words-now').textContent));
        await refuse(page, c.refused);
        await page.setInputFiles('#words-file', { name: 'b.txt', mimeType: 'text/plain', buffer: Buffer.from('sneeuwbal\n') });
        await page.waitForFunction(() => /b\.txt/.test(document.getElementById('words-now').textContent));
        const said = await textOf(page, 'words-now');
        assert.equal(said, 'Eigen woorden: b.txt, 1 woord. Ze spelen vanaf het volgende spel. De browser bewaart deze keuze niet: ' +
            `na het herladen speel je met ${c.after}.`, c.refused.join('+'));
        await page.reload();
        await page.waitForFunction(() => document.getElementById('words-now').textContent !== '');
        assert.match(await textOf(page, 'words-now'), c.now, `${c.refused.join('+')}: after the reload`);
        await page.context().close();
    }
});

// Runs before the page's scripts: a pad announced by `window.__plug(pad)`.
function padEvents() {
    window.__plug = (pad) => {
        const e = new Event('gamepadconnected');
        e.gamepad = pad;
        window.dispatchEvent(e);
    };
}
const kPadId = 'Xbox 360 Controller (STANDARD GAMEPAD Vendor: 045e Product: 028e)';

test('a fault in a pad, the sound or the timers never stops the keys or the touches, and is told once', async () => {
    const cases = [
        {
            name: 'getGamepads throws', query: '?gamepads&mute', pad: true, says: 'Gamepads werken niet in deze browser',
            init: () => {
                Navigator.prototype.getGamepads = () => { throw new DOMException('Use of the Gamepad API is not allowed', 'SecurityError'); };
            },
        },
        {
            name: 'a pad without buttons', query: '?gamepads&mute', pad: true, says: 'Gamepads werken niet in deze browser',
            init: () => {
                Navigator.prototype.getGamepads = () => [{ index: 0, id: 'kapot', connected: true, mapping: 'standard', axes: [] }];
            },
        },
        {
            name: 'no AudioContext can be made', query: '', says: 'Geluid werkt niet in deze browser',
            init: () => {
                window.AudioContext = function () { throw new DOMException('no audio device', 'NotSupportedError'); };
            },
        },
        {
            // The first touch starts the sound.
            name: 'no AudioContext, the game played by touch', query: '', touch: true, says: 'Geluid werkt niet in deze browser',
            init: () => {
                window.AudioContext = function () { throw new DOMException('no audio device', 'NotSupportedError'); };
            },
        },
        {
            // Muted, so that the sound's own timers stay out of it.
            name: 'setTimeout throws', query: '?mute', says: 'De timers van deze browser werken niet', clock: true,
            init: () => {
                window.setTimeout = () => { throw new Error('no timers here'); };
            },
        },
    ];
    for (const c of cases) {
        const page = await newPage(c.init, { clock: c.clock, touch: c.touch });
        await page.context().addInitScript(padEvents);
        await page.goto(pageUrl + c.query);
        assert.ok(await waitForScreen(page, anywhere('Kies een mogelijkheid')), c.name);
        if (c.pad) {
            await page.evaluate((id) => window.__plug({ index: 0, id, connected: true, mapping: 'standard', axes: [], buttons: [] }), kPadId);
            // The game looks at the pads in its next frames.
            await page.waitForFunction(() => !document.getElementById('notice').hidden, null, { timeout: 5000 });
        }
        for (const [key, next] of [['1', 'Kies het aantal spelers'], ['1', 'Kies het spelniveau'], ['1', 'DRUK OP DE VOLGENDE TOETS']]) {
            if (c.touch) await page.tap(`#touch-players button[data-key="${key}"]`);
            else await page.keyboard.press(key);
            assert.ok(await waitForScreen(page, anywhere(next)), `${c.name}: the keys still work`);
        }
        if (c.clock) {
            // The search's points count down on the screen's frames instead.
            const points = () => page.evaluate(() => Number(document.querySelectorAll('#reader-rows > div')[22].textContent.split(' ').at(-1)));
            const before = await points();
            await page.clock.runFor(5000);
            const later = await points();
            assert.ok(later < before, `${c.name}: the clock goes on (${before}, then ${later})`);
        }
        const told = await notices(page);
        assert.equal(told.length, 1, `${c.name}: one notice (${told.join(' | ')})`);
        assert.ok(told[0].startsWith(c.says), `${c.name}: ${told[0]}`);
        assert.deepEqual(page.errors, [], c.name);
        await page.context().close();
    }
});

// The keys the keyboard gives, `n` times `key` and then `last`, in one go.
const flood = (page, n, key, last) => page.evaluate(([n, key, last]) => {
    const type = (k) => document.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
    for (let i = 0; i < n; ++i) type(key);
    if (last) type(last);
}, [n, key, last]);

test('after a flood the page keeps 16 keys typed ahead, as the terminal does', async () => {
    const page = await newPage(null, { clock: true });
    await page.goto(pageUrl + '?mute');
    assert.ok(await waitForScreen(page, anywhere('Kies een mogelijkheid')));
    await page.clock.pauseAt(60000);
    const instructions = anywhere('INSTRUKTIES LETTERJAGT');
    // Every rejected x clicks for 2 ticks. A 2 sent with the flood finds
    // the 16 places taken, and is lost, as on the PC.
    await flood(page, 10000, 'x', '2');
    await page.clock.runFor(3000);
    assert.ok(await waitForScreen(page, (r) => anywhere('Kies een mogelijkheid')(r) && !instructions(r)));
    // Typed once a place is free, it is read after the 16 x before it:
    // 16 clicks of 2 ticks (1.76 s) after the flood.
    await flood(page, 10000, 'x', null);
    await page.clock.runFor(200);
    await flood(page, 0, null, '2');
    await page.clock.runFor(1400);
    assert.ok(!instructions(await screenText(page)), 'not before its turn');
    await page.clock.runFor(500);
    assert.ok(await waitForScreen(page, instructions));
    await page.context().close();
});
