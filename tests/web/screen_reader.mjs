// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Reads the page's canvas back as text, cell by cell: the 720x400 picture is
// 80x25 cells of 9x16 pixels in two colours each, and the glyph in a cell is
// found by its pixels among the font's. The page's test uses it as the
// native end-to-end tests use a terminal emulator.
import { readFileSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';

export const kWidth = 720;
export const kHeight = 400;

// The glyphs of a PSF font (version 1 or 2), 256 of 8x16, gzipped or not.
export function loadFont(path) {
    let bytes = readFileSync(path);
    if (bytes[0] === 0x1f && bytes[1] === 0x8b) bytes = gunzipSync(bytes);
    let offset;
    if (bytes[0] === 0x36 && bytes[1] === 0x04) {
        if (bytes[3] !== 16) throw new Error(`${path}: not a font of 8x16 glyphs`);
        offset = 4;
    } else if (bytes.readUInt32LE(0) === 0x864ab572) {
        // The header: size at 8, glyph count at 16, bytes a glyph at 20,
        // height at 24, width at 28.
        offset = bytes.readUInt32LE(8);
        if (bytes.readUInt32LE(20) !== 16 || bytes.readUInt32LE(24) !== 16 || bytes.readUInt32LE(28) !== 8) {
            throw new Error(`${path}: not a font of 8x16 glyphs`);
        }
        if (bytes.readUInt32LE(16) < 256) throw new Error(`${path}: fewer than 256 glyphs`);
    } else {
        throw new Error(`${path}: not a PSF font`);
    }
    const glyphs = [];
    for (let g = 0; g < 256; ++g) glyphs.push(bytes.subarray(offset + g * 16, offset + g * 16 + 16));
    return glyphs;
}

// Code page 437 codes to the characters the tests look for; the rest is '?'.
function charOf(code) {
    if (code >= 0x20 && code < 0x7f) return String.fromCharCode(code);
    return { 0: ' ', 0xff: ' ', 0xdb: '\u2588', 0xcd: '\u2550', 0xba: '\u2551', 0xb0: '\u2591' }[code] ?? '?';
}

// A glyph's 16 rows of bits (in hex) to the character it reads as.
// Printable ASCII first: where glyphs look alike, the letter wins.
export function glyphTable(glyphs) {
    const table = {};
    const order = [...Array(256).keys()].sort((a, b) => (a >= 32 && a < 127 ? 0 : 1) - (b >= 32 && b < 127 ? 0 : 1));
    for (const code of order) {
        const key = Buffer.from(glyphs[code]).toString('hex');
        if (!(key in table)) table[key] = charOf(code);
    }
    return table;
}

// The 25 rows of text in `rgba` (720x400x4 bytes) by `table`. It uses
// nothing from outside itself, so that the page can run it where the
// picture is (the tests hand it over as source).
export function readRows(rgba, table) {
    const hex = Array.from({ length: 256 }, (_, i) => i.toString(16).padStart(2, '0'));
    const cell = (row, column) => {
        const x0 = column * 9;
        const y0 = row * 16;
        const colour = (x, y) => {
            const i = ((y0 + y) * 720 + x0 + x) * 4;
            return (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2];
        };
        const counts = new Map();
        for (let y = 0; y < 16; ++y) {
            for (let x = 0; x < 8; ++x) counts.set(colour(x, y), (counts.get(colour(x, y)) ?? 0) + 1);
        }
        if (counts.size === 1) return ' ';
        if (counts.size > 2) return '?';
        // Text is mostly background: the rarer colour is the glyph's, as a rule.
        const colours = [...counts.keys()].sort((a, b) => counts.get(a) - counts.get(b));
        for (const on of colours) {
            let bits = '';
            for (let y = 0; y < 16; ++y) {
                let b = 0;
                for (let x = 0; x < 8; ++x) if (colour(x, y) === on) b |= 0x80 >> x;
                bits += hex[b];
            }
            if (bits in table) return table[bits];
        }
        return '?';
    };
    const rows = [];
    for (let row = 0; row < 25; ++row) {
        let text = '';
        for (let column = 0; column < 80; ++column) text += cell(row, column);
        rows.push(text);
    }
    return rows;
}
