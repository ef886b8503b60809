// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The keys on the screen (web/onscreen_keys.js), played with real touches (CDP
// touch events, so every pointerdown is a finger's) on a phone both ways
// round: the keys there without asking, the picture and every key inside
// the screen with no scrolling, a whole round with taps alone, two player
// buttons in the same instant (the first finger answers), every key giving
// the game what its keyboard key gives, and what the keys cost while nobody
// touches them; on a virtual clock, so that the game's pauses take no real
// time. Then the layout at the other shapes (tablet, whiteboard), and a
// desktop without touch: no keys until the toggle, which is remembered,
// none for a mouse click, and a mouse or assistive technology pressing a
// key once.
//   node touch_test.mjs BUILD_DIR      (LJ_SCREENSHOT_DIR=... keeps the screenshots)
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { browserAt, closeBrowsers, countWaits, instrument, layoutFaults } from './browser.mjs';
import {
    anywhere, flow, keysGivenBy, newContext, newPage, pageUrl, passTime, screenText, settled, waitFor, waitForPage, waitForScreen,
} from './harness.mjs';

// Runs before the page's scripts: the page's calls of navigator.vibrate,
// or a browser without it.
function watchBuzzes(vibrates) {
    window.__buzzes = [];
    if (!vibrates) {
        delete Navigator.prototype.vibrate;
        return;
    }
    Navigator.prototype.vibrate = (ms) => {
        window.__buzzes.push(ms);
        return true;
    };
}

// Runs in the page: where the picture lies, how small the keys are, and
// whether the page scrolls (the overlaps: layoutFaults).
function layoutReport() {
    const w = document.documentElement.clientWidth;
    const h = document.documentElement.clientHeight;
    const size = (sel) => [...document.querySelectorAll(sel)].map((el) => el.getBoundingClientRect());
    const keys = size('#touch-board button');
    const players = size('#touch-players button');
    const canvas = document.getElementById('screen');
    const c = canvas.getBoundingClientRect();
    return {
        scrolls: document.documentElement.scrollWidth > w || document.documentElement.scrollHeight > h,
        picture: { x: c.left, y: c.top, w: c.width, h: c.height, device: `${canvas.width}x${canvas.height}` },
        smallestKey: keys.length ? { w: Math.min(...keys.map((r) => r.width)), h: Math.min(...keys.map((r) => r.height)) } : null,
        smallestPlayer: players.length ? { w: Math.min(...players.map((r) => r.width)), h: Math.min(...players.map((r) => r.height)) } : null,
        keysShown: !document.getElementById('touch-keys').hidden,
    };
}
const fmt = (p) => `${p.w.toFixed(1)}x${p.h.toFixed(1)} CSS pixels at ${p.x.toFixed(0)},${p.y.toFixed(0)} (${p.device} device pixels)`;

// The layout's faults, and that no key is smaller than a fingertip.
async function assertLayout(page) {
    const r = { ...(await page.evaluate(layoutReport)), faults: await page.evaluate(layoutFaults) };
    assert.ok(r.faults.length === 0 && !r.scrolls, `the picture and every key inside the screen, none on another, no scrolling: ` +
        `${r.faults.slice(0, 3).join('; ')}${r.scrolls ? ' (the page scrolls)' : ''}`);
    if (r.keysShown) {
        assert.ok(r.smallestKey.w >= 27.9 && r.smallestKey.h >= 35.9 && r.smallestPlayer.h >= 55.9,
            `no key smaller than a fingertip (keys from ${r.smallestKey.w.toFixed(0)}x${r.smallestKey.h.toFixed(0)}, ` +
            `player buttons ${r.smallestPlayer.w.toFixed(0)}x${r.smallestPlayer.h.toFixed(0)})`);
    }
    return r;
}

const centre = async (page, selector) => {
    const b = await page.locator(selector).boundingBox();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
};
const keySel = (key) => `#touch-keys [data-key="${key}"]`;
async function tap(page, key) {
    const c = await centre(page, keySel(key));
    await page.touchscreen.tap(c.x, c.y);
}
async function tapAll(page, keys) {
    for (const k of keys) await tap(page, k);
}
// Fingers landing in the same instant, in this order, and lifting.
async function together(page, cdp, keys) {
    const points = [];
    for (const [i, k] of keys.entries()) points.push({ ...(await centre(page, keySel(k))), id: i + 1 });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const oscillators = (page, hz) => page.evaluate((f) => window.__oscillators.filter((o) => o.frequency.value === f).length, hz);
const untilOscillators = (page, hz, n) => waitFor(page, () => oscillators(page, hz), (count) => count >= n);
const answering = (n) => (rows) => rows.some((r) => new RegExp(`\u2551 {10,}Speler ${n} {10,}\u2551`).test(r));
// The answer field: row 21 from column 28, as long as the word; the
// cell with the cursor on it reads as '?' while it shows.
const field = (rows) => rows[20].slice(27, 39);
const typedIn = (rows) => field(rows).replace('?', ' ').trim();
const shot = async (page, name) => {
    if (process.env.LJ_SCREENSHOT_DIR) writeFileSync(join(process.env.LJ_SCREENSHOT_DIR, `touch-${name}.png`), await page.screenshot());
};

after(closeBrowsers);

const kNeeded = ['1', '2', '3', '4', '5', '6', '7', '8', '9', ...'abcdefghijklmnopqrstuvwxyz', 'Escape', 'PageUp', 'PageDown',
    'Enter', 'Backspace', 'Delete', 'Insert', 'ArrowLeft', 'ArrowRight', 'Home', 'End'];

// ---- phones, both ways round, with touch, on a virtual clock.
const phones = [
    { name: '390x844 phone', viewport: { width: 390, height: 844 }, first: ['2', '1'], table: true },
    { name: '844x390 phone', viewport: { width: 844, height: 390 }, first: ['1', '2'], noVibrate: true },
];
for (const phone of phones) {
    test(phone.name, async (t) => {
        const context = await newContext(await browserAt(3), { viewport: phone.viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
            { virtual: true, init: [[instrument], [countWaits], [watchBuzzes, !phone.noVibrate]] });
        t.after(() => context.close());
        const page = await newPage(t, context);
        const cdp = await context.newCDPSession(page);
        await page.goto(pageUrl);
        const step = flow(t);
        let buttons = [];
        await step('the keys show on a finger\'s device before any touch, a button with a name for every key', async () => {
            await waitForScreen(page, anywhere('Kies een mogelijkheid'));
            await settled(page);
            assert.ok(await page.evaluate(() => !document.getElementById('touch-keys').hidden &&
                document.getElementById('touch-toggle').getAttribute('aria-pressed') === 'true'));
            buttons = await page.evaluate(() => [...document.querySelectorAll('#touch-keys button')].map((b) => ({
                key: b.dataset.key, name: (b.getAttribute('aria-label') || b.textContent).trim(),
            })));
            assert.deepEqual(kNeeded.filter((k) => !buttons.some((b) => b.key === k)), [], 'keys missing');
            assert.ok(buttons.every((b) => b.name !== ''), 'a name for every button');
        });
        await step(phone.viewport.width < phone.viewport.height ? 'the picture the full width at the top, every key inside the screen'
            : 'the picture as tall as the screen, the keys beside it', async () => {
            const layout = await assertLayout(page);
            t.diagnostic(`the picture ${fmt(layout.picture)}`);
            if (phone.viewport.width < phone.viewport.height) {
                assert.ok(Math.abs(layout.picture.w - phone.viewport.width) < 1 && layout.picture.y < 70, fmt(layout.picture));
            } else {
                assert.ok(layout.picture.h > phone.viewport.height - 10, fmt(layout.picture));
            }
            await shot(page, `${phone.viewport.width}x${phone.viewport.height}`);
        });

        await step('a second in the main menu with the keys shown: no timer, no animation frame, no picture', async () => {
            const counts = () => page.evaluate(() => ({ timers: window.__timers, frames: window.__frames, draws: window.__draws.length }));
            const c0 = await counts();
            await passTime(page, 1000);
            assert.deepEqual(await counts(), c0);
        });
        await step('the first tap starts the sound, and 4 in the main menu is the game\'s key click', async () => {
            assert.equal(await page.evaluate(() => window.__audioContexts), 0, 'no sound before the first tap');
            await tap(page, '4');
            await untilOscillators(page, 200, 1);
            assert.equal(await page.evaluate(() => window.__audioContexts), 1);
        });

        await step('a key counts when the finger lands, shows it is held, and lifting it is no second key', async () => {
            const from = await centre(page, keySel('g'));
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...from, id: 1 }] });
            for (let dy = 20; dy <= 200; dy += 20) {
                await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: from.x, y: from.y - dy, id: 1 }] });
            }
            const down = () => page.evaluate(() => document.querySelector('#touch-keys [data-key="g"]').classList.contains('down'));
            assert.ok(await down(), 'held down while the finger is on it');
            await untilOscillators(page, 200, 2);
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
            assert.ok(!(await down()), 'no longer once it lifts');
            await passTime(page, 300);
            assert.equal(await oscillators(page, 200), 2, 'G clicked once');
        });
        await step('a double tap on the picture zooms nothing, a finger sliding from a key scrolls nothing, a long press opens ' +
            'no menu', async () => {
            const picture = await centre(page, '#screen');
            for (let i = 0; i < 2; i++) await page.touchscreen.tap(picture.x, picture.y);
            const still = await page.evaluate(() => ({
                scale: visualViewport.scale, x: scrollX, y: scrollY,
                menu: document.querySelector('#touch-keys [data-key="g"]')
                    .dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
            }));
            assert.deepEqual(still, { scale: 1, x: 0, y: 0, menu: false });
        });

        // ---- a whole round with taps alone.
        await step('Speler 1 is the main menu\'s 1, Speler 2 two players, 5 level 5: the search', async () => {
            await page.getByRole('button', { name: 'Speler 1' }).tap();
            await waitForScreen(page, anywhere('Kies het aantal spelers'));
            await page.getByRole('button', { name: 'Speler 2' }).tap();
            await waitForScreen(page, anywhere('Kies het spelniveau'));
            await tap(page, '5');
            await waitForScreen(page, anywhere('Speler 2: [2] of [ENTER]'));
        });
        await step('player 2 answers and hears his two beeps', async () => {
            const beeps = await oscillators(page, 1000);
            await page.getByRole('button', { name: 'Speler 2' }).tap();
            await waitForScreen(page, answering(2));
            await untilOscillators(page, 1000, beeps + 2);
            await passTime(page, 500);
            assert.equal(await oscillators(page, 1000), beeps + 2);
        });
        await step(phone.noVibrate ? 'the player buttons work without navigator.vibrate' : 'each tap on a player button buzzed shortly',
            async () => {
                if (phone.noVibrate) {
                    assert.equal(await page.evaluate(() => navigator.vibrate), undefined);
                } else {
                    const buzzes = await page.evaluate(() => window.__buzzes);
                    assert.ok(buzzes.length === 3 && buzzes.every((ms) => ms > 0 && ms <= 100), JSON.stringify(buzzes));
                }
            });
        await step('the answer as tapped, ⌫ takes the last letter back, Enter and the verdict', async () => {
            await tapAll(page, ['k', 'w', 'a', 's', 'r']);
            await waitForScreen(page, (rows) => field(rows).startsWith('KWASR'));
            await tapAll(page, ['Backspace', 't']);
            await waitForScreen(page, (rows) => field(rows).startsWith('KWAST '));
            await tap(page, 'Enter');
            await waitForScreen(page, (rows) => rows.some((r) => /G O E D|F O U T/.test(r)));
        });

        // ---- two player buttons in the same instant: the first finger's
        // player answers and hears his beeps. The other key is no second
        // buzz: the answer box drops it when it came before the box opened,
        // or takes it as a typed digit with its click when after, as it
        // does for the keyboard (which of the two the browser decides).
        const [first, other] = phone.first;
        await step(`buttons ${first} and ${other} in the same instant: player ${first} answers, the other key no buzz`, async () => {
            await waitForScreen(page, (rows) => anywhere('Woord : 2')(rows) && anywhere('Speler 2: [2] of [ENTER]')(rows),
                { within: 25000, step: 250 });
            const before = await page.evaluate(() => window.__oscillators.length);
            await together(page, cdp, phone.first);
            await waitForScreen(page, answering(first));
            await passTime(page, 500);
            const tones = await page.evaluate((n) => window.__oscillators.slice(n).map((o) => o.frequency.value), before);
            const typed = typedIn(await screenText(page));
            assert.ok(tones.filter((hz) => hz === 1000).length === Number(first) && !tones.includes(200) &&
                (typed === '' || typed === other) && tones.filter((hz) => hz === 100).length === typed.length,
            `tones ${tones.join(' ')}, the field "${typed}"`);
        });
        await step('Esc opens the abort prompt, J abandons the game', async () => {
            await tap(page, 'Escape');
            await waitForScreen(page, anywhere('Spel afbreken? (J/N)'));
            await tap(page, 'j');
            await waitForScreen(page, anywhere('Kies een mogelijkheid'));
        });
        if (!phone.table) return;

        // ---- every key gives the game what its keyboard key gives: the
        // bytes each puts where the game takes its keys.
        await step('every key gives the game the bytes its keyboard key gives', async () => {
            const differ = [];
            for (const { key } of buttons) {
                const tapped = await keysGivenBy(page, () => tap(page, key));
                const typed = await keysGivenBy(page, () => page.keyboard.press(key));
                if (tapped !== typed || tapped === '[]') differ.push(`${key}: ${tapped} tapped, ${typed} typed`);
            }
            assert.deepEqual(differ, []);
        });
        // The instructions' keys, as their footer names them.
        await step('the instructions: PgDn, PgUp and Esc', async () => {
            await tap(page, '2');
            const pageOne = (await waitForScreen(page, anywhere('[PgDn] Volgende pagina'))).join('\n');
            await tap(page, 'PageDown');
            await waitForScreen(page, (rows) => rows.join('\n') !== pageOne);
            await tap(page, 'PageUp');
            await waitForScreen(page, (rows) => rows.join('\n') === pageOne);
            await tap(page, 'Escape');
            await waitForScreen(page, anywhere('Kies een mogelijkheid'));
        });
        await step('after 9 the end page, and no keys or toggle on it', async () => {
            await tap(page, '9');
            await waitForPage(page, () => !document.getElementById('ending').hidden);
            assert.equal(await page.evaluate(() => document.getElementById('touch').getClientRects().length), 0);
        });
        await step('a tap on "Opnieuw beginnen": the game again, with its keys', async () => {
            // The page loads anew; the one that ended shows a blank screen.
            await page.locator('#again').tap();
            await waitForScreen(page, anywhere('Kies een mogelijkheid'));
            assert.ok(await page.evaluate(() => !document.getElementById('touch-keys').hidden));
        });
    });
}

// ---- the other shapes with touch: the picture large, the keys inside.
const shapes = [
    { name: '1024x768 tablet', viewport: { width: 1024, height: 768 }, ratio: 2, mobile: true, atLeast: 690 },
    { name: '768x1024 tablet', viewport: { width: 768, height: 1024 }, ratio: 2, mobile: true, atLeast: 767 },
    { name: '1920x1080 whiteboard', viewport: { width: 1920, height: 1080 }, ratio: 1, mobile: false, atLeast: 1150, wall: true },
    { name: '667x375 small phone', viewport: { width: 667, height: 375 }, ratio: 2, mobile: true, atLeast: 300 },
];
for (const s of shapes) {
    test(`${s.name}: the keys shown, every key inside the screen and the picture at least ${s.atLeast} wide`, async (t) => {
        const context = await newContext(await browserAt(s.ratio),
            { viewport: s.viewport, deviceScaleFactor: s.ratio, isMobile: s.mobile, hasTouch: true });
        t.after(() => context.close());
        const page = await newPage(t, context);
        await page.goto(pageUrl);
        await waitForScreen(page, anywhere('Kies een mogelijkheid'));
        await settled(page);
        const r = await assertLayout(page);
        t.diagnostic(`the picture ${fmt(r.picture)}`);
        assert.ok(r.keysShown && r.picture.w >= s.atLeast, fmt(r.picture));
        if (s.wall) {
            // Three people side by side: a button each, a third of the width.
            const p = await page.evaluate(() => [...document.querySelectorAll('#touch-players button')]
                .map((b) => b.getBoundingClientRect()).map((b) => ({ x: b.left, w: b.width, h: b.height })));
            assert.ok(p.every((b) => b.w > 1920 / 3 - 30 && b.h >= 120) && p[0].x < p[1].x && p[1].x < p[2].x,
                `the player buttons side by side across the whole width (${p.map((b) => `${b.w.toFixed(0)}x${b.h.toFixed(0)}`).join(', ')})`);
        }
        await shot(page, `${s.viewport.width}x${s.viewport.height}`);
    });
}

// ---- a desktop without touch: no keys until the toggle asks for them.
test('a desktop without touch', async (t) => {
    const context = await newContext(await browserAt(), { viewport: { width: 1366, height: 768 } }, { init: [[instrument]] });
    t.after(() => context.close());
    const page = await newPage(t, context);
    await page.goto(pageUrl);
    const shown = () => page.evaluate(() => !document.getElementById('touch-keys').hidden);
    const started = () => waitForPage(page, () => document.body.dataset.layout);
    // Every key before it has been taken once the instructions show, and
    // the clicks it gave have sounded.
    const keysTakenSoFar = async () => {
        await page.keyboard.press('2');
        await waitForScreen(page, anywhere('[PgDn] Volgende pagina'));
        await page.keyboard.press('Escape');
        await waitForScreen(page, anywhere('Kies een mogelijkheid'));
    };
    const step = flow(t);
    await step('no keys, the picture the whole height', async () => {
        await waitForScreen(page, anywhere('Kies een mogelijkheid'));
        await settled(page);
        const r = await assertLayout(page);
        assert.ok(!r.keysShown && r.picture.device === '1024x768', fmt(r.picture));
        await shot(page, '1366x768-desktop');
    });
    // No room in the margins for the page's buttons: a strip of their own
    // beside the picture, which keeps the whole height, or above it where
    // that leaves it larger.
    for (const [width, height, y] of [[1280, 900, 0], [800, 640, 60]]) {
        await step(`${width}x${height}: the picture ${y ? 'below' : 'beside'} the toggle, not behind it`, async () => {
            await page.setViewportSize({ width, height });
            await settled(page);
            const r = await assertLayout(page);
            assert.ok(r.picture.y === y && r.picture.h === height - y, fmt(r.picture));
        });
    }
    await step('a mouse click on the picture is no touch: the keys stay hidden', async () => {
        await page.setViewportSize({ width: 1366, height: 768 });
        await settled(page);
        await page.mouse.click(683, 384);
        await settled(page);
        assert.ok(!(await shown()));
    });
    await step('the toggle shows the keys, and the picture makes room for them', async () => {
        await page.click('#touch-toggle');
        await settled(page);
        const r = await assertLayout(page);
        assert.ok(r.keysShown && r.picture.x < 1, fmt(r.picture));
    });
    await step('keys of the keyboard leave them shown', async () => {
        await page.keyboard.press('4');
        await page.keyboard.press('a');
        assert.ok(await shown());
    });
    // A mouse presses once: on its press, not again on its click.
    await step('a mouse click on 4 is one key (one click of the game), and so is a click without a pointer', async () => {
        await keysTakenSoFar();
        const clicks = await oscillators(page, 200);
        await page.click(keySel('4'));
        await keysTakenSoFar();
        assert.equal(await oscillators(page, 200), clicks + 1, 'a mouse click');
        // Assistive technology clicks without a pointer.
        await page.evaluate((sel) => document.querySelector(sel).click(), keySel('5'));
        await keysTakenSoFar();
        assert.equal(await oscillators(page, 200), clicks + 2, 'a click without a pointer');
    });
    await step('the choice is remembered after a reload; the toggle hides them again', async () => {
        await page.reload();
        await started();
        assert.ok(await shown());
        await page.click('#touch-toggle');
        assert.ok(!(await shown()));
    });
    const touch = () => page.evaluate(() => document.getElementById('screen')
        .dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, pointerType: 'touch' })));
    await step('with the keys turned off, a touch leaves them off, also after a reload', async () => {
        await touch();
        assert.ok(!(await shown()));
        await page.reload();
        await started();
        assert.ok(!(await shown()));
    });
    // Without a choice, the first touch anywhere shows them, for this visit.
    await step('no choice kept: the first touch on the picture shows the keys', async () => {
        await page.evaluate(() => localStorage.clear());
        await page.reload();
        await waitForScreen(page, anywhere('Kies een mogelijkheid'));
        await touch();
        assert.ok(await shown());
    });
    await step('a touch is no choice: hidden again after a reload', async () => {
        await page.reload();
        await started();
        assert.ok(!(await shown()));
    });
});
