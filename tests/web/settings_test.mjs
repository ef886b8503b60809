// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The settings panel in headless Chromium: each setting changes what it
// should (the tones and their loudness, the hint's blinking, the picture of
// a monochrome display, the pads, the on-screen keys), at once where the
// game allows it and from the next load where it does not, as the panel
// says; each choice survives a reload; the address's setting wins for that
// visit, and a damaged kept choice is left out. The panel keeps its keys
// to itself and fits a phone both ways round, a tablet and a whiteboard.
// Where the test waits for the game's time (the hint), the page runs on
// Playwright's clock.
//   node settings_test.mjs BUILD_DIR   (LJ_SCREENSHOT_DIR=... keeps screenshots)
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch, layoutFaults, stubPads } from './browser.mjs';
import { canvasBytes, differingPixels, expectedTitle, pageUrl, screenText } from './harness.mjs';

const colourTitle = expectedTitle();
const monoTitle = expectedTitle('--mono');

// Runs before the page's scripts: the tones made, each with the loudness
// set for it (the pads: stubPads).
function watch() {
    window.__tones = [];
    let gain = null;
    const createGain = BaseAudioContext.prototype.createGain;
    BaseAudioContext.prototype.createGain = function () {
        gain = createGain.call(this);
        return gain;
    };
    const createOscillator = BaseAudioContext.prototype.createOscillator;
    BaseAudioContext.prototype.createOscillator = function () {
        const o = createOscillator.call(this);
        window.__tones.push({ o, gain: gain.gain.value });
        return o;
    };
}

let browser;
before(async () => { browser = await launch(); });
after(() => browser?.close());

// A context of its own (its own kept choices) and a page in it; an error
// on the page fails the test.
async function newPage(t, options = {}) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, ...options });
    await context.addInitScript(watch);
    await context.addInitScript(stubPads);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    t.after(async () => {
        await context.close();
        assert.deepEqual(errors, [], 'no error on the page');
    });
    return page;
}

// Waits (on the real clock, which the page's start takes) until the screen
// satisfies `test`.
async function untilScreen(page, test, what) {
    const end = Date.now() + 10000;
    let rows = [];
    while (Date.now() < end) {
        rows = await screenText(page);
        if (test(rows)) return rows;
        await page.waitForTimeout(20);
    }
    assert.fail(`${what}; the screen was\n${rows.join('\n')}`);
}
const showing = (text) => (rows) => rows.some((r) => r.includes(text));
const titlePicture = async (page) => {
    const shown = await canvasBytes(page);
    if (differingPixels(shown, colourTitle) === 0) return 'colour';
    return differingPixels(shown, monoTitle) === 0 ? 'mono' : 'other';
};

// Opens the page at `query` and waits for its title and for the panel to
// know the settings in force.
async function visit(page, query = '') {
    await page.goto(pageUrl + query);
    await untilScreen(page, showing('Kies een mogelijkheid'), 'the title screen');
    await page.waitForFunction(() => document.querySelector('#settings-panel output').textContent !== '');
}
async function openPanel(page) {
    if (await page.isHidden('#settings-panel')) await page.click('#settings-open');
    assert.ok(await page.isVisible('#settings-panel'), 'the panel opens');
}
const control = (name) => `#settings-panel input[name=${name}]`;
// Chooses `value` for the setting `name`: a number for the volume, else
// whether the box is ticked.
async function choose(page, name, value) {
    await openPanel(page);
    if (typeof value === 'number') await page.fill(control(name), String(value));
    else await page.setChecked(control(name), value);
}
const said = (page) => page.textContent('#settings-said');
const entryNote = (page, name) => page.evaluate((n) => {
    const when = document.querySelector(`#settings-panel input[name=${n}]`).closest('.settings-entry').querySelector('.settings-when');
    return when.hidden ? '' : when.textContent;
}, name);

// The tone a rejected key on the title screen makes once the game has
// taken it: its loudness, or null for none.
async function clickTone(page) {
    const before = await page.evaluate(() => window.__tones.length);
    await page.evaluate(() => Module.page.pressKey('x'));
    await page.waitForFunction(() => Module.page.keysWaiting() === 0);
    const tones = await page.evaluate((n) => window.__tones.slice(n).map((t) => ({ hz: t.o.frequency.value, gain: t.gain })), before);
    assert.ok(tones.length <= 1 && tones.every((t) => t.hz === 200), `at most one click (${JSON.stringify(tones)})`);
    return tones.length ? tones[0].gain : null;
}
const loudness = (volume) => volume * 0.5 / 100;
const near = (a, b) => a !== null && Math.abs(a - b) < 1e-6;

// ---- blinking: the hint shows at 15 points, a few seconds of the game's
// clock into the search.
const textRows = (page) => page.evaluate(() => [...document.querySelectorAll('#reader-rows > div')].map((d) => d.textContent));
const points = (rows) => Number(rows[22]?.split(' ').at(-1));
async function untilTheHint(page) {
    await page.clock.pauseAt(await page.evaluate(() => Date.now()) + 1000);
    for (const [key, next] of [['1', 'Kies het aantal spelers'], ['1', 'Kies het spelniveau'], ['1', 'DRUK OP DE VOLGENDE TOETS']]) {
        await page.keyboard.press(key);
        await untilScreen(page, showing(next), next);
    }
    for (let t = 0; t < 40000 && points(await textRows(page)) !== 15; t += 100) await page.clock.runFor(100);
    assert.equal(points(await textRows(page)), 15, 'the points reach 15');
    await page.clock.runFor(100);
}
// Over a whole blink cycle: whether the picture changes (the hint blinks)
// or stands still on the hint's light blue.
async function blinks(page) {
    const pictures = [];
    for (let i = 0; i < 8; ++i) {
        pictures.push(await canvasBytes(page));
        await page.clock.runFor(57);
    }
    const changes = pictures.some((p) => differingPixels(p, pictures[0]) > 0);
    let lightBlue = false;
    for (let i = 0; i < pictures[0].length && !lightBlue; i += 4) {
        lightBlue = pictures[0][i] === 0x55 && pictures[0][i + 1] === 0x55 && pictures[0][i + 2] === 0xff;
    }
    assert.ok(changes !== lightBlue, `blinking (${changes}) or steady on light blue (${lightBlue})`);
    return changes;
}

test('sound and its volume change at once and are kept', async (t) => {
    const page = await newPage(t);
    await visit(page);
    assert.ok(near(await clickTone(page), loudness(40)), 'at first: sound, at the game\'s own volume');
    await choose(page, 'mute', false);
    assert.match(await said(page), /^Geluid: uit\. Geldt meteen\./);
    assert.equal(await clickTone(page), null, 'sound turned off: no tone');
    await choose(page, 'mute', true);
    await choose(page, 'volume', 20);
    assert.equal(await page.textContent('#settings-panel output'), '20');
    assert.ok(near(await clickTone(page), loudness(20)), 'sound on again, at the volume chosen');
    await page.reload();
    await visit(page);
    assert.ok(near(await clickTone(page), loudness(20)), 'after a reload: the volume kept');
    await choose(page, 'mute', false);
    await page.reload();
    await visit(page);
    await openPanel(page);
    assert.equal(await page.isChecked(control('mute')), false, 'the panel shows the sound off, as kept');
    assert.equal(await clickTone(page), null, 'after a reload: the sound still off');
    await choose(page, 'mute', true);
    assert.ok(near(await clickTone(page), loudness(20)), 'off from the start, then on: the next key sounds');
});

test('steady hints: the blinking stops at once, and from the start after a reload', async (t) => {
    const page = await newPage(t);
    await page.clock.install({ time: 0 });
    await visit(page);
    await untilTheHint(page);
    assert.equal(await blinks(page), true, 'without a choice the hint blinks');
    await choose(page, 'geenknipperen', true);
    assert.equal(await blinks(page), false, 'chosen during the search: the hint stands still at once');
    await choose(page, 'geenknipperen', false);
    assert.equal(await blinks(page), true, 'and blinks again when no longer chosen');
    await choose(page, 'geenknipperen', true);
    await page.reload();
    await visit(page);
    await untilTheHint(page);
    assert.equal(await blinks(page), false, 'after a reload: steady from the start');
});

test('monochrome: from the next load, as the panel says', async (t) => {
    const page = await newPage(t);
    await visit(page);
    await choose(page, 'mono', true);
    assert.match(await said(page), /^Zwart-wit: aan\. Geldt zodra de pagina opnieuw geladen is\./);
    assert.match(await entryNote(page, 'mono'), /opnieuw geladen/);
    assert.equal(await titlePicture(page), 'colour', 'the game goes on in colour');
    await choose(page, 'mono', false);
    assert.ok(await page.isHidden('#settings-reload'), 'chosen back as it is: nothing waits for a reload');
    await choose(page, 'mono', true);
    await page.click('#settings-reload');
    await visit(page);
    assert.equal(await titlePicture(page), 'mono', 'reloaded from the panel: a monochrome display');
    await page.reload();
    await visit(page);
    assert.equal(await titlePicture(page), 'mono', 'and on every load after');
});

test('pads: listened for at once while chosen, and not at all once no longer', async (t) => {
    const page = await newPage(t);
    await visit(page);
    const listening = () => page.evaluate(() => [...window.__listening].sort().join(' '));
    assert.equal(await listening(), '', 'at first no pads');
    await choose(page, 'gamepads', true);
    await page.waitForFunction(() => window.__listening.size === 2);
    assert.equal(await listening(), 'gamepadconnected gamepaddisconnected', 'chosen: the page listens for pads at once');
    await page.click('#settings-close');
    await page.evaluate(() => window.__plug(0, 'Xbox 360 Controller (STANDARD GAMEPAD Vendor: 045e Product: 028e)', 'standard', 17));
    await page.evaluate(() => { window.__pads[0].buttons[0].pressed = true; });
    await untilScreen(page, showing('Kies het aantal spelers'), 'the pad\'s A button is 1 in the main menu');
    await page.evaluate(() => { window.__pads[0].buttons[0].pressed = false; });

    await choose(page, 'gamepads', false);
    await page.waitForFunction(() => window.__listening.size === 0);
    const looks = await page.evaluate(() => window.__looks);
    await page.evaluate(() => { window.__pads[0].buttons[2].pressed = true; });
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.__looks), looks, 'no longer chosen: the pad plugged in is looked at no more');
    assert.ok(!(await screenText(page)).some((r) => r.includes('Kies het spelniveau')), 'and its buttons are no keys');

    await choose(page, 'gamepads', true);
    await page.reload();
    await visit(page);
    assert.equal(await listening(), 'gamepadconnected gamepaddisconnected', 'after a reload: listened for from the start');
});

test('the on-screen keys: the panel and the toggle are one choice, kept', async (t) => {
    const page = await newPage(t);
    await visit(page);
    const keysBox = '#settings-entries .settings-entry:last-child input';
    await openPanel(page);
    assert.equal(await page.isChecked(keysBox), false);
    await page.setChecked(keysBox, true);
    const keysShown = () => page.evaluate(() => !document.getElementById('touch-keys').hidden);
    assert.ok(await keysShown(), 'ticked: the keys show at once');
    assert.equal(await page.getAttribute('#touch-toggle', 'aria-pressed'), 'true');
    await page.reload();
    await visit(page);
    assert.ok(await keysShown(), 'after a reload: still shown');
    await page.click('#touch-toggle');
    await openPanel(page);
    assert.equal(await page.isChecked(keysBox), false, 'hidden by the toggle: the panel says so');
});

// The address's setting wins for that visit; a choice kept for another
// setting still holds; without the address the choice holds again.
const kAddressWins = [
    { chosen: { mute: false }, address: '?mute=0', name: 'mute', shows: true, tone: loudness(40) },
    { chosen: { volume: 20 }, address: '?volume=80', name: 'volume', shows: '80', tone: loudness(80), without: loudness(20) },
    { chosen: { mono: true }, address: '?mono=0', name: 'mono', shows: false, title: 'colour', withoutTitle: 'mono' },
    // Chosen as the game has it on its own, but chosen: kept all the same.
    { chosen: { mono: [true, false] }, address: '?mono', name: 'mono', shows: true, title: 'mono', withoutTitle: 'colour' },
    { chosen: { gamepads: true }, address: '?gamepads=0', name: 'gamepads', shows: false, listens: false },
    { chosen: { geenknipperen: true }, address: '?geenknipperen=0&mute', name: 'geenknipperen', shows: false, tone: null },
    { chosen: { mute: false, mono: true }, address: '?mono=0', name: 'mono', shows: false, title: 'colour', tone: null },
];
test('the address wins for its visit', async (t) => {
    for (const c of kAddressWins) {
        await t.test(`${JSON.stringify(c.chosen)} with ${c.address}`, async (s) => {
            const page = await newPage(s);
            await visit(page);
            for (const [name, values] of Object.entries(c.chosen)) {
                for (const value of [values].flat()) await choose(page, name, value);
            }
            await visit(page, c.address);
            await openPanel(page);
            assert.ok(await page.isDisabled(control(c.name)), 'the address\'s setting cannot be changed in the panel');
            const shown = typeof c.shows === 'string' ? await page.inputValue(control(c.name)) : await page.isChecked(control(c.name));
            assert.equal(shown, c.shows, 'the panel shows the address\'s setting');
            assert.match(await entryNote(page, c.name), /vastgelegd door het adres/);
            if (c.title) assert.equal(await titlePicture(page), c.title);
            if (c.listens !== undefined) assert.equal(await page.evaluate(() => window.__listening.size > 0), c.listens);
            await page.click('#settings-close');
            if (c.tone !== undefined) {
                const tone = await clickTone(page);
                assert.ok(c.tone === null ? tone === null : near(tone, c.tone), `the tone's loudness ${tone}`);
            }
            // The next visit without the address's setting: the choice again.
            await visit(page);
            if (c.withoutTitle) assert.equal(await titlePicture(page), c.withoutTitle);
            if (c.without !== undefined) assert.ok(near(await clickTone(page), c.without));
            assert.ok(!(await page.isDisabled(control(c.name))), 'without the address the panel changes it again');
        });
    }
});

// ---- the game of the day, once the panel offers it: the first field of a
// game at level 3, read off the screen (rows 4-15, a letter in every second
// column, centred), and whether a word runs through it in one of the eight
// ways.
async function firstField(page) {
    for (const [key, next] of [['1', 'Kies het aantal spelers'], ['1', 'Kies het spelniveau'], ['3', 'DRUK OP DE VOLGENDE TOETS']]) {
        await page.keyboard.press(key);
        await untilScreen(page, showing(next), next);
    }
    const rows = (await screenText(page)).slice(3, 15);
    return rows.map((r) => Array.from({ length: 24 }, (_, c) => r[2 * (c + 1) + 39 - 24 - 1]).join(''));
}
function holds(field, word) {
    const ways = [[0, 1], [1, 1], [1, 0], [1, -1], [0, -1], [-1, -1], [-1, 0], [-1, 1]];
    return field.some((row, r) => [...row].some((_, c) => ways.some(([dr, dc]) =>
        [...word].every((ch, i) => field[r + i * dr]?.[c + i * dc] === ch))));
}
test('the game of the day, chosen in the panel, from the next load', async (t) => {
    // A time zone of its own: the day is the same wherever the test runs.
    const page = await newPage(t, { timezoneId: 'Europe/Amsterdam' });
    await page.clock.setFixedTime(new Date('2026-03-14T20:00:00+01:00'));
    await visit(page);
    await choose(page, 'dag', true);
    assert.match(await said(page), /^Spel van de dag: aan\. Geldt zodra de pagina opnieuw geladen is\./);
    await page.click('#settings-reload');
    await visit(page);
    assert.ok(holds(await firstField(page), 'DOORNROOSJE'), '14 March 2026 at level 3: its first word in the field');
    // A chosen game in the address decides the game for its visit.
    await visit(page, '?zaad=2026');
    await openPanel(page);
    assert.ok(await page.isDisabled(control('dag')));
    assert.match(await entryNote(page, 'dag'), /\(\?\u2060zaad\)/);
    await page.click('#settings-close');
    assert.ok(holds(await firstField(page), 'BROMFIETS'), 'game 2026 at level 3');
});

test('a damaged kept choice is left out, and the good ones still hold', async (t) => {
    const page = await newPage(t);
    await visit(page);
    await page.evaluate(() => localStorage.setItem('letterjagt.instellingen', 'volume=abc&mute=2&onbekend=1&mono=1&volume=999'));
    await visit(page);
    assert.ok(await page.isHidden('#ending'), 'the game runs');
    assert.equal(await titlePicture(page), 'mono', 'the good choice holds');
    assert.ok(near(await clickTone(page), loudness(40)), 'the bad ones are left out');
});

test('the panel keeps its keys to itself', async (t) => {
    const page = await newPage(t);
    await visit(page);
    await openPanel(page);
    await page.focus(control('volume'));
    await page.keyboard.press('1');
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.inputValue(control('volume')), '41', 'the arrow moves the volume');
    assert.equal(await page.evaluate(() => Module.page.keysWaiting()), 0);
    assert.ok((await screenText(page)).some((r) => r.includes('Kies een mogelijkheid')), 'the 1 did not reach the game');
    await page.keyboard.press('Escape');
    assert.ok(await page.isHidden('#settings-panel'), 'Escape closes the panel');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'and the game has the keys again');
    await page.keyboard.press('1');
    await untilScreen(page, showing('Kies het aantal spelers'), 'the 1 reaches the game');
});

test('one panel at a time', async (t) => {
    const page = await newPage(t);
    await visit(page);
    await openPanel(page);
    // The open panel covers the buttons, which the keyboard still reaches.
    await page.evaluate(() => document.getElementById('words-open').click());
    assert.ok(await page.isVisible('#words-panel') && await page.isHidden('#settings-panel'), 'the word lists close the settings');
    await page.evaluate(() => document.getElementById('settings-open').click());
    assert.ok(await page.isVisible('#settings-panel') && await page.isHidden('#words-panel'), 'and the other way round');
});

// Where the page's buttons and the panel lie: every button apart from the
// picture and each other, inside the screen; the panel inside it, its
// rows as tall as a fingertip needs.
function panelReport() {
    const p = document.getElementById('settings-panel').getBoundingClientRect();
    const rows = [...document.querySelectorAll('#settings-panel .settings-row, #settings-panel button')]
        .filter((el) => el.getClientRects().length > 0).map((el) => el.getBoundingClientRect().height);
    const inside = p.left >= 0 && p.top >= 0 && p.right <= innerWidth + 0.01 && p.bottom <= innerHeight + 0.01;
    return { inside, lowest: Math.min(...rows) };
}
const kScreens = [
    ['a phone', { width: 390, height: 844 }, true],
    ['a phone on its side', { width: 844, height: 390 }, true],
    ['a tablet', { width: 820, height: 1180 }, true],
    ['a whiteboard', { width: 1920, height: 1080 }, true],
    ['a small 4:3 window', { width: 600, height: 400 }, false],
];
test('the panel on phones, a tablet and a whiteboard', async (t) => {
    for (const [name, viewport, touch] of kScreens) {
        await t.test(name, async (s) => {
            const page = await newPage(s, { viewport, hasTouch: touch, isMobile: touch && viewport.width < 1000 });
            await visit(page);
            assert.deepEqual(await page.evaluate(layoutFaults), [], 'the buttons beside the picture and the keys');
            if (touch) await page.tap('#settings-open');
            else await page.click('#settings-open');
            assert.ok(await page.isVisible('#settings-panel'), 'opened by a touch');
            const p = await page.evaluate(panelReport);
            assert.ok(p.inside, 'the panel inside the screen');
            assert.ok(p.lowest >= 44, `every row as tall as a fingertip needs (the lowest ${p.lowest})`);
            if (touch) {
                await page.tap(control('geenknipperen'));
                assert.equal(await page.isChecked(control('geenknipperen')), true, 'a box ticked by a touch');
            }
            if (process.env.LJ_SCREENSHOT_DIR) {
                await page.screenshot({ path: join(process.env.LJ_SCREENSHOT_DIR, `settings-${viewport.width}x${viewport.height}.png`) });
            }
        });
    }
});
