// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page for those who cannot see it or cannot bear its blinking, in
// headless Chromium: the accessibility tree holds the screen's text, the
// live region announces the word and the verdict, keeps quiet while only
// the points change (but for 15, 5 and 0) and holds only its last few
// announcements, and reduced motion or ?geenknipperen stop the blinking in
// the picture while the hint still stands out. The games run on a virtual
// clock: a round takes no real time, and the pictures are taken at known
// moments of the blink.
//   node reader_test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { browserAt, closeBrowsers } from './browser.mjs';
import {
    anywhere, canvasBytes, differingPixels, newContext, newPage, pageUrl, passTime, screenText, startGame, waitFor, waitForPage,
    waitForScreen,
} from './harness.mjs';

const kWindow = { viewport: { width: 1280, height: 900 } };
after(closeBrowsers);

// The rows of the screen's text copy.
const copy = (page) => page.evaluate(() => [...document.querySelectorAll('#reader-rows > div')].map((d) => d.textContent));
// Lets the page's time pass until `test` holds for the rows of the text copy.
const untilCopy = (page, test, within) => waitFor(page, () => copy(page), test, within);
// The points at stake: the last word of row 23.
const points = (rows) => Number(rows[22].split(' ').at(-1));

// What the live region announces from `markSaid` on, one entry a part;
// window.__announced counts its announcements from the first call on.
const markSaid = (page) => page.evaluate(() => {
    if (!window.__said) {
        window.__announced = 0;
        new MutationObserver((changes) => {
            for (const c of changes) {
                window.__announced += c.addedNodes.length;
                for (const n of c.addedNodes) for (const p of n.childNodes) window.__said.push(p.textContent);
            }
        }).observe(document.getElementById('reader-news'), { childList: true });
    }
    window.__said = [];
});
const said = (page) => page.evaluate(() => window.__said.slice());

// A page (with `query`) on a virtual clock, in a game of one player on
// level 1.
async function startedGame(t, options = kWindow, query = '') {
    const context = await newContext(await browserAt(), options, { virtual: true });
    t.after(() => context.close());
    const page = await newPage(t, context);
    await page.goto(pageUrl + '?mute' + query);
    await waitForScreen(page, anywhere('Kies een mogelijkheid'));
    await startGame(page);
    return page;
}

// Pictures over a whole blink cycle, within one step of the points: how
// many differ, and whether the hint's light blue background is in them.
async function blinkPictures(page) {
    const pictures = [];
    for (let i = 0; i < 8; ++i) {
        pictures.push(await canvasBytes(page));
        await passTime(page, 57);
    }
    const distinct = pictures.filter((p, i) => pictures.findIndex((q) => differingPixels(p, q) === 0) === i).length;
    let lightBlue = false;
    for (let i = 0; i < pictures[0].length && !lightBlue; i += 4) {
        lightBlue = pictures[0][i] === 0x55 && pictures[0][i + 1] === 0x55 && pictures[0][i + 2] === 0xff;
    }
    return { distinct, lightBlue };
}
async function assertBlinking(page, expected) {
    const seen = await blinkPictures(page);
    const what = `${seen.distinct} different pictures over a blink's cycle${seen.lightBlue ? ', the hint on light blue' : ''}`;
    if (expected) assert.ok(seen.distinct === 2 && !seen.lightBlue, what);
    else assert.ok(seen.distinct === 1 && seen.lightBlue, what);
}

// The system asks for reduced motion, or no longer, while the page is open:
// the page hears of it with the next frame the browser draws, in the order
// its listeners came (the page's own came first).
async function askReducedMotion(page, reduce) {
    const heard = page.evaluate(() => new Promise((resolve) => {
        matchMedia('(prefers-reduced-motion: reduce)').addEventListener('change', resolve, { once: true });
    }));
    await page.emulateMedia({ reducedMotion: reduce ? 'reduce' : 'no-preference' });
    await heard;
}

// Lets the points reach 15 and the hint appear.
async function untilTheHint(page) {
    await untilCopy(page, (rows) => points(rows) === 15, 40000);
    await passTime(page, 100);
}

test('the title screen in the accessibility tree', async (t) => {
    const context = await newContext(await browserAt(), kWindow);
    t.after(() => context.close());
    const page = await newPage(t, context);
    await page.goto(pageUrl + '?mute');
    await waitForScreen(page, anywhere('Kies een mogelijkheid'));
    const cdp = await context.newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const texts = nodes.filter((n) => !n.ignored && n.role?.value === 'StaticText').map((n) => n.name?.value);
    for (const line of ['1. Letterjagt spelen', '2. Instrukties', '9. Einde programma', 'Kies een mogelijkheid']) {
        assert.ok(texts.includes(line), `the accessibility tree reads "${line}"`);
    }
    assert.ok(!texts.some((s) => /[\u2500-\u259f]/.test(s)), 'frames, shades and blocks are not read out');
    const game = nodes.find((n) => n.role?.value === 'application');
    assert.equal(game?.name?.value, 'LETTERJAGT, speel met het toetsenbord of de toetsen op het scherm',
        'the game is an application with a name');
    const live = nodes.find((n) => n.properties?.some((p) => p.name === 'live' && p.value.value === 'polite'));
    assert.ok(live !== undefined, 'a polite live region is in the tree');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'nl');
    const box = await page.evaluate(() => {
        const r = document.getElementById('reader');
        const b = r.getBoundingClientRect();
        return { w: b.width, h: b.height, display: getComputedStyle(r).display };
    });
    assert.ok(box.w <= 1 && box.h <= 1 && box.display !== 'none', `the text is hidden from sight only (${JSON.stringify(box)})`);
    await page.keyboard.press('9');
    await waitForPage(page, () => !document.getElementById('ending').hidden);
    const { nodes: end } = await cdp.send('Accessibility.getFullAXTree');
    const button = end.find((n) => n.role?.value === 'button');
    assert.equal(button?.name?.value, 'Opnieuw beginnen');
    assert.match(button?.description?.value ?? '', /afgelopen/, 'the end page\'s button is described by its message');
    const status = end.find((n) => n.role?.value === 'status');
    assert.match(status?.name?.value ?? '', /afgelopen/, 'the end page is labelled by its message');
});

test('the live region over a round', async (t) => {
    const page = await startedGame(t);
    await markSaid(page);
    const before = points(await copy(page));
    await t.test('the text copy shows the points the picture shows', async () => {
        assert.equal(before, 30);
        assert.equal((await screenText(page))[22].slice(60, 76).trim(), '30');
    });
    await t.test('nothing is announced over ten steps without 15, 5 or 0', async () => {
        await untilCopy(page, (rows) => points(rows) === before - 10, 30000);
        assert.deepEqual(await said(page), []);
    });
    await t.test('at 15 the points are announced', async () => {
        await untilCopy(page, (rows) => points(rows) === 15, 30000);
        assert.deepEqual(await said(page), ['15 punten']);
    });
    await t.test('the answer box, the letters typed, the word and the verdict are announced', async () => {
        await markSaid(page);
        await page.keyboard.press('1');
        await untilCopy(page, anywhere('Woord:'), 5000);
        await page.keyboard.type('kwast');
        await page.keyboard.press('Enter');
        await untilCopy(page, anywhere('F O U T'), 15000);
        await passTime(page, 1000);  // the verdict is said once it stands
        assert.match((await said(page)).join('|'), /^Speler 1\|Woord:\|K\|W\|A\|S\|T\|[^|]+\|Fout$/);
    });
    // A screen reader reads what is added; what it has read need not stay.
    await t.test('the live region holds only its last few announcements', async () => {
        // The next round's too, its clock run out unanswered.
        const count = () => page.evaluate(() => ({
            announced: window.__announced, kept: document.getElementById('reader-news').children.length,
        }));
        const seen = await waitFor(page, count, (c) => c.announced >= 15, { within: 120000, step: 1000 });
        assert.ok(seen.kept <= 10 && seen.kept < seen.announced, `${seen.kept} of ${seen.announced} announcements kept`);
    });
});

test('steady instead of blinking', async (t) => {
    await t.test('without settings the hint blinks; reduced motion asked for while the page is open stops it, no longer asked ' +
        'restarts it', async (s) => {
        const page = await startedGame(s);
        await untilTheHint(page);
        await assertBlinking(page, true);
        await askReducedMotion(page, true);
        await assertBlinking(page, false);
        await askReducedMotion(page, false);
        await assertBlinking(page, true);
    });
    await t.test('reduced motion from the start: the hint stands still', async (s) => {
        const page = await startedGame(s, { ...kWindow, reducedMotion: 'reduce' });
        await untilTheHint(page);
        await assertBlinking(page, false);
    });
    await t.test('?geenknipperen: the hint stands still', async (s) => {
        const page = await startedGame(s, kWindow, '&geenknipperen');
        await untilTheHint(page);
        await assertBlinking(page, false);
    });
});
