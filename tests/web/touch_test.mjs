// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The keys on the screen (web/onscreen_keys.js), played with real touches (CDP
// touch events, so every pointerdown is a finger's) on a phone both ways
// round: the keys there without asking, the picture and every key inside
// the screen with no scrolling, a whole round with taps alone, two player
// buttons in the same instant (the first finger answers), every key giving
// the game what its keyboard key gives, and what the keys cost while nobody
// touches them. Then the layout at the other shapes (tablet, whiteboard),
// and a desktop without touch: no keys until the toggle, which is
// remembered, and a mouse or assistive technology pressing a key once.
//   node touch_test.mjs BUILD_DIR      (LJ_SCREENSHOT_DIR=... keeps the screenshots)
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { countWaits, instrument, launch } from './browser.mjs';
import { anywhere, check, finish, pageUrl, screenText, waitForScreen } from './harness.mjs';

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

// Runs in the page: where the picture and every button lie, and what
// overlaps or leaves the screen.
function layoutReport() {
    const w = document.documentElement.clientWidth;
    const h = document.documentElement.clientHeight;
    const shown = [...document.querySelectorAll('#screen, #touch-toggle, #words-open, #touch-keys button')]
        .filter((el) => el.getClientRects().length > 0);
    const boxes = shown.map((el) => ({ what: el.id || `key ${el.dataset.key}`, r: el.getBoundingClientRect() }));
    const faults = [];
    const eps = 0.01;
    for (const { what, r } of boxes) {
        if (r.left < -eps || r.top < -eps || r.right > w + eps || r.bottom > h + eps) faults.push(`${what} leaves the screen`);
    }
    for (let i = 0; i < boxes.length; i++) {
        for (let j = i + 1; j < boxes.length; j++) {
            const a = boxes[i].r;
            const b = boxes[j].r;
            if (a.left < b.right - eps && b.left < a.right - eps && a.top < b.bottom - eps && b.top < a.bottom - eps) {
                faults.push(`${boxes[i].what} overlaps ${boxes[j].what}`);
            }
        }
    }
    const size = (sel) => [...document.querySelectorAll(sel)].map((el) => el.getBoundingClientRect());
    const keys = size('#touch-board button');
    const players = size('#touch-players button');
    const c = document.getElementById('screen').getBoundingClientRect();
    return {
        faults,
        scrolls: document.documentElement.scrollWidth > w || document.documentElement.scrollHeight > h,
        picture: { x: c.left, y: c.top, w: c.width, h: c.height, device: `${document.getElementById('screen').width}x${document.getElementById('screen').height}` },
        smallestKey: keys.length ? { w: Math.min(...keys.map((r) => r.width)), h: Math.min(...keys.map((r) => r.height)) } : null,
        smallestPlayer: players.length ? { w: Math.min(...players.map((r) => r.width)), h: Math.min(...players.map((r) => r.height)) } : null,
        keysShown: !document.getElementById('touch-keys').hidden,
    };
}
const fmt = (p) => `${p.w.toFixed(1)}x${p.h.toFixed(1)} CSS pixels at ${p.x.toFixed(0)},${p.y.toFixed(0)} (${p.device} device pixels)`;

async function checkLayout(page, name) {
    const r = await page.evaluate(layoutReport);
    check(r.faults.length === 0 && !r.scrolls, `${name}: the picture and every key inside the screen, none on another, no scrolling ` +
        `${r.faults.slice(0, 3).join('; ')}${r.scrolls ? ' (the page scrolls)' : ''}`);
    if (r.keysShown) {
        check(r.smallestKey.w >= 27.9 && r.smallestKey.h >= 35.9 && r.smallestPlayer.h >= 55.9,
            `${name}: no key smaller than a fingertip (keys from ${r.smallestKey.w.toFixed(0)}x${r.smallestKey.h.toFixed(0)}, ` +
            `player buttons ${r.smallestPlayer.w.toFixed(0)}x${r.smallestPlayer.h.toFixed(0)})`);
    }
    console.log(`      ${name}: the picture ${fmt(r.picture)}`);
    return r;
}

// Two frames: what a resize or a toggle changed is laid out by then.
const settled = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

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

// The time from the next finger on a key to the first picture drawn after
// it (as the page's pointerdown and draws see them); call what it returns
// once the picture has changed.
async function noteTap(page) {
    const d0 = await page.evaluate(() => {
        document.getElementById('touch-keys').addEventListener('pointerdown', (e) => { window.__tapped = e.timeStamp; }, { once: true });
        return window.__draws.length;
    });
    return async () => {
        await page.waitForFunction((n) => window.__draws.length > n, d0);
        return page.evaluate((n) => window.__draws.find((t) => t >= window.__tapped) - window.__tapped, d0);
    };
}
const oscillators = (page, hz) => page.evaluate((f) => window.__oscillators.filter((o) => o.frequency.value === f).length, hz);
const answering = (n) => (rows) => rows.some((r) => new RegExp(`\u2551 {10,}Speler ${n} {10,}\u2551`).test(r));
// The answer field: row 21 from column 28, as long as the word; the
// cell with the cursor on it reads as '?' while it shows.
const field = (rows) => rows[20].slice(27, 39);
const typedIn = (rows) => field(rows).replace('?', ' ').trim();

// What the game was given by one tap of `key` and by the keyboard's key.
async function givenBy(page, action) {
    await page.evaluate(() => { window.__runs = []; });
    await action();
    return page.evaluate(() => {
        const runs = JSON.stringify(window.__runs);
        window.__runs = null;
        return runs;
    });
}

const kNeeded = ['1', '2', '3', '4', '5', '6', '7', '8', '9', ...'abcdefghijklmnopqrstuvwxyz', 'Escape', 'PageUp', 'PageDown',
    'Enter', 'Backspace', 'Delete', 'Insert', 'ArrowLeft', 'ArrowRight', 'Home', 'End'];

// ---- phones, both ways round, with touch.
const phones = [
    { name: '390x844 phone', viewport: { width: 390, height: 844 }, first: ['2', '1'], table: true },
    { name: '844x390 phone', viewport: { width: 844, height: 390 }, first: ['1', '2'], noVibrate: true },
];
for (const phone of phones) {
    const browser = await launch({ deviceScaleFactor: 3 });
    try {
        const context = await browser.newContext({ viewport: phone.viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
        await context.addInitScript(instrument);
        await context.addInitScript(countWaits);
        await context.addInitScript(watchBuzzes, !phone.noVibrate);
        const page = await context.newPage();
        page.on('pageerror', (e) => check(false, `${phone.name}: no error on the page: ${e.message}`));
        const cdp = await context.newCDPSession(page);
        await page.goto(pageUrl);
        await waitForScreen(page, `${phone.name}: the main menu`, anywhere('Kies een mogelijkheid'));

        check(await page.evaluate(() => !document.getElementById('touch-keys').hidden &&
            document.getElementById('touch-toggle').getAttribute('aria-pressed') === 'true'),
        `${phone.name}: the keys show on a finger's device before any touch`);
        const buttons = await page.evaluate(() => [...document.querySelectorAll('#touch-keys button')].map((b) => ({
            key: b.dataset.key, name: (b.getAttribute('aria-label') || b.textContent).trim(),
        })));
        const missing = kNeeded.filter((k) => !buttons.some((b) => b.key === k));
        check(missing.length === 0 && buttons.every((b) => b.name !== ''), `${phone.name}: a button with a name for every key the game needs ` +
            `(${buttons.length} buttons${missing.length ? `; missing ${missing.join(' ')}` : ''})`);
        const layout = await checkLayout(page, phone.name);
        if (phone.viewport.width < phone.viewport.height) {
            check(Math.abs(layout.picture.w - phone.viewport.width) < 1 && layout.picture.y < 70,
                `${phone.name}: the picture the full width at the top`);
        } else {
            check(layout.picture.h > phone.viewport.height - 10, `${phone.name}: the picture as tall as the screen, the keys beside it`);
        }
        if (process.env.LJ_SCREENSHOT_DIR) {
            writeFileSync(join(process.env.LJ_SCREENSHOT_DIR, `touch-${phone.viewport.width}x${phone.viewport.height}.png`), await page.screenshot());
        }

        // ---- what the keys cost while nobody touches them.
        const counts = () => page.evaluate(() => ({ timers: window.__timers, frames: window.__frames, draws: window.__draws.length }));
        const c0 = await counts();
        await page.waitForTimeout(1000);
        const c1 = await counts();
        check(c1.timers === c0.timers && c1.frames === c0.frames && c1.draws === c0.draws,
            `${phone.name}: a second in the main menu with the keys shown: no timer, no animation frame, no picture ` +
            `(${c1.timers - c0.timers}, ${c1.frames - c0.frames}, ${c1.draws - c0.draws})`);

        // ---- the first tap starts the sound.
        check(await page.evaluate(() => Module.page.audioNow() < 0), `${phone.name}: no sound before the first tap`);
        await tap(page, '4');  // not a choice of the main menu: the game's click
        await page.waitForFunction(() => window.__oscillators.some((o) => o.frequency.value === 200), null, { timeout: 5000 }).catch(() => {});
        check(await page.evaluate(() => Module.page.audioNow() >= 0) && await oscillators(page, 200) === 1,
            `${phone.name}: the first tap starts the sound, and 4 in the main menu is the game's key click`);

        // ---- a finger on the page: no zoom, no scroll, no menu.
        const picture = await centre(page, '#screen');
        for (let i = 0; i < 2; i++) await page.touchscreen.tap(picture.x, picture.y);
        const from = await centre(page, keySel('g'));
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...from, id: 1 }] });
        for (let dy = 20; dy <= 200; dy += 20) {
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: from.x, y: from.y - dy, id: 1 }] });
        }
        const held = await page.evaluate(() => document.querySelector('#touch-keys [data-key="g"]').classList.contains('down'));
        await page.waitForFunction(() => window.__oscillators.filter((o) => o.frequency.value === 200).length === 2, null,
            { timeout: 5000 }).catch(() => {});
        check(await oscillators(page, 200) === 2, `${phone.name}: a key counts when the finger lands: G clicks before it lifts`);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        check(held && await page.evaluate(() => !document.querySelector('#touch-keys [data-key="g"]').classList.contains('down')),
            `${phone.name}: a key shows it is held down while the finger is on it, and no longer once it lifts`);
        await page.waitForTimeout(300);
        check(await oscillators(page, 200) === 2, `${phone.name}: and lifting the finger off it is no second key`);
        const still = await page.evaluate(() => ({
            scale: visualViewport.scale, x: scrollX, y: scrollY,
            menu: document.querySelector('#touch-keys [data-key="g"]').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
        }));
        check(still.scale === 1 && still.x === 0 && still.y === 0 && !still.menu,
            `${phone.name}: a double tap on the picture zooms nothing, a finger sliding from a key scrolls nothing, a long press opens no menu`);

        // ---- a whole round with taps alone.
        await page.getByRole('button', { name: 'Speler 1' }).tap();
        await waitForScreen(page, `${phone.name}: Speler 1 is the main menu's 1`, anywhere('Kies het aantal spelers'));
        await page.getByRole('button', { name: 'Speler 2' }).tap();
        await waitForScreen(page, `${phone.name}: Speler 2 is two players`, anywhere('Kies het spelniveau'));
        await tap(page, '5');
        await waitForScreen(page, `${phone.name}: 5 is level 5, the search`, anywhere('Speler 2: [2] of [ENTER]'));
        const beeps = await oscillators(page, 1000);
        const drawn = await noteTap(page);
        await page.getByRole('button', { name: 'Speler 2' }).tap();
        await waitForScreen(page, `${phone.name}: player 2 answers`, answering(2));
        console.log(`      a tap on a player button in the search to the answer box drawn: ${(await drawn()).toFixed(1)} ms`);
        check(await oscillators(page, 1000) - beeps === 2, `${phone.name}: player 2 hears his two beeps`);
        if (phone.noVibrate) {
            check(await page.evaluate(() => navigator.vibrate === undefined), `${phone.name}: the player buttons work without navigator.vibrate`);
        } else {
            check(await page.evaluate(() => window.__buzzes.length === 3 && window.__buzzes.every((ms) => ms > 0 && ms <= 100)),
                `${phone.name}: each tap on a player button buzzed shortly (${await page.evaluate(() => JSON.stringify(window.__buzzes))})`);
        }
        await tapAll(page, ['k', 'w', 'a', 's', 'r']);
        await waitForScreen(page, `${phone.name}: the answer as tapped`, (rows) => field(rows).startsWith('KWASR'));
        await tapAll(page, ['Backspace', 't']);
        await waitForScreen(page, `${phone.name}: ⌫ takes the last letter back`, (rows) => field(rows).startsWith('KWAST '));
        await tap(page, 'Enter');
        await waitForScreen(page, `${phone.name}: Enter, and the verdict`, (rows) => rows.some((r) => /G O E D|F O U T/.test(r)), 15000);

        // ---- two player buttons in the same instant: the first finger's
        // player answers and hears his beeps. The other key is no second
        // buzz: the answer box drops it when it came before the box opened,
        // or takes it as a typed digit with its click when after, as it
        // does for the keyboard (which of the two the browser decides).
        await waitForScreen(page, `${phone.name}: the next round's search`, (rows) => rows.some((r) => r.includes('Woord : 2')) &&
            rows.some((r) => r.includes('Speler 2: [2] of [ENTER]')), 25000);
        const before = await page.evaluate(() => window.__oscillators.length);
        await together(page, cdp, phone.first);
        const [first, other] = phone.first;
        await waitForScreen(page, `${phone.name}: buttons ${first} and ${other} in the same instant: player ${first} answers`, answering(first));
        await page.waitForTimeout(500);
        const tones = await page.evaluate((n) => window.__oscillators.slice(n).map((o) => o.frequency.value), before);
        const typed = typedIn(await screenText(page));
        check(tones.filter((hz) => hz === 1000).length === Number(first) && !tones.includes(200) &&
            (typed === '' || typed === other) && tones.filter((hz) => hz === 100).length === typed.length,
        `${phone.name}: his ${first} beep(s); the other key no buzz (tones ${tones.join(' ')}, the field "${typed}")`);

        // ---- Esc and J: the game abandoned.
        await tap(page, 'Escape');
        await waitForScreen(page, `${phone.name}: Esc opens the abort prompt`, anywhere('Spel afbreken? (J/N)'));
        await tap(page, 'j');
        await waitForScreen(page, `${phone.name}: J abandons the game`, anywhere('Kies een mogelijkheid'));

        if (phone.table) {
            // ---- every key gives the game what its keyboard key gives: the
            // bytes each puts where the game takes its keys, caught there
            // (and kept from the game, which would play a click for each).
            await page.evaluate(() => {
                window.__runs = null;
                const given = Module._lj_web_key;
                Module._lj_web_key = (key, flags, out, cap) => {
                    const n = given(key, flags, out, cap);
                    if (!window.__runs || n <= 0) return n;
                    window.__runs.push(Array.from(Module.HEAPU8.subarray(out, out + n)));
                    return 0;
                };
            });
            const differ = [];
            for (const { key } of buttons) {
                const tapped = await givenBy(page, () => tap(page, key));
                const typed = await givenBy(page, () => page.keyboard.press(key));
                if (tapped !== typed || tapped === '[]') differ.push(`${key}: ${tapped} tapped, ${typed} typed`);
            }
            check(differ.length === 0, `every one of the ${buttons.length} keys gives the game the bytes its keyboard key gives ` +
                `${differ.slice(0, 4).join('; ')}`);

            // The instructions' keys, as their footer names them.
            await tap(page, '2');
            await waitForScreen(page, 'the instructions', anywhere('[PgDn] Volgende pagina'));
            const pageOne = (await screenText(page)).join('\n');
            await tap(page, 'PageDown');
            await waitForScreen(page, 'PgDn turns to the next page', (rows) => rows.join('\n') !== pageOne);
            await tap(page, 'PageUp');
            await waitForScreen(page, 'PgUp back to the first', (rows) => rows.join('\n') === pageOne);
            await tap(page, 'Escape');
            await waitForScreen(page, 'Esc back to the main menu', anywhere('Kies een mogelijkheid'));

            // ---- the time from a tap to the changed picture.
            const times = [];
            for (let i = 0; i < 5; i++) {
                const drawn = await noteTap(page);
                await tap(page, '1');
                times.push(await drawn());
                await waitForScreen(page, `tap ${i + 1}: the player-count menu`, anywhere('Kies het aantal spelers'));
                await tap(page, 'Escape');
                await waitForScreen(page, `and Esc: the main menu`, anywhere('Kies een mogelijkheid'));
            }
            times.sort((a, b) => a - b);
            console.log(`      a tap to the changed picture: ${times[2].toFixed(1)} ms median of 5 (${times[0].toFixed(1)}..${times[4].toFixed(1)})`);

            // ---- 9: the end, with nothing left to press but its button.
            await tap(page, '9');
            await page.waitForSelector('#ending:not([hidden])', { timeout: 10000 });
            check(await page.evaluate(() => document.getElementById('touch').getClientRects().length === 0),
                'after 9 the end page, and no keys or toggle on it');
            const loaded = page.waitForEvent('load');
            await page.locator('#again').tap();
            await loaded;
            await waitForScreen(page, 'a tap on "Opnieuw beginnen": the game again, with its keys', (rows) =>
                rows.some((r) => r.includes('Kies een mogelijkheid')));
            check(await page.evaluate(() => !document.getElementById('touch-keys').hidden), 'and the keys are back');
        }
    } finally {
        await browser.close();
    }
}

// ---- the other shapes with touch: the picture large, the keys inside.
const shapes = [
    { name: '1024x768 tablet', viewport: { width: 1024, height: 768 }, ratio: 2, mobile: true, atLeast: 690 },
    { name: '768x1024 tablet', viewport: { width: 768, height: 1024 }, ratio: 2, mobile: true, atLeast: 767 },
    { name: '1920x1080 whiteboard', viewport: { width: 1920, height: 1080 }, ratio: 1, mobile: false, atLeast: 1150, wall: true },
    { name: '667x375 small phone', viewport: { width: 667, height: 375 }, ratio: 2, mobile: true, atLeast: 300 },
];
for (const s of shapes) {
    const browser = await launch({ deviceScaleFactor: s.ratio });
    try {
        const context = await browser.newContext({ viewport: s.viewport, deviceScaleFactor: s.ratio, isMobile: s.mobile, hasTouch: true });
        const page = await context.newPage();
        page.on('pageerror', (e) => check(false, `${s.name}: no error on the page: ${e.message}`));
        await page.goto(pageUrl);
        await waitForScreen(page, `${s.name}: the main menu`, anywhere('Kies een mogelijkheid'));
        const r = await checkLayout(page, s.name);
        check(r.keysShown && r.picture.w >= s.atLeast, `${s.name}: the keys shown and the picture at least ${s.atLeast} wide`);
        if (s.wall) {
            // Three people side by side: a button each, a third of the width.
            const p = await page.evaluate(() => [...document.querySelectorAll('#touch-players button')].map((b) => b.getBoundingClientRect())
                .map((b) => ({ x: b.left, w: b.width, h: b.height })));
            check(p.every((b) => b.w > 1920 / 3 - 30 && b.h >= 120) && p[0].x < p[1].x && p[1].x < p[2].x,
                `${s.name}: the player buttons side by side across the whole width (${p.map((b) => `${b.w.toFixed(0)}x${b.h.toFixed(0)}`).join(', ')})`);
        }
        if (process.env.LJ_SCREENSHOT_DIR) {
            writeFileSync(join(process.env.LJ_SCREENSHOT_DIR, `touch-${s.viewport.width}x${s.viewport.height}.png`), await page.screenshot());
        }
    } finally {
        await browser.close();
    }
}

// ---- a desktop without touch: no keys until the toggle asks for them.
{
    const browser = await launch();
    try {
        const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
        await context.addInitScript(instrument);
        const page = await context.newPage();
        page.on('pageerror', (e) => check(false, `desktop: no error on the page: ${e.message}`));
        await page.goto(pageUrl);
        await waitForScreen(page, 'desktop: the main menu', anywhere('Kies een mogelijkheid'));
        const shown = () => page.evaluate(() => !document.getElementById('touch-keys').hidden);
        let r = await checkLayout(page, 'desktop 1366x768');
        check(!r.keysShown && r.picture.device === '1024x768', 'desktop: no keys, the picture the whole height');
        if (process.env.LJ_SCREENSHOT_DIR) writeFileSync(join(process.env.LJ_SCREENSHOT_DIR, 'touch-1366x768-desktop.png'), await page.screenshot());

        // No room in the margins for the page's buttons: a strip of their own
        // beside the picture, which keeps the whole height, or above it where
        // that leaves it larger.
        for (const [width, height, y] of [[1280, 900, 0], [800, 640, 60]]) {
            await page.setViewportSize({ width, height });
            await settled(page);
            r = await checkLayout(page, `desktop ${width}x${height}`);
            check(r.picture.y === y && r.picture.h === height - y,
                `desktop ${width}x${height}: the picture ${y ? 'below' : 'beside'} the toggle, not behind it`);
        }
        await page.setViewportSize({ width: 1366, height: 768 });
        await settled(page);

        await page.click('#touch-toggle');
        await settled(page);
        r = await checkLayout(page, 'desktop 1366x768 with the keys');
        check(r.keysShown && r.picture.x < 1, 'desktop: the toggle shows the keys, and the picture makes room for them');
        await page.keyboard.press('4');
        await page.keyboard.press('a');
        check(await shown(), 'desktop: keys of the keyboard leave them shown');
        // A mouse presses once: on its press, not again on its click.
        const clicks = await oscillators(page, 200);
        await page.click(keySel('4'));
        await page.waitForTimeout(300);
        check(await oscillators(page, 200) === clicks + 1, 'desktop: a mouse click on 4 is one key (one click of the game)');
        // Assistive technology clicks without a pointer.
        await page.evaluate((sel) => document.querySelector(sel).click(), keySel('5'));
        await page.waitForTimeout(300);
        check(await oscillators(page, 200) === clicks + 2, 'desktop: a click without a pointer is one key too');
        await page.reload();
        await page.waitForFunction(() => document.body.dataset.layout);
        check(await shown(), 'desktop: the choice is remembered after a reload');
        await page.click('#touch-toggle');
        check(!(await shown()), 'desktop: the toggle hides them again');
        // A touch does not override that choice.
        await page.evaluate(() => document.getElementById('screen').dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, pointerType: 'touch' })));
        check(!(await shown()), 'desktop: with the keys turned off, a touch leaves them off');
        await page.reload();
        await page.waitForFunction(() => document.body.dataset.layout);
        check(!(await shown()), 'desktop: hidden after a reload too');
        // Without a choice, the first touch anywhere shows them, for this visit.
        await page.evaluate(() => localStorage.clear());
        await page.reload();
        await waitForScreen(page, 'desktop: no choice kept', anywhere('Kies een mogelijkheid'));
        await page.evaluate(() => document.getElementById('screen').dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, pointerType: 'touch' })));
        check(await shown(), 'desktop: the first touch on the picture shows the keys');
        await page.reload();
        await page.waitForFunction(() => document.body.dataset.layout);
        check(!(await shown()), 'desktop: a touch is no choice: hidden again after a reload');
    } finally {
        await browser.close();
    }
}
finish();
