// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The screen reader's font loader takes a PSF2 font as well as the PSF1 one
// the page is drawn with: a PSF2 font made here from the console font's own
// glyphs (plain and gzipped) gives the same glyphs; other sizes are refused.
//   node screen_reader_test.mjs
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { gzipSync } from 'node:zlib';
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
after(() => rmSync(dir, { recursive: true, force: true }));

for (const [name, bytes] of [['font.psfu', psf2(psf1)], ['font.psfu.gz', gzipSync(psf2(psf1))]]) {
    test(`a PSF2 font of 8x16 (${name}) gives the console font's glyphs`, () => {
        const path = join(dir, name);
        writeFileSync(path, bytes);
        const glyphs = loadFont(path);
        assert.equal(glyphs.length, 256);
        assert.ok(glyphs.every((g, i) => Buffer.from(g).equals(Buffer.from(psf1[i]))));
    });
}
const halves = psf1.map((g) => g.subarray(0, 8));
for (const [what, bytes, message] of [['8x8', psf2(halves, { height: 8 }), /not a font of 8x16 glyphs/],
    ['128 glyphs', psf2(psf1.slice(0, 128)), /fewer than 256 glyphs/]]) {
    test(`a PSF2 font of ${what} is refused`, () => {
        const path = join(dir, `${what}.psfu`);
        writeFileSync(path, bytes);
        assert.throws(() => loadFont(path), message);
    });
}
