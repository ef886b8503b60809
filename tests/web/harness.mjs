// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// What every test of the page shares: the page's address, the checks and
// their count, and reading the screen off the canvas as text or as the
// renderer's exact picture.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { ScreenReader, kHeight, kWidth, loadFont } from './screen_reader.mjs';

export const buildDir = resolve(process.argv[2] ?? 'build-web');
export const pageUrl = pathToFileURL(join(buildDir, 'letterjagt.html')).href;
const fontPath = process.env.LJ_FONT_FILE ?? '/usr/share/consolefonts/default8x16.psf.gz';
const reader = new ScreenReader(loadFont(fontPath));

// The picture of the title screen as the renderer makes it.
export function expectedTitle(...options) {
    const dir = mkdtempSync(join(tmpdir(), 'letterjagt-'));
    try {
        const out = join(dir, 'title.rgba');
        execFileSync('node', [join(buildDir, 'title_picture.js'), ...options, out], { stdio: 'inherit' });
        return readFileSync(out);
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

let failures = 0;
export function check(ok, what) {
    console.log(`${ok ? 'ok  ' : 'FAIL'}  ${what}`);
    if (!ok) failures++;
    return ok;
}

// Ends the test's process: status 1 when any check failed.
export function finish() {
    if (failures > 0) {
        console.log(`${failures} check(s) failed`);
        process.exit(1);
    }
}

// The 720x400 RGBA picture the game drew, exactly (the page shows it
// scaled: web/picture.js).
export async function canvasBytes(page) {
    const b64 = await page.evaluate(() => {
        const data = document.getElementById('picture').getContext('2d').getImageData(0, 0, 720, 400).data;
        let s = '';
        for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
        return btoa(s);
    });
    return Buffer.from(b64, 'base64');
}

// The 25 rows of text the canvas shows.
export async function screenText(page) {
    return reader.read(await canvasBytes(page));
}

// Waits until the screen satisfies `test` (given its rows of text); the
// last screen read is printed when it never does.
export async function waitForScreen(page, what, test, timeoutMs = 10000) {
    const end = Date.now() + timeoutMs;
    let rows = [];
    while (Date.now() < end) {
        rows = await screenText(page);
        if (test(rows)) return check(true, what);
        await new Promise((r) => setTimeout(r, 50));
    }
    check(false, what);
    console.log(rows.join('\n'));
    return false;
}
export const anywhere = (text) => (rows) => rows.some((r) => r.includes(text));

export function differingPixels(a, b) {
    let n = 0;
    for (let i = 0; i < kWidth * kHeight * 4; i += 4) {
        if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n++;
    }
    return n;
}

// Waits until the canvas holds `picture` exactly.
export async function waitForPicture(page, what, picture) {
    const end = Date.now() + 10000;
    let diff = -1;
    while (Date.now() < end) {
        diff = differingPixels(await canvasBytes(page), picture);
        if (diff === 0) return check(true, what);
        await new Promise((r) => setTimeout(r, 50));
    }
    return check(false, `${what} (${diff} pixels differ)`);
}

// Whether `word` runs through `field` (its rows of letters) straight in
// any of the eight ways.
export function holds(field, word) {
    for (let r = 0; r < field.length; r++) {
        for (let c = 0; c < field[r].length; c++) {
            for (const [dr, dc] of [[0, 1], [1, 1], [1, 0], [1, -1], [0, -1], [-1, -1], [-1, 0], [-1, 1]]) {
                if ([...word].every((ch, i) => field[r + i * dr]?.[c + i * dc] === ch)) return true;
            }
        }
    }
    return false;
}
