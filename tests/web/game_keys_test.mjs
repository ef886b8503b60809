// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// What the game's side of the page tells the page's own buttons and taps,
// in headless Chromium: what the game awaits (lj.awaited, lj.awaiting),
// the key of a player's button (lj.playerKey) and of a tap on the picture's
// cell (lj.tapKey). A game is started by taps alone; a player's button
// buzzes and then types nothing; after the end nothing gives a key.
//   node game_keys_test.mjs BUILD_DIR
import { launch } from './browser.mjs';
import { anywhere, check, finish, pageUrl, waitForScreen } from './harness.mjs';

const browser = await launch();
try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => check(false, `no error on the page: ${e.message}`));
    await page.goto(pageUrl + '?mute');
    await waitForScreen(page, 'the title screen', anywhere('Kies een mogelijkheid'));
    const lj = (f, ...args) => page.evaluate(({ f, args }) => Module.lj[f](...args), { f, args });
    const awaited = () => page.evaluate(() => Module.lj.awaited);
    // The hook may ask for a button's key there and then.
    await page.evaluate(() => {
        window.__awaited = [];
        Module.lj.awaiting = (what) => window.__awaited.push(`${what}:${Module.lj.playerKey(1)}`);
    });

    check(await awaited() === 'menu', `the menu is awaited (${await awaited()})`);
    const taps = [[15, 31, '1'], [15, 75, '1'], [16, 40, '2'], [17, 5, '9'], [15, 4, ''], [7, 20, ''], [20, 35, ''], [0, 0, ''], [26, 81, '']];
    for (const [row, column, key] of taps) {
        const got = await lj('tapKey', row, column);
        check(got === key, `a tap on row ${row}, column ${column} of the main menu gives "${key}" (${got})`);
    }
    for (const [row, next] of [[15, 'Kies het aantal spelers'], [16, 'Kies het spelniveau'], [13, 'DRUK OP DE VOLGENDE TOETS']]) {
        await page.evaluate((row) => Module.lj.pressKey(Module.lj.tapKey(row, 40)), row);
        await waitForScreen(page, `a tap on row ${row}: ${next}`, anywhere(next));
    }
    await page.waitForFunction(() => Module.lj.awaited === 'players');
    check(await lj('tapKey', 10, 40) === '', 'a tap on the field gives nothing');
    check(await lj('playerKey', 2) === '2', 'player 2\'s button is his key in the search');
    await page.evaluate(() => Module.lj.pressKey(Module.lj.playerKey(1)));
    await waitForScreen(page, 'player 1\'s button buzzed', anywhere('Woord:'));
    await page.waitForFunction(() => Module.lj.awaited === 'text');
    const keys = [await lj('playerKey', 1), await lj('playerKey', 2), await lj('playerKey', 3)];
    check(keys.join('') === '', `the players' buttons type nothing into the answer (${keys})`);
    check((await page.evaluate(() => window.__awaited)).join(' ') === 'players:1 menu:1 text:',
        `lj.awaiting hears each change (${await page.evaluate(() => window.__awaited)})`);

    await page.keyboard.press('Escape');
    await waitForScreen(page, 'the abort prompt', anywhere('Spel afbreken?'));
    check(await awaited() === 'menu', 'the prompt awaits the menus\' keys');
    await page.keyboard.press('j');
    await waitForScreen(page, 'the title screen again', anywhere('Kies een mogelijkheid'));
    await page.keyboard.press('9');
    await page.waitForSelector('#ending:not([hidden])');
    check(await lj('tapKey', 15, 40) === '' && await lj('playerKey', 1) === '', 'after the end nothing gives a key');
} finally {
    await browser.close();
}
finish();
