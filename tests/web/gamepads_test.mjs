// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Gamepads on the page, in Chromium, given to it through a stub of
// navigator.getGamepads and the gamepadconnected events (browser.mjs): no
// looking at pads (no timer, no animation frame) while none is connected
// or the page is hidden; with one, ten looks a second in the menus, a look
// a frame in the search and none while someone types, each a timer of its
// own that wakes the game only for a press; three players
// with a pad and a buzzer set play a round, typing only the word (the
// first pad chooses in the menus, its Back is Esc, no pad types into the
// answer; the others take players 2 and 3 by a press, a fourth handset
// clicks, the
// first to press answers); a pad unplugged and plugged in again is its
// player again. On a virtual clock: the page's time passes only as the
// test lets it, so a frame is a frame and a second a second.
//   node gamepads_test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { browserAt, closeBrowsers, countWaits, instrument, stubPads } from './browser.mjs';
import { anywhere, flow, newContext, newPage, pageUrl, passTime, screenText, waitFor, waitForScreen } from './harness.mjs';

const kPad = 'Xbox 360 Controller (STANDARD GAMEPAD Vendor: 045e Product: 028e)';
const kBuzz = 'Logitech Buzz(tm) Controller V1 (Vendor: 054c Product: 0002)';
// The standard layout's buttons.
const kA = 0;
const kX = 2;
const kY = 3;
const kBack = 8;
const kStart = 9;
const answering = (n) => (rows) => rows.some((r) => new RegExp(`\u2551 {10,}Speler ${n} {10,}\u2551`).test(r));

after(closeBrowsers);

test('gamepads', async (t) => {
    const context = await newContext(await browserAt(), { viewport: { width: 1280, height: 900 } },
        { virtual: true, init: [[instrument], [countWaits], [stubPads]] });
    t.after(() => context.close());
    const page = await newPage(t, context);

    const counts = () => page.evaluate(() => ({ looks: window.__looks, timers: window.__timers, frames: window.__frames }));
    // What the page did in a second of its time.
    const aSecond = async () => {
        const start = await counts();
        await passTime(page, 1000);
        const end = await counts();
        return { looks: end.looks - start.looks, timers: end.timers - start.timers, frames: end.frames - start.frames };
    };
    const setButton = (pad, button, down) =>
        page.evaluate(([p, b, d]) => { window.__pads[p].buttons[b].pressed = d; }, [pad, button, down]);
    // The pad's button held until the page has looked `looks` times, then
    // let go until it has looked as often again.
    const press = async (pad, button, down, looks = 2) => {
        const before = (await counts()).looks;
        await setButton(pad, button, down);
        await waitFor(page, counts, (c) => c.looks >= before + looks, { within: 1000, step: 10 });
    };
    const tap = async (pad, button) => {
        await press(pad, button, true);
        await press(pad, button, false);
    };
    const plug = (index, id, mapping, buttons) =>
        page.evaluate(([i, d, m, b]) => window.__plug(i, d, m, b), [index, id, mapping, buttons]);
    const unplug = (index) => page.evaluate((i) => window.__unplug(i), index);
    const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const clicks = () => page.evaluate(() => window.__oscillators.filter((o) => o.frequency.value === 200).length);

    const step = flow(t);
    // Pads only when the address asks for them.
    await step('without ?gamepads the page listens for no gamepad', async () => {
        await page.goto(pageUrl);
        await waitForScreen(page, anywhere('Kies een mogelijkheid'));
        assert.deepEqual(await page.evaluate(() => window.__listened), []);
    });
    await step('with ?gamepads it listens for pads', async () => {
        await page.goto(pageUrl + '?gamepads');
        await waitForScreen(page, anywhere('Kies een mogelijkheid'));
        assert.ok((await page.evaluate(() => window.__listened)).includes('gamepadconnected'));
    });

    // ---- the cost: nothing without a pad, ten looks a second in a menu with one.
    await step('no pad: no look at pads, no timer, no animation frame in the main menu', async () => {
        assert.deepEqual(await aSecond(), { looks: 0, timers: 0, frames: 0 });
    });
    await step('a pad connected: ten looks a second in the main menu, each its only timer (the game sleeps)', async () => {
        await plug(0, kPad, 'standard', 17);
        await passTime(page, 100);
        const s = await aSecond();
        assert.ok(s.looks >= 9 && s.looks <= 11 && s.timers === s.looks && s.frames === 0, JSON.stringify(s));
    });
    await step('the page hidden: no look and no timer', async () => {
        await setHidden(true);
        const s = await aSecond();
        assert.ok(s.looks === 0 && s.timers === 0, JSON.stringify(s));
        await setHidden(false);
    });
    await step('the pad unplugged: no look and no timer any more', async () => {
        await unplug(0);
        const s = await aSecond();
        assert.ok(s.looks === 0 && s.timers === 0, JSON.stringify(s));
    });

    // ---- the menus. Pad 0 is the first pressed: player 1, the menus' keys.
    await step('player 1\'s pad: its A button is 1 in the main menu', async () => {
        await plug(0, kPad, 'standard', 17);
        await plug(1, kPad, 'standard', 17);
        await plug(2, kBuzz, '', 20);  // four handsets of five buttons
        await tap(0, kA);
        await waitForScreen(page, anywhere('Kies het aantal spelers'));
    });
    await step('its Back is Esc: back to the main menu; a press as short as the time between two looks counts', async () => {
        await tap(0, kBack);
        await waitForScreen(page, anywhere('Kies een mogelijkheid'));
        await setButton(0, kA, true);
        await passTime(page, 100);
        await setButton(0, kA, false);
        await waitForScreen(page, anywhere('Kies het aantal spelers'));
    });
    await step('the other pads are no keys in the menus', async () => {
        await tap(1, kY);  // takes player 2, and does nothing else in a menu
        await tap(2, 0);   // the buzzer set's first handset takes player 3
        await passTime(page, 500);
        assert.ok(anywhere('Kies het aantal spelers')(await screenText(page)));
    });
    await step('its X button is 3 (players), and A is level 1: the search', async () => {
        await tap(0, kX);
        await waitForScreen(page, anywhere('Kies het spelniveau'));
        await tap(0, kA);
        await waitForScreen(page, anywhere('Speler 3: [3] of [TAB]'));
    });

    // ---- a round.
    await step('the search: a look a frame, 70 a second, and the game woken by its clock\'s ticks only', async () => {
        const s = await aSecond();
        // The game's own timers: 18.2 ticks a second and the sound's.
        assert.ok(s.looks >= 69 && s.looks <= 71 && s.timers - s.looks <= 20 && s.frames === 0, JSON.stringify(s));
    });
    await step('a fourth handset only clicks', async () => {
        const before = await clicks();
        await tap(2, 10);  // the third handset: there is no player 4
        await passTime(page, 500);
        assert.equal(await clicks(), before + 1);
    });
    await step('the first to press answers: player 2, a frame before player 3', async () => {
        // The look that sees the first press opens the answer box, where
        // the page looks at the pads no more.
        await press(1, kA, true, 1);
        await passTime(page, 15);
        await setButton(2, 3, true);
        await waitForScreen(page, answering(2));
        await setButton(1, kA, false);
        await setButton(2, 3, false);
    });
    await step('the word typed: no look at the pads while someone types, so no pad gives anything, Start and Back included', async () => {
        await page.keyboard.type('kwast');
        await waitForScreen(page, anywhere('KWAST'));
        for (const [pad, button] of [[0, kStart], [0, kBack], [0, kA], [1, kA], [2, 3]]) await setButton(pad, button, true);
        const s = await aSecond();
        for (const [pad, button] of [[0, kStart], [0, kBack], [0, kA], [1, kA], [2, 3]]) await setButton(pad, button, false);
        assert.equal(s.looks, 0, JSON.stringify(s));
        const rows = await screenText(page);
        assert.ok(anywhere('KWAST')(rows) && !rows.some((r) => /G O E D|F O U T|Spel afbreken/.test(r)), rows.join('\n'));
    });
    await step('Enter on the keyboard: the verdict', async () => {
        await page.keyboard.press('Enter');
        await waitForScreen(page, (rows) => rows.some((r) => /G O E D|F O U T/.test(r)));
    });
    await step('the round is scored', async () => {
        // The scores box: "Speler 1 ....  12".
        const points = (rows) => rows.flatMap((r) => [...r.matchAll(/Speler \d \.\.\.\. +(\d+)/g)].map((m) => Number(m[1])));
        await waitForScreen(page, (rows) => points(rows).reduce((a, b) => a + b, 0) > 0);
        if (process.env.LJ_PAGE_PADS_PICTURE) await page.screenshot({ path: process.env.LJ_PAGE_PADS_PICTURE });
    });

    // ---- player 2's pad unplugged and plugged in again: player 2 again,
    // the others keep theirs.
    await step('the pad plugged in again is player 2', async () => {
        await unplug(1);
        await plug(1, kPad, 'standard', 17);
        await waitForScreen(page, (rows) => anywhere('Woord : 2')(rows) && anywhere('Speler 3: [3] of [TAB]')(rows),
            { within: 20000, step: 250 });
        await press(1, 5, true, 1);
        await waitForScreen(page, answering(2));
        await setButton(1, 5, false);
    });
    await step('and Esc on the keyboard in the answer box: the abort prompt, where player 1\'s Back is Esc again', async () => {
        await page.keyboard.press('Escape');
        await waitForScreen(page, anywhere('Spel afbreken? (J/N)'));
    });
});
