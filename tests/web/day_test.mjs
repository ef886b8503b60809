// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The game of the day and a chosen game on the page, in headless Chromium:
// the first field read back from the screen is the one the native program
// plays (the same literal rows as tests/daily_test.cpp), and the day's game
// follows the browser's local date.
//   node day_test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { browserAt, closeBrowsers } from './browser.mjs';
import { newContext, newPage, pageUrl, screenText, startGame } from './harness.mjs';

// Game 2026 at level 3: its first word, BROMFIETS, and field.
const kGame2026Level3 = [
    'OEZYXLHCVNIECLKLMDFJYMOK',
    'FIXVLGACKZUYILSQGWVNOYXE',
    'KRGRDGXMMYABROMFIETSAAAS',
    'MPLVBALIWSDEWILTCEPPKNTA',
    'ODKDVBZNHUYLUIALIZEQGRMX',
    'OHZQLNZXKYLPIJDACLCDISGS',
    'PWNKFKLRGJGJCDOJGIEMPJLC',
    'SIIQIUZWMDJXMGOBJCEAMOIT',
    'RCIXTPFEAXZXLQPALODCPBOA',
    'VCHCFPXDRJJKAFLNVNAENRBC',
    'PCSFWBNQMVEOAXBSMWEEXWKI',
    'AMTYPPRIYSTVNVQRQXDAFLLL',
];

// The letter field of the first round at `level` for `players`, as the
// screen shows it: rows 4-15, a letter in every second column, centred.
async function firstField(page, query, level, players = 1) {
    await page.goto(pageUrl + query);
    await startGame(page, { players, level });
    const width = level <= 2 ? 12 : level <= 4 ? 24 : 36;
    const rows = (await screenText(page)).slice(3, 15);
    return rows.map((r) => Array.from({ length: width }, (_, c) => r[2 * (c + 1) + 39 - width - 1]).join(''));
}

// Whether `word` runs through `field` straight in any of the eight ways.
function holds(field, word) {
    for (let r = 0; r < field.length; r++) {
        for (let c = 0; c < field[r].length; c++) {
            for (const [dr, dc] of [[0, 1], [1, 1], [1, 0], [1, -1], [0, -1], [-1, -1], [-1, 0], [-1, 1]]) {
                if ([...word].every((ch, i) => field[r + i * dr]?.[c + i * dc] === ch)) return true;
            }
        }
    }
    return false;
}

after(closeBrowsers);

// A page whose time zone is its own, so that the day is the same wherever
// the test runs.
async function open(t) {
    const context = await newContext(await browserAt(), { viewport: { width: 1280, height: 900 }, timezoneId: 'Europe/Amsterdam' });
    t.after(() => context.close());
    return newPage(t, context);
}

test('?zaad=2026 at level 3: the field the native program plays, with one player or three', async (t) => {
    const page = await open(t);
    assert.deepEqual(await firstField(page, '?zaad=2026', 3), kGame2026Level3);
    assert.deepEqual(await firstField(page, '?zaad=2026&mute', 3, 3), kGame2026Level3);
});

test('?dag: the game of the browser\'s local date', async (t) => {
    const page = await open(t);
    // 14 March 2026, late in the evening there; an hour later it is 15 March
    // there, but still 14 March in UTC.
    await page.clock.setFixedTime(new Date('2026-03-14T23:30:00+01:00'));
    const day = await firstField(page, '?dag', 3);
    assert.ok(holds(day, 'DOORNROOSJE'), `on 14 March 2026 at level 3 its first word, DOORNROOSJE, is in the field:\n${day.join('\n')}`);
    assert.deepEqual(await firstField(page, '?zaad=20260314', 3), day, 'the game of the day is the game of its number, 20260314');
    await page.clock.setFixedTime(new Date('2026-03-15T00:30:00+01:00'));
    assert.notDeepEqual(await firstField(page, '?dag', 3), day, 'an hour later, 15 March there (14 March in UTC), another game');
});
