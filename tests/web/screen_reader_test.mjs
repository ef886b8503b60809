// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The screen reader's font loader takes a PSF2 font as well as the PSF1 one
// the page is drawn with: a PSF2 font made here from the console font's own
// glyphs (plain and gzipped) gives the same glyphs; other sizes are refused.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { check, finish } from './harness.mjs';
import { loadFont } from './screen_reader.mjs';

const fontPath = process.env.LJ_FONT_FILE ?? '/usr/share/consolefonts/default8x16.psf.gz';

// A PSF2 file of these glyphs (rows of one byte each), as psf2 headers are
// laid out: magic, version, header size, flags, count, bytes a glyph,
// height, width.
function psf2(glyphs, { width = 8, height = 16 } = {}) {
    const header = Buffer.alloc(32);
    [0x864ab572, 0, 32, 0, glyphs.length, glyphs[0].length, height, width].forEach((v, i) => header.writeUInt32LE(v, 4 * i));
    return Buffer.concat([header, ...glyphs.map((g) => Buffer.from(g))]);
}

const psf1 = loadFont(fontPath);
const dir = mkdtempSync(join(tmpdir(), 'letterjagt-psf2-'));
try {
    for (const [name, bytes] of [['font.psfu', psf2(psf1)], ['font.psfu.gz', gzipSync(psf2(psf1))]]) {
        const path = join(dir, name);
        writeFileSync(path, bytes);
        let glyphs = [];
        try {
            glyphs = loadFont(path);
        } catch (e) {
            console.log(e.message);
        }
        check(glyphs.length === 256 && glyphs.every((g, i) => Buffer.from(g).equals(Buffer.from(psf1[i]))),
            `a PSF2 font of 8x16 (${name}) gives the console font's glyphs`);
    }
    const halves = psf1.map((g) => g.subarray(0, 8));
    for (const [what, bytes] of [['8x8', psf2(halves, { height: 8 })], ['128 glyphs', psf2(psf1.slice(0, 128))]]) {
        const path = join(dir, 'other.psfu');
        writeFileSync(path, bytes);
        let refused = false;
        try {
            loadFont(path);
        } catch {
            refused = true;
        }
        check(refused, `a PSF2 font of ${what} is refused`);
    }
} finally {
    rmSync(dir, { recursive: true, force: true });
}
finish();
