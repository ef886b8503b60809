// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's figures in headless Chromium, each beside a floor measured in
// the same run and their ratio: its size, the time to the title screen
// (in a tab that has shown the page before, and on a first visit against
// a page as large that puts one picture), the menu in several windows
// after loading (against an empty page loaded the same way, which costs
// what about:blank does once it is there), and a whole round of the
// search at level 6, its half where only the clock changes and its half
// where a hint blinks (against a bare page that wakes 18.2 times a
// second, as the search does, and one that blinks a cell as well),
// and on a phone the time from a tap on a key to the picture it changes
// (against a bare page that draws a row on each finger). CPU as
// web_cpu.mjs counts it.
//   node bench/web_page.mjs [BUILD_DIR]     (make bench-web)
import { randomBytes } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import { countWaits, instrument, launch } from '../tests/web/browser.mjs';
import { anywhere, waitForScreen } from '../tests/web/harness.mjs';
import { kTickLoop, measureWindows } from './web_cpu.mjs';

const buildDir = resolve(process.argv[2] ?? 'build-web');
const file = join(buildDir, 'letterjagt.html');
const url = pathToFileURL(file).href;
const html = readFileSync(file);
console.log(`page size: ${html.length} bytes (${gzipSync(html, { level: 9 }).length} gzipped)`);

// The floors, opened from file:// as the page is (a page from disk gets a
// renderer process of its own, about:blank does not): an empty page, and
// one that does nothing but wake once per tick of 65536/1193182 s, its
// deadlines counted from the start so that it does not drift, as the
// game's clock does.
const floorDir = mkdtempSync(join(tmpdir(), 'letterjagt-bench-'));
const emptyUrl = pathToFileURL(join(floorDir, 'empty.html')).href;
writeFileSync(join(floorDir, 'empty.html'), '<!doctype html><title>empty</title>');
const tickLoopUrl = pathToFileURL(join(floorDir, 'ticks.html')).href;
writeFileSync(join(floorDir, 'ticks.html'), `<!doctype html><title>ticks</title><script>${kTickLoop}</script>`);
// A phone's screen of the page's size, drawing one row of the picture's
// width as soon as a finger lands on the button.
const tapUrl = pathToFileURL(join(floorDir, 'tap.html')).href;
writeFileSync(join(floorDir, 'tap.html'), `<!doctype html><title>tap</title>
<canvas id="c" width="1170" height="878"></canvas><button id="b" style="width:100px;height:60px">1</button><script>
const c = document.getElementById('c').getContext('2d');
const row = new ImageData(720, 16);
document.getElementById('b').addEventListener('pointerdown', () => c.putImageData(row, 0, 0));
</script>`);

// The first visit's floor: a page from disk as large as the game's, the
// rest of it inert text in a template as the game's wasm is, that puts one
// 720x400 picture into a canvas shown at the size the game's picture has
// (in CSS pixels, `w` x `h`).
function onePicturePage(w, h) {
    const head = `<!doctype html><meta charset="utf-8"><title>one picture</title><style>html, body { margin: 0; height: 100%;
background: #000; } body { display: flex; align-items: center; justify-content: center; }
canvas { width: ${w}; height: ${h}; image-rendering: pixelated; }</style>`;
    const tail = `<canvas width="720" height="400"></canvas><script>
const picture = new ImageData(720, 400);
picture.data.fill(170);
document.querySelector('canvas').getContext('2d').putImageData(picture, 0, 0);
</script>`;
    const filler = Math.max(0, html.length - head.length - tail.length - '<template></template>'.length);
    const text = randomBytes(Math.ceil(filler * 3 / 4) + 3).toString('base64').slice(0, filler);
    writeFileSync(join(floorDir, 'picture.html'), `${head}<template>${text}</template>${tail}`);
    return pathToFileURL(join(floorDir, 'picture.html')).href;
}
// When the frame with the first picture put has been drawn: the task that
// follows the animation callbacks of the first frame after it (the frame
// is then with the compositor; the screen shows it at its next refresh).
function noteFrameAfterFirstPicture() {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        if (window.__shown === undefined) {
            window.__shown = null;
            requestAnimationFrame(() => {
                const after = new MessageChannel();
                after.port1.onmessage = () => { window.__shown = performance.now(); };
                after.port2.postMessage(null);
            });
        }
        return put.apply(this, args);
    };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const sorted = (ms) => [...ms].sort((a, b) => a - b);
const median = (ms) => sorted(ms)[ms.length >> 1];
const spread = (ms, digits = 1) => `${median(ms).toFixed(digits)} ms median of ${ms.length} ` +
    `(${sorted(ms)[0].toFixed(digits)}..${sorted(ms).at(-1).toFixed(digits)})`;

const browser = await launch();
try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await context.addInitScript(instrument);
    // Every wait of the game is one timer (or none, waiting for a key).
    await context.addInitScript(countWaits);
    const first = await context.newPage();

    // The title screen is the first picture the page draws.
    const times = [];
    for (let i = 0; i < 5; ++i) {
        await first.goto(url);
        await first.waitForFunction(() => window.__draws.length > 0);
        times.push(await first.evaluate(() => window.__draws[0]));
    }
    console.log(`time to the title screen, in a tab that showed the page before: ${spread(times, 0)}`);

    // A first visit: each page in a browser context of its own (nothing
    // kept of an earlier visit: no compiled code, no storage), the game's
    // and the floor's in turns. Until the first picture is put, and until
    // the frame that shows it has been drawn.
    const canvasSize = await first.evaluate(() => [document.getElementById('screen').style.width,
        document.getElementById('screen').style.height]);
    const pictureUrl = onePicturePage(...canvasSize);
    const firstVisit = async (address) => {
        const fresh = await browser.newContext({ viewport: { width: 1280, height: 900 } });
        try {
            await fresh.addInitScript(instrument);
            await fresh.addInitScript(noteFrameAfterFirstPicture);
            const p = await fresh.newPage();
            await p.goto(address);
            await p.waitForFunction(() => window.__shown);
            return await p.evaluate(() => ({ put: window.__draws[0], shown: window.__shown }));
        } finally {
            await fresh.close();
        }
    };
    const visits = { game: [], floor: [] };
    for (let i = 0; i < 7; ++i) {
        visits.game.push(await firstVisit(url));
        visits.floor.push(await firstVisit(pictureUrl));
    }
    const of = (list, what) => list.map((v) => v[what]);
    const ratioOf = (what) => (median(of(visits.game, what)) / median(of(visits.floor, what))).toFixed(2);
    console.log(`first visit, navigation to the title picture put: ${spread(of(visits.game, 'put'))}; a page as large ` +
        `(${html.length} bytes) that puts one picture of ${canvasSize.join(' x ')}: ${spread(of(visits.floor, 'put'))}; ratio ` +
        `${ratioOf('put')} (goal at most 2)`);
    console.log(`  to the frame with that picture drawn: ${spread(of(visits.game, 'shown'))}; the one-picture page: ` +
        `${spread(of(visits.floor, 'shown'))}; ratio ${ratioOf('shown')}`);

    // What a page costs over windows of time: [from, to) seconds after
    // `start` (the moment it was loaded).
    const counters = () => page.evaluate(() => ({ timers: window.__timers ?? 0, draws: window.__draws?.length ?? 0 }));
    const windows = (start, spans) => measureWindows(counters, start, spans);
    // Each page in a tab of its own, after the last one has gone and the
    // browser has settled, so that no window counts another page's end.
    let page = first;
    const load = async (address) => {
        await page.close();
        await sleep(3000);
        page = await context.newPage();
        await page.goto(address);
        return Date.now();
    };
    // Two windows as one.
    const together = (a, b) => Object.fromEntries(Object.keys(a).map((k) => [k, a[k] + b[k]]));
    const pct = (ns, seconds) => `${(ns / 1e7 / seconds).toFixed(3)}%`;
    // A ratio against a floor that is never zero: the scheduler counts in
    // nanoseconds, and a floor below a microsecond a second is taken as one.
    const ratio = (ns, floorNs, seconds) => (ns / Math.max(floorNs, seconds * 1e3)).toFixed(2);
    function row(what, m, floor, floorName) {
        const s = m.seconds;
        console.log(`  ${what}: renderer ${pct(m.renderer, s)} of a core, ${floorName} ${pct(floor.renderer, floor.seconds)}, ` +
            `ratio ${ratio(m.renderer / s, floor.renderer / floor.seconds, 1)}; all processes ${pct(m.all, s)}, ` +
            `${floorName} ${pct(floor.all, floor.seconds)}, ratio ${ratio(m.all / s, floor.all / floor.seconds, 1)}; ` +
            `${(m.timers / s).toFixed(1)} timers/s, ${m.draws} pictures`);
    }

    // The menu from its first second on, against an empty page in the same
    // windows after its load.
    const spans = [[0, 1], [1, 3], [3, 8], [8, 18], [18, 28]];
    const menu = await windows(await load(url), spans);
    const empty = await windows(await load(emptyUrl), spans);
    console.log('main menu after loading, against an empty page:');
    menu.forEach((m, i) => row(`${m.from}-${m.to} s`, m, empty[i], 'empty page'));

    // A whole round of the search at level 6, the sound on, from the
    // moment its clock starts (1200 ticks, 65.9 s): for its first 600 ticks
    // (32.9 s) only the clock changes, every 40 ticks, with its tones;
    // then a hint letter blinks as well, at the VGA's rate. Each half
    // beside the 18.2 Hz page, measured before the round and after it and
    // averaged; the blinking half also beside a page that wakes as often
    // and blinks one cell of a canvas the picture's size, the least a page
    // that shows the hint must draw.
    const tick = 65536 / 1193182;
    const [tickBefore] = await windows(await load(tickLoopUrl), [[1, 21]]);
    await load(url);
    await page.waitForFunction(() => window.__draws.length > 0);
    for (const k of ['1', '1', '6']) {
        await page.keyboard.press(k);
        await sleep(300);
    }
    await waitForScreen(page, anywhere('DRUK OP DE VOLGENDE TOETS'));
    const [clockHalf, hintHalf] = await windows(Date.now(), [[1, 600 * tick - 1], [600 * tick + 1, 1200 * tick - 1]]);
    const size = await page.evaluate(() => {
        const c = document.getElementById('screen');
        return { w: c.width, h: c.height, css: c.style.width + ';height:' + c.style.height };
    });
    const [tickAfter] = await windows(await load(tickLoopUrl), [[1, 21]]);
    const tickFloor = together(tickBefore, tickAfter);
    writeFileSync(join(floorDir, 'blink.html'), `<!doctype html><title>blink</title><body style="margin:0;background:#000">
<canvas id="c" width="${size.w}" height="${size.h}" style="width:${size.css}"></canvas><script>${kTickLoop}
const c = document.getElementById('c').getContext('2d', { alpha: false });
const cell = new ImageData(Math.ceil(${size.w} / 80), Math.ceil(${size.h} / 25));
let shown = true;
(function blink() {
    shown = !shown;
    cell.data.fill(shown ? 255 : 0);
    c.putImageData(cell, 40 * cell.width, 12 * cell.height);
    setTimeout(blink, 16 / 70 * 1000);
})();
</script>`);
    const [blinkFloor] = await windows(await load(pathToFileURL(join(floorDir, 'blink.html')).href), [[1, 21]]);
    console.log(`search at level 6, a whole round (18.2 Hz page ${pct(tickBefore.renderer, tickBefore.seconds)} before it, ` +
        `${pct(tickAfter.renderer, tickAfter.seconds)} after it in the renderer):`);
    row('the clock alone, ticks 18-582', clockHalf, tickFloor, '18.2 Hz page');
    row('a hint blinking, ticks 618-1182', hintHalf, tickFloor, '18.2 Hz page');
    row('a hint blinking, ticks 618-1182', hintHalf, blinkFloor, '18.2 Hz page blinking a cell');
    row('the whole round', together(clockHalf, hintHalf), tickFloor, '18.2 Hz page');

    // A tap: from the finger's pointerdown to the first picture drawn after
    // it, on a 390x844 phone at three device pixels a CSS pixel.
    const phoneBrowser = await launch({ deviceScaleFactor: 3 });
    try {
        const phone = await phoneBrowser.newContext({
            viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
        });
        await phone.addInitScript(instrument);
        const p = await phone.newPage();
        const tapToPicture = async (selector) => {
            const drawn = await p.evaluate(() => {
                document.addEventListener('pointerdown', (e) => { window.__tapped = e.timeStamp; }, { capture: true, once: true });
                return window.__draws.length;
            });
            const b = await p.locator(selector).boundingBox();
            await p.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
            await p.waitForFunction((n) => window.__draws.length > n, drawn);
            return p.evaluate((n) => window.__draws.slice(n).find((t) => t >= window.__tapped) - window.__tapped, drawn);
        };
        await p.goto(url);
        const taps = [];
        for (let i = 0; i < 5; ++i) {
            await waitForScreen(p, anywhere('Kies een mogelijkheid'));
            taps.push(await tapToPicture('#touch-keys [data-key="1"]'));
            await waitForScreen(p, anywhere('Kies het aantal spelers'));
            await p.keyboard.press('Escape');
        }
        await p.goto(tapUrl);
        const floor = [];
        for (let i = 0; i < 5; ++i) floor.push(await tapToPicture('#b'));
        // A floor below a tenth of a millisecond counts as one.
        console.log(`a tap on the key 1 in the main menu to the next menu drawn: ${spread(taps)}; a bare page: ${spread(floor)}; ` +
            `ratio ${(median(taps) / Math.max(median(floor), 0.1)).toFixed(2)}`);
    } finally {
        await phoneBrowser.close();
    }
} finally {
    await browser.close();
    rmSync(floorDir, { recursive: true, force: true });
}
