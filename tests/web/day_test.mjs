// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The game of the day and a chosen game on the page, in headless Chromium:
// the first field read back from the screen is the one the native program
// plays (the same literal rows as tests/daily_test.cpp), and the day's game
// follows the browser's local date.
//   node day_test.mjs BUILD_DIR
import { instrument, launch } from './browser.mjs';
import { anywhere, check, finish, pageUrl, screenText, waitForScreen } from './harness.mjs';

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
    await waitForScreen(page, `${query}: the main menu`, anywhere('Kies een mogelijkheid'));
    await page.keyboard.press('1');
    await waitForScreen(page, 'the player-count menu', anywhere('Kies het aantal spelers'));
    await page.keyboard.press(String(players));
    await waitForScreen(page, 'the level menu', anywhere('Kies het spelniveau'));
    await page.keyboard.press(String(level));
    await waitForScreen(page, 'the search', anywhere('DRUK OP DE VOLGENDE TOETS'));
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

const browser = await launch();
try {
    // A time zone of its own, so that the day is the same wherever the test runs.
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, timezoneId: 'Europe/Amsterdam' });
    await context.addInitScript(instrument);
    const page = await context.newPage();
    page.on('pageerror', (e) => check(false, `no error on the page: ${e.message}`));

    const chosen = await firstField(page, '?zaad=2026', 3);
    if (!check(JSON.stringify(chosen) === JSON.stringify(kGame2026Level3), '?zaad=2026 at level 3: the field the native program plays'))
        console.log(chosen.join('\n'));
    const trio = await firstField(page, '?zaad=2026&mute', 3, 3);
    check(JSON.stringify(trio) === JSON.stringify(kGame2026Level3), 'with three players, the same field');

    // 14 March 2026, late in the evening there; an hour later it is 15 March
    // there, but still 14 March in UTC.
    await page.clock.setFixedTime(new Date('2026-03-14T23:30:00+01:00'));
    const day = await firstField(page, '?dag', 3);
    if (!check(holds(day, 'DOORNROOSJE'), '?dag on 14 March 2026 at level 3: its first word, DOORNROOSJE, in the field'))
        console.log(day.join('\n'));
    const number = await firstField(page, '?zaad=20260314', 3);
    check(JSON.stringify(day) === JSON.stringify(number), 'the game of the day is the game of its number, 20260314');
    await page.clock.setFixedTime(new Date('2026-03-15T00:30:00+01:00'));
    const next = await firstField(page, '?dag', 3);
    check(JSON.stringify(next) !== JSON.stringify(day), 'an hour later, 15 March there (14 March in UTC), another game: the date is the local one');
} finally {
    await browser.close();
}
finish();
