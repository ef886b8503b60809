// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page for those who cannot see it or cannot bear its blinking, in
// headless Chromium: the accessibility tree holds the screen's text, the
// live region announces the word and the verdict and keeps quiet while
// only the points change (but for 15, 5 and 0), and reduced motion or
// ?geenknipperen stop the blinking in the picture while the hint still
// stands out. The page's clock is Playwright's, moved by hand: a round
// takes no real time, and the pictures are taken at known moments of the
// blink.
//   node reader_test.mjs BUILD_DIR
import { launch } from './browser.mjs';
import { anywhere, canvasBytes, check, differingPixels, finish, pageUrl, screenText, waitForScreen } from './harness.mjs';

// The rows of the screen's text copy.
const copy = (page) => page.evaluate(() => [...document.querySelectorAll('#reader-rows > div')].map((d) => d.textContent));

// Lets `ms` of the page's time pass, in steps of 100 ms, until `test` holds
// for the rows of the text copy; false when it never does.
async function runUntil(page, test, ms) {
    for (let t = 0; t < ms; t += 100) {
        if (test(await copy(page))) return true;
        await page.clock.runFor(100);
    }
    return test(await copy(page));
}
// The points at stake: the last word of row 23.
const points = (rows) => Number(rows[22].split(' ').at(-1));

// What the live region announces from `markSaid` on, one entry a part.
const markSaid = (page) => page.evaluate(() => {
    if (!window.__said) {
        new MutationObserver((changes) => {
            for (const c of changes) {
                for (const n of c.addedNodes) for (const p of n.childNodes) window.__said.push(p.textContent);
            }
        }).observe(document.getElementById('reader-news'), { childList: true });
    }
    window.__said = [];
});
const said = (page) => page.evaluate(() => window.__said.slice());

// Opens the page (with `query`) on a clock of its own and starts a game of
// one player on level 1.
async function startGame(context, query = '') {
    const page = await context.newPage();
    page.on('pageerror', (e) => check(false, `no error on the page: ${e.message}`));
    await page.clock.install({ time: 0 });
    await page.goto(pageUrl + '?mute' + query);
    await waitForScreen(page, 'the title screen', anywhere('Kies een mogelijkheid'));
    await page.clock.pauseAt(60000);  // from here on, time passes only by runFor
    for (const [key, next] of [['1', 'Kies het aantal spelers'], ['1', 'Kies het spelniveau'], ['1', 'DRUK OP DE VOLGENDE TOETS']]) {
        await page.keyboard.press(key);
        await waitForScreen(page, `then ${next}`, anywhere(next));
    }
    return page;
}

// Pictures over a whole blink cycle, within one step of the points: how
// many differ, and whether the hint's light blue background is in them.
async function blinkPictures(page) {
    const pictures = [];
    for (let i = 0; i < 8; ++i) {
        pictures.push(await canvasBytes(page));
        await page.clock.runFor(57);
    }
    const distinct = pictures.filter((p, i) => pictures.findIndex((q) => differingPixels(p, q) === 0) === i).length;
    let lightBlue = false;
    for (let i = 0; i < pictures[0].length && !lightBlue; i += 4) {
        lightBlue = pictures[0][i] === 0x55 && pictures[0][i + 1] === 0x55 && pictures[0][i + 2] === 0xff;
    }
    return { distinct, lightBlue };
}

// The system asks for reduced motion, or no longer, while the page is open:
// the page hears of it with the next frame the browser draws.
async function askReducedMotion(page, reduce) {
    await page.emulateMedia({ reducedMotion: reduce ? 'reduce' : 'no-preference' });
    const end = Date.now() + 5000;
    while (await page.evaluate(() => Module.page.reducedMotion()) !== reduce && Date.now() < end) {
        await new Promise((r) => setTimeout(r, 10));
    }
}

// Lets the points reach 15 and the hint appear.
async function untilTheHint(page) {
    check(await runUntil(page, (rows) => points(rows) === 15, 40000), 'the points reach 15');
    await page.clock.runFor(100);
}

const browser = await launch();
try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });

    // ---- the title screen in the accessibility tree
    {
        const page = await context.newPage();
        await page.goto(pageUrl + '?mute');
        await waitForScreen(page, 'the title screen', anywhere('Kies een mogelijkheid'));
        const cdp = await context.newCDPSession(page);
        const { nodes } = await cdp.send('Accessibility.getFullAXTree');
        const texts = nodes.filter((n) => !n.ignored && n.role?.value === 'StaticText').map((n) => n.name?.value);
        for (const line of ['1. Letterjagt spelen', '2. Instrukties', '9. Einde programma', 'Kies een mogelijkheid']) {
            check(texts.includes(line), `the accessibility tree reads "${line}"`);
        }
        check(!texts.some((t) => /[\u2500-\u259f]/.test(t)), 'frames, shades and blocks are not read out');
        const game = nodes.find((n) => n.role?.value === 'application');
        check(game?.name?.value === 'LETTERJAGT, speel met het toetsenbord of de toetsen op het scherm', 'the game is an application with a name');
        const live = nodes.find((n) => n.properties?.some((p) => p.name === 'live' && p.value.value === 'polite'));
        check(live !== undefined, 'a polite live region is in the tree');
        check(await page.evaluate(() => document.documentElement.lang) === 'nl', 'the page\'s language is nl');
        const box = await page.evaluate(() => {
            const r = document.getElementById('reader');
            const b = r.getBoundingClientRect();
            return { w: b.width, h: b.height, display: getComputedStyle(r).display };
        });
        check(box.w <= 1 && box.h <= 1 && box.display !== 'none', `the text is hidden from sight only (${box.w}x${box.h}, ${box.display})`);
        await page.keyboard.press('9');
        await page.waitForSelector('#ending:not([hidden])');
        const { nodes: end } = await cdp.send('Accessibility.getFullAXTree');
        const button = end.find((n) => n.role?.value === 'button');
        check(button?.name?.value === 'Opnieuw beginnen' && /afgelopen/.test(button?.description?.value ?? ''),
            `the end page's button is named and described by its message ("${button?.description?.value}")`);
        const status = end.find((n) => n.role?.value === 'status');
        check(/afgelopen/.test(status?.name?.value ?? ''), 'the end page is labelled by its message');
        await page.close();
    }

    // ---- the live region over a round
    {
        const page = await startGame(context);
        await markSaid(page);
        const before = points(await copy(page));
        check(before === 30 && (await screenText(page))[22].slice(60, 76).trim() === '30', 'the text copy shows the points the picture shows');
        check(await runUntil(page, (rows) => points(rows) === before - 10, 30000), `ten clock steps pass (${before} to ${before - 10})`);
        check((await said(page)).length === 0, `nothing is announced over ten steps without 15, 5 or 0 (${await said(page)})`);
        await runUntil(page, (rows) => points(rows) === 15, 30000);
        check((await said(page)).join('|') === '15 punten', `at 15 the points are announced (${await said(page)})`);

        await markSaid(page);
        await page.keyboard.press('1');
        check(await runUntil(page, anywhere('Woord:'), 5000), 'the answer box');
        await page.keyboard.type('kwast');
        await page.keyboard.press('Enter');
        check(await runUntil(page, anywhere('F O U T'), 15000), 'the verdict is shown');
        await page.clock.runFor(1000);  // the verdict is said once it stands
        const all = (await said(page)).join('|');
        check(/^Speler 1\|Woord:\|K\|W\|A\|S\|T\|[^|]+\|Fout$/.test(all),
            `the answer box, the letters typed, the word and the verdict are announced (${all})`);
        await page.close();
    }

    // ---- steady instead of blinking
    const blinking = async (page, what, expectBlinking) => {
        const seen = await blinkPictures(page);
        check(expectBlinking ? seen.distinct === 2 && !seen.lightBlue : seen.distinct === 1 && seen.lightBlue,
            `${what} (${seen.distinct} different pictures over a blink's cycle${seen.lightBlue ? ', the hint on light blue' : ''})`);
    };
    {
        const page = await startGame(context);
        await untilTheHint(page);
        await blinking(page, 'without settings the hint blinks', true);
        await askReducedMotion(page, true);
        await blinking(page, 'reduced motion, asked for while the page is open: the hint stands still', false);
        await askReducedMotion(page, false);
        await blinking(page, 'and blinks again when no longer asked for', true);
        await page.close();
    }
    {
        const reduced = await browser.newContext({ viewport: { width: 1280, height: 900 }, reducedMotion: 'reduce' });
        const page = await startGame(reduced);
        await untilTheHint(page);
        await blinking(page, 'reduced motion from the start: the hint stands still', false);
        await reduced.close();
        const steady = await startGame(context, '&geenknipperen');
        await untilTheHint(steady);
        await blinking(steady, '?geenknipperen: the hint stands still', false);
    }
} finally {
    await browser.close();
}
finish();
