// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Gamepads on the page, in Chromium, given to it through a stub of
// navigator.getGamepads and the gamepadconnected events: no looking at pads
// (no timer, no animation frame) while none is connected or the page is
// hidden, once a frame of the game's clock while one is; three players
// with a pad and a buzzer set play a round, typing only the word (the
// first pad chooses in the menus, the others take players 2 and 3 by a
// press, a fourth handset clicks, the first to press answers); a pad
// unplugged and plugged in again is its player again.
//   node gamepads_test.mjs BUILD_DIR
import { countWaits, instrument, launch } from './browser.mjs';
import { anywhere, check, finish, pageUrl, screenText, waitForScreen } from './harness.mjs';

// Runs before the page's scripts: pads of the test's making, and a count of
// the page's looks at them.
function stubPads() {
    // Which gamepad events the page listens for: a page that listens has
    // the browser poll the machine's devices.
    window.__listened = [];
    const listen = window.addEventListener;
    window.addEventListener = function (type, ...rest) {
        if (/^gamepad/.test(type)) window.__listened.push(type);
        return listen.call(this, type, ...rest);
    };
    window.__pads = [];
    window.__looks = 0;
    Object.defineProperty(Navigator.prototype, 'getGamepads', {
        configurable: true,
        value() {
            window.__looks++;
            return window.__pads.slice();
        },
    });
    const announce = (type, pad) => {
        const e = new Event(type);
        e.gamepad = pad;
        window.dispatchEvent(e);
    };
    window.__plug = (index, id, mapping, buttons) => {
        const pad = { index, id, mapping, connected: true, timestamp: 0, axes: [0, 0],
            buttons: Array.from({ length: buttons }, () => ({ pressed: false, touched: false, value: 0 })) };
        window.__pads[index] = pad;
        announce('gamepadconnected', pad);
    };
    window.__unplug = (index) => {
        const pad = window.__pads[index];
        window.__pads[index] = null;
        pad.connected = false;
        announce('gamepaddisconnected', pad);
    };
}

const kPad = 'Xbox 360 Controller (STANDARD GAMEPAD Vendor: 045e Product: 028e)';
const kBuzz = 'Logitech Buzz(tm) Controller V1 (Vendor: 054c Product: 0002)';

const browser = await launch();
try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await context.addInitScript(instrument);
    await context.addInitScript(countWaits);
    await context.addInitScript(stubPads);
    const page = await context.newPage();
    page.on('pageerror', (e) => check(false, `no error on the page: ${e.message}`));
    // Pads only when the address asks for them.
    await page.goto(pageUrl);
    await waitForScreen(page, 'without ?gamepads: the main menu', anywhere('Kies een mogelijkheid'));
    check((await page.evaluate(() => window.__listened)).length === 0, 'without ?gamepads the page listens for no gamepad');
    await page.goto(pageUrl + '?gamepads');
    await waitForScreen(page, 'the main menu', anywhere('Kies een mogelijkheid'));
    check((await page.evaluate(() => window.__listened)).includes('gamepadconnected'), 'with ?gamepads it listens for pads');

    const counts = () => page.evaluate(() => ({ looks: window.__looks, timers: window.__timers, frames: window.__frames }));
    // What the page did in a second of waiting.
    const aSecond = async () => {
        const before = await counts();
        await page.waitForTimeout(1000);
        const after = await counts();
        return { looks: after.looks - before.looks, timers: after.timers - before.timers, frames: after.frames - before.frames };
    };
    // The pad's button held until the page has looked twice, then let go
    // until it has looked twice again.
    const press = async (pad, button, down) => {
        const looks = (await counts()).looks;
        await page.evaluate(([p, b, d]) => { window.__pads[p].buttons[b].pressed = d; }, [pad, button, down]);
        await page.waitForFunction((n) => window.__looks >= n + 2, looks);
    };
    const tap = async (pad, button) => {
        await press(pad, button, true);
        await press(pad, button, false);
    };
    const plug = (index, id, mapping, buttons) =>
        page.evaluate(([i, d, m, b]) => window.__plug(i, d, m, b), [index, id, mapping, buttons]);
    const unplug = (index) => page.evaluate((i) => window.__unplug(i), index);

    // ---- the cost: nothing without a pad, a look a frame with one.
    let s = await aSecond();
    check(s.looks === 0 && s.timers === 0 && s.frames === 0,
        `no pad: no look at pads, no timer, no animation frame in the main menu (${JSON.stringify(s)})`);
    await plug(0, kPad, 'standard', 17);
    s = await aSecond();
    check(s.looks >= 20 && s.looks <= 72 && s.frames === 0,
        `a pad connected: the page looks at the pads once a frame of the game's 70 a second (${JSON.stringify(s)})`);
    await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { value: true, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    });
    s = await aSecond();
    check(s.looks === 0 && s.timers === 0, `the page hidden: no look and no timer (${JSON.stringify(s)})`);
    await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { value: false, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    });
    await unplug(0);
    s = await aSecond();
    check(s.looks === 0 && s.timers === 0, `the pad unplugged: no look and no timer any more (${JSON.stringify(s)})`);

    // ---- a round. Pad 0 is the first pressed: player 1, the menus' keys.
    await plug(0, kPad, 'standard', 17);
    await plug(1, kPad, 'standard', 17);
    await plug(2, kBuzz, '', 20);  // four handsets of five buttons
    await tap(0, 0);
    await waitForScreen(page, 'player 1\'s pad: its A button is 1 in the main menu', anywhere('Kies het aantal spelers'));
    await tap(1, 3);  // takes player 2, and does nothing else in a menu
    await tap(2, 0);  // the buzzer set's first handset takes player 3
    check(!(await screenText(page)).some((r) => r.includes('Kies het spelniveau')), 'the other pads are no keys in the menus');
    await tap(0, 2);
    await waitForScreen(page, 'its X button is 3 (players)', anywhere('Kies het spelniveau'));
    await tap(0, 0);
    await waitForScreen(page, 'and A is level 1: the search', anywhere('Speler 3: [3] of [TAB]'));

    const clicks = () => page.evaluate(() => window.__oscillators.filter((o) => o.frequency.value === 200).length);
    const clicksBefore = await clicks();
    await tap(2, 10);  // the third handset: there is no player 4
    await page.waitForFunction((n) => window.__oscillators.filter((o) => o.frequency.value === 200).length > n, clicksBefore,
        { timeout: 5000 }).catch(() => {});
    check(await clicks() === clicksBefore + 1, 'a fourth handset only clicks');
    // Player 2 presses first, player 3 a frame later: player 2 answers.
    await press(1, 0, true);
    await press(2, 3, true);
    await waitForScreen(page, 'the first to press answers: player 2', (rows) => rows.some((r) => /\u2551 {10,}Speler 2 {10,}\u2551/.test(r)));
    await press(1, 0, false);
    await press(2, 3, false);
    await page.keyboard.type('kwast');
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'the verdict', (rows) => rows.some((r) => /G O E D|F O U T/.test(r)), 15000);
    // The scores box: "Speler 1 ....  12".
    const points = (rows) => rows.flatMap((r) => [...r.matchAll(/Speler \d \.\.\.\. +(\d+)/g)].map((m) => Number(m[1])));
    await waitForScreen(page, 'the round is scored', (rows) => points(rows).reduce((a, b) => a + b, 0) > 0, 10000);
    if (process.env.LJ_PAGE_PADS_PICTURE) await page.screenshot({ path: process.env.LJ_PAGE_PADS_PICTURE });

    // ---- player 2's pad unplugged and plugged in again: player 2 again,
    // the others keep theirs.
    await unplug(1);
    await plug(1, kPad, 'standard', 17);
    await waitForScreen(page, 'the next round\'s search', (rows) => rows.some((r) => r.includes('Woord : 2')) &&
        rows.some((r) => r.includes('Speler 3: [3] of [TAB]')), 20000);
    await tap(1, 5);
    await waitForScreen(page, 'the pad plugged in again is player 2', (rows) => rows.some((r) => /\u2551 {10,}Speler 2 {10,}\u2551/.test(r)));
} finally {
    await browser.close();
}
finish();
