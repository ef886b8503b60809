// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's layout as a rule (web/layout.js), under node alone: for a
// table of screens, the picture and the keys' blocks inside the screen and
// on none of each other, the keys no smaller than a fingertip where the
// screen has room for that, the page's buttons clear of the picture, and
// the word lists' button short only where no margin holds its name.
//   node --test layout_test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { kResultsEmpty, planLayout } from '../../web/layout.js';

// The sizes as the page's style sets them.
const style = readFileSync(new URL('../../web/letterjagt.html', import.meta.url), 'utf8');
const px = (name) => Number(new RegExp(`${name}: (\\d+)px`).exec(style)[1]);
const sizes = { edge: px('--edge'), button: px('--button'), keyGap: px('--key-gap') };

// The picture's shape at its largest, as the wasm's rule gives it
// (render/scaling.h, LargestBox, tested there).
const pictureRoom = (w, h) => {
    const pw = w > 0 && h > 0 ? Math.min(w, h * 4 / 3) : 0;
    return { w: pw, h: Math.min(h, pw * 3 / 4) };
};
// The word lists' button as DejaVu Sans draws "Woorden", and shortened.
const words = { long: { w: 110, h: sizes.button }, short: { w: sizes.button, h: sizes.button } };

const plan = (width, height, keysShown) => planLayout({ width, height, keysShown, words, sizes, pictureRoom });
const inside = (r, w, h) => r.x >= -1e-9 && r.y >= -1e-9 && r.x + r.w <= w + 1e-9 && r.y + r.h <= h + 1e-9;
const overlap = (a, b) => a.x < b.x + b.w - 1e-9 && b.x < a.x + a.w - 1e-9 && a.y < b.y + b.h - 1e-9 && b.y < a.y + a.h - 1e-9;
// The picture as the stage shows it: the shape's largest, centred.
function pictureIn(stage) {
    const p = pictureRoom(stage.w, stage.h);
    return { x: stage.x + (stage.w - p.w) / 2, y: stage.y + (stage.h - p.h) / 2, w: p.w, h: p.h };
}

const screens = [
    // name, width, height, keys shown, the layout, the picture's width at least
    ['a phone upright', 390, 844, true, 'upright', 389],
    ['a phone on its side', 844, 390, true, 'beside', 500],
    ['a small phone on its side', 667, 375, true, 'beside', 300],
    ['a small phone upright', 360, 640, true, 'upright', 359],
    ['a smaller phone on its side', 640, 360, true, 'beside', 300],
    ['a tablet upright', 820, 1180, true, 'upright', 819],
    ['a tablet on its side', 1180, 820, true, 'board under', 760],
    ['a 4:3 tablet on its side', 1024, 768, true, 'board under', 690],
    ['a laptop with the keys', 1366, 768, true, 'beside', 870],
    ['a whiteboard', 1920, 1080, true, 'wall', 1150],
    ['a laptop', 1366, 768, false, 'alone', 1024],
    ['a whiteboard without the keys', 1920, 1080, false, 'alone', 1440],
    ['a 4:3 screen without the keys', 1024, 768, false, 'alone beside the buttons', 900],
    ['a phone upright without the keys', 390, 844, false, 'alone', 390],
];

test('each screen gets its layout, everything on it and nothing on another', () => {
    for (const [name, w, h, keysShown, layout, atLeast] of screens) {
        const p = plan(w, h, keysShown);
        assert.equal(p.name, layout, name);
        const picture = pictureIn(p.stage);
        assert.ok(picture.w >= atLeast, `${name}: the picture ${picture.w} wide`);
        const toggle = { ...p.toggle, w: sizes.button, h: sizes.button };
        const button = p.wordsShort ? words.short : words.long;
        const wordsBox = { x: w - sizes.edge - button.w, y: sizes.edge, w: button.w, h: button.h };
        const blocks = { picture, toggle, 'the word lists\' button': wordsBox };
        if (keysShown) Object.assign(blocks, { board: p.board, players: p.players });
        for (const [what, r] of Object.entries(blocks)) assert.ok(inside(r, w, h), `${name}: ${what} inside the screen`);
        const names = Object.keys(blocks);
        for (let i = 0; i < names.length; i++) {
            for (let j = i + 1; j < names.length; j++) {
                assert.ok(!overlap(blocks[names[i]], blocks[names[j]]), `${name}: ${names[i]} clear of ${names[j]}`);
            }
        }
    }
});

test('the keys are no smaller than a fingertip, their labels in proportion', () => {
    // A phone's keys (its shorter side below 600) may be narrow, not low;
    // elsewhere 44 pixels each way.
    for (const [name, w, h, keysShown] of screens.filter((s) => s[3])) {
        const p = plan(w, h, true);
        const keyW = (p.board.w - 9 * sizes.keyGap) / 10;
        const keyH = (p.board.h - 4 * sizes.keyGap) / 5;
        const playerW = p.column ? p.players.w : (p.players.w - 2 * sizes.keyGap) / 3;
        const playerH = p.column ? (p.players.h - 2 * sizes.keyGap) / 3 : p.players.h;
        const [leastW, leastH] = Math.min(w, h) < 600 ? [28, 40] : [44, 44];
        assert.ok(keysShown && keyW >= leastW && keyH >= leastH && playerW >= 88 && playerH >= 56,
            `${name}: keys ${keyW}x${keyH}, player buttons ${playerW}x${playerH}`);
        const { board, words: onKeys, players } = p.labels;
        assert.ok(board >= 14 && board <= 30 && onKeys >= 14 && onKeys <= board && players >= 14 && players <= 56, name);
    }
});

test('the word lists\' button is short only where no margin beside the largest picture holds it', () => {
    const cases = [
        // width, height, short
        [1366, 768, false],  // room at the sides
        [1920, 1080, false],
        [390, 844, false],   // room above
        [1280, 800, true],   // 107 pixels at each side, the name needs 126
        [1024, 768, true],   // no margin at all
        [844, 390, false],
    ];
    for (const [w, h, short] of cases) {
        for (const keysShown of [false, true]) {
            assert.equal(plan(w, h, keysShown).wordsShort, short, `${w}x${h}, keys ${keysShown ? 'shown' : 'hidden'}`);
        }
    }
});

test('of two layouts as large, the first stays: upright before beside', () => {
    // A room rule that gives every area the same picture: every layout is
    // as large as every other.
    const same = () => ({ w: 300, h: 225 });
    const p = planLayout({ width: 800, height: 800, keysShown: true, words, sizes, pictureRoom: same });
    assert.equal(p.name, 'upright');
});

test('the share button stands beside the picture, or where no margin holds it on the results\' empty cells', () => {
    // "Deel" as DejaVu Sans draws it in the page's button.
    const share = { w: 66, h: sizes.button };
    const onPicture = [];
    for (const [name, w, h, keysShown] of screens) {
        const p = planLayout({ width: w, height: h, keysShown, words, share, sizes, pictureRoom });
        const at = { ...p.share, ...share };
        const button = p.wordsShort ? words.short : words.long;
        const others = [{ ...p.toggle, w: sizes.button, h: sizes.button },
            { x: w - sizes.edge - button.w, y: sizes.edge, w: button.w, h: button.h }, ...(keysShown ? [p.board, p.players] : [])];
        assert.ok(inside(at, w, h), `${name}: on the screen (${JSON.stringify(at)})`);
        for (const o of others) assert.ok(!overlap(at, o), `${name}: ${JSON.stringify(at)} on ${JSON.stringify(o)}`);
        const picture = pictureIn(p.stage);
        if (overlap(at, picture)) {
            const e = kResultsEmpty;
            const empty = { x: picture.x + e.x * picture.w, y: picture.y + e.y * picture.h, w: e.w * picture.w, h: e.h * picture.h };
            assert.ok(inside({ ...at, x: at.x - empty.x, y: at.y - empty.y }, empty.w, empty.h), `${name}: on the empty cells`);
            onPicture.push(name);
        }
        assert.equal(planLayout({ width: w, height: h, keysShown, words, sizes, pictureRoom }).share, null, `${name}: none unasked`);
    }
    // Only a strip of buttons as narrow as the toggle leaves it no margin.
    assert.deepEqual(onPicture, ['a 4:3 screen without the keys']);
});
