// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page in a real browser: Debian's chromium, headless, driven through
// playwright-core, opens build-web/letterjagt.html straight from disk and
// plays: the title screen exactly as the renderer draws it, a round with
// three players (Tab is player 3's key), the answer typed, the verdict, the
// abort prompt opened and left, and choice 9 with the page's end message.
// Also: settings in the address the page does not understand.
//   node page_test.mjs BUILD_DIR
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { instrument, launch } from './browser.mjs';
import {
    anywhere, buildDir, check, expectedTitle, finish, pageUrl, screenText, waitForPicture, waitForScreen,
} from './harness.mjs';

const title = expectedTitle();
const monoTitle = expectedTitle('--mono');
const waitForTitle = (page, what, picture = title) => waitForPicture(page, what, picture);

const browser = await launch();
try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await context.addInitScript(instrument);
    const page = await context.newPage();
    page.on('pageerror', (e) => check(false, `no error on the page: ${e.message}`));

    await page.goto(pageUrl);
    if (await waitForTitle(page, 'the canvas shows the title screen, pixel for pixel')) {
        const drawn = await page.evaluate(() => window.__draws.at(-1));
        console.log(`      title screen drawn ${drawn.toFixed(0)} ms after navigation start`);
    }
    check(await page.evaluate(() => document.activeElement.id === 'screen'), 'the canvas has the focus');
    // The picture at 4:3, as tall as the window (scaling_test.mjs tries
    // the sizes players have), the canvas as many pixels as it covers.
    const shown = () => page.evaluate(() => {
        const c = document.getElementById('screen');
        return `${c.width}x${c.height} in ${c.style.width} x ${c.style.height}`;
    });
    check(await shown() === '1200x900 in 1200px x 900px', `4:3 filling a 1280x900 window (${await shown()})`);
    await page.setViewportSize({ width: 1000, height: 700 });
    await page.waitForFunction(() => document.getElementById('screen').width !== 1200);
    check(await shown() === '933x700 in 933px x 700px', `4:3 filling a 1000x700 window (${await shown()})`);
    await page.setViewportSize({ width: 1280, height: 900 });

    // A round with three players.
    await page.keyboard.press('1');
    await waitForScreen(page, 'the player-count menu', anywhere('Kies het aantal spelers'));
    await page.keyboard.press('3');
    await waitForScreen(page, 'the level menu', anywhere('Kies het spelniveau'));
    await page.keyboard.press('1');
    await waitForScreen(page, 'the search with the keys of three players', anywhere('Speler 3: [3] of [TAB]'));
    const tones = await page.evaluate(() => window.__oscillators.map((o) => ({
        type: o.type, hz: o.frequency.value, start: o.startedAt, stop: o.stoppedAt,
    })));
    check(tones.length > 0 && tones.every((t) => t.type === 'square'), 'the search clock sounds as square-wave oscillators');
    // Its three tones a step (300, 500, 300 Hz) follow each other on the
    // audio clock without a gap, each 0.3 tick long.
    const step = tones.findIndex((t, i) => t.hz === 300 && tones[i + 1]?.hz === 500 && tones[i + 2]?.hz === 300);
    const run = tones.slice(step, step + 3);
    check(step >= 0 && run.every((t) => Math.abs(t.stop - t.start - 0.3 * 65536 / 1193182) < 0.002) &&
        run[0].stop === run[1].start && run[1].stop === run[2].start, 'the search clock\'s tones play back to back');

    // A hidden page: the browser throttles its timers, and the clock holds
    // (its visibility is faked here: a headless page is never hidden).
    const points = async () => Number((await screenText(page))[22].slice(60, 76).trim());
    const before = await points();
    await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { value: true, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForTimeout(5000);  // the points at stake would drop by two
    await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { value: false, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    });
    const after = await points();
    check(before - after <= 1, `the search clock held while the page was hidden (${before} before, ${after} after)`);

    await page.keyboard.press('Escape');
    await waitForScreen(page, 'Esc opens the abort prompt', anywhere('Spel afbreken? (J/N)'));
    await page.keyboard.press('n');
    await waitForScreen(page, 'N leaves it and the search goes on', (rows) => !rows.some((r) => r.includes('Spel afbreken')) &&
        rows.some((r) => r.includes('Speler 3: [3] of [TAB]')));

    await page.keyboard.press('Tab');
    // The answer box names the player, centred (the scores say "Speler 3 ...." too).
    await waitForScreen(page, 'Tab is player 3 buzzing in', (rows) => rows.some((r) => /\u2551 {10,}Speler 3 {10,}\u2551/.test(r)));
    check(await page.evaluate(() => document.activeElement.id === 'screen'), 'Tab left the focus where it was');
    await page.keyboard.type('kwast');
    await waitForScreen(page, 'the answer as typed', anywhere('KWAST'));
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'the verdict', (rows) => rows.some((r) => /G O E D|F O U T/.test(r)), 15000);

    // Abandon the game at the abort prompt: back to the title.
    await page.keyboard.press('Escape');
    await waitForScreen(page, 'Esc after the round opens the abort prompt', anywhere('Spel afbreken? (J/N)'));
    await page.keyboard.press('j');
    await waitForTitle(page, 'J ends the game: the title screen again');

    await page.keyboard.press('9');
    await page.waitForSelector('#ending:not([hidden])', { timeout: 10000 });
    check(/afgelopen/.test(await page.textContent('#ending-text')), 'after 9 the page says the game has ended');
    check((await screenText(page)).every((r) => r.trim() === ''), 'the screen was cleared');
    await page.click('#again');
    await waitForTitle(page, '"Opnieuw beginnen" starts the game again');

    // What the page cannot take of its address is a notice the player
    // closes; the game starts with the rest. What apps add to links is
    // left out unsaid.
    const notices = () => page.evaluate(() => {
        const box = document.getElementById('notice');
        return box.hidden ? null : [...box.querySelectorAll('p')].map((p) => p.textContent);
    });
    await page.goto(pageUrl + '?utm_source=chat&fbclid=IwAR0&volume=loud&mute&foo=1&mono');
    await waitForTitle(page, 'an address with a bad value and an unknown setting: the game starts', monoTitle);
    const told = await notices();
    check(told?.length === 2 && /volume.*0 tot 100.*'loud'/.test(told[0]) && /De instelling 'foo' in het adres bestaat niet/.test(told[1]),
        `the bad volume and the unknown setting are told, the tracking parameters are not (${JSON.stringify(told)})`);
    check(await page.evaluate(() => document.activeElement.id === 'screen'),
        'the good settings beside them count (mono, above), and the canvas keeps the focus');
    await page.click('#notice-close');
    check(await notices() === null && await page.evaluate(() => document.activeElement.id === 'screen'),
        'the notice closes, and the keys go to the game again');
    await page.keyboard.press('2');
    await waitForScreen(page, 'the game takes keys after the notice', anywhere('INSTRUKTIES LETTERJAGT'));
    await page.goto(pageUrl + '?utm_source=chat&utm_medium=social&gclid=1&mute&volume=100');
    await waitForTitle(page, 'good settings and tracking parameters: the game starts');
    check(await notices() === null, 'with nothing to tell, no notice');
    await page.goto(pageUrl + '?mono');
    await waitForTitle(page, '?mono: the title screen of a monochrome display', monoTitle);

    // The same file from a plain static server (on this machine only).
    const html = readFileSync(join(buildDir, 'letterjagt.html'));
    const server = createServer((req, res) => {
        if (new URL(req.url, 'http://x').pathname !== '/letterjagt.html') {
            res.writeHead(404).end();
            return;
        }
        res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(html);
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    try {
        await page.goto(`http://127.0.0.1:${server.address().port}/letterjagt.html`);
        await waitForTitle(page, 'served by a static web server: the title screen');
    } finally {
        server.close();
    }
} finally {
    await browser.close();
}
finish();
