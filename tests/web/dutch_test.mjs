// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page tells what it refuses in Dutch only: a word list refused for
// each reason the parser has, a damaged link of every kind and a notice
// about the address show their reasons, and none of their text holds a
// word of the program's English (the catalogue's msgids); so does the end
// of a game whose code was aborted.
//   node dutch_test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { deflateRawSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import { launch } from './browser.mjs';
import { englishIn, englishWords } from './english.mjs';
import { anywhere, pageUrl, screenText } from './harness.mjs';
import { until } from './until.mjs';

const kLimit = 1024 * 1024;
const base64url = (bytes) => Buffer.from(bytes).toString('base64url');


// Everything the page shows in text beside the game's own screen: the word
// lists' panel and dialog, the notice and the end, as far as they are seen.
const shownText = (page) => page.evaluate(() => ['words', 'notice', 'ending'].map((id) => document.getElementById(id))
    .filter((e) => e.getClientRects().length > 0).map((e) => e.innerText).join('\n'));
const problemShown = (page) => page.evaluate(() => {
    const problem = document.getElementById('words-problem');
    return problem.hidden ? null : problem.innerText;
});

let browser;
before(async () => {
    browser = await launch();
});
after(() => browser.close());

async function open(t, address = pageUrl + '?mute', init = null) {
    const context = await browser.newContext();
    t.after(() => context.close());
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    t.after(() => assert.deepEqual(errors, [], 'no error on the page'));
    await page.goto(address);
    await until(() => screenText(page), anywhere('Kies een mogelijkheid'), 'the title screen');
    return page;
}

function assertDutch(text, ...expected) {
    for (const e of expected) assert.ok(text.includes(e), `"${e}" in:\n${text}`);
    assert.deepEqual(englishIn(text), [], text);
}

test('the catalogue gives English to look for', () => {
    for (const word of ['too', 'short', 'cannot', 'the', 'game', 'did', 'not']) assert.ok(englishWords.has(word), word);
    // "letters" is Dutch as well.
    assert.deepEqual(englishIn('fout.txt:2: too short: "ijs" has 2 letters (YS); the game did not start'),
        ['too', 'short', 'has', 'the', 'game', 'did', 'not']);
});

// Each reason a list is refused for, in a file given to the panel.
const kLists = [
    {
        name: 'words too short and too long, and lines that are no word',
        bytes: Buffer.concat([Buffer.from('kerstboom\nijs\naardappelschilmesje\nkerst boom\n<b>vet</b>\nkerstb\u03bfom\n'),
            Buffer.from([0x6b, 0xff, 0x0a])]),
        expected: ['te kort: "ijs" heeft 2 letters (YS)', 'te lang', 'een spatie in het woord', 'geen letter',
            'geen letter A tot Z', 'geen geldige UTF-8', 'regels kunnen geen woord zijn; de lijst wordt niet gebruikt'],
    },
    { name: 'more bad lines than are told', bytes: Buffer.from('kat\n'.repeat(40)), expected: ['... en nog', 'regels'] },
    { name: 'no words', bytes: Buffer.from('# week 12\n\n'), expected: ['er staan geen woorden in'] },
    { name: 'larger than 1 MB', bytes: Buffer.alloc(kLimit + 1, 'kerstboom\n'), expected: ['groter dan 1 MB'] },
    { name: 'more than 100000 lines', bytes: Buffer.from('\n'.repeat(100001)), expected: ['meer dan 100.000 regels'] },
];
for (const c of kLists) {
    test(`a list refused for ${c.name} is told in Dutch`, async (t) => {
        const page = await open(t);
        await page.click('#words-open');
        await page.setInputFiles('#words-file', { name: 'fout.txt', mimeType: 'text/plain', buffer: c.bytes });
        await until(() => problemShown(page), (p) => p !== null, 'the problem shown');
        assertDutch(await shownText(page), 'Met deze lijst kan niet gespeeld worden', ...c.expected);
    });
}

// Each way a link is damaged, opened as the page's address.
const kLinks = [
    { name: 'not base64url', fragment: '#woorden=d!!!', expected: ['De link is beschadigd'] },
    { name: 'of no known form', fragment: `#woorden=x${base64url('kerstboom\n')}`, expected: ['De link is beschadigd'] },
    { name: 'not deflate', fragment: `#woorden=d${base64url('kerstboom')}`, expected: ['De link is beschadigd'] },
    { name: 'too large', fragment: `#woorden=t${base64url(Buffer.alloc(kLimit + 1, 'a'))}`, expected: ['groter dan 1 MB'] },
    {
        name: 'unpacking to more than 1 MB',
        fragment: `#woorden=d${base64url(deflateRawSync(Buffer.alloc(8 * kLimit, 'a')))}`,
        expected: ['groter dan 1 MB'],
    },
    {
        name: 'holding a list that cannot be played',
        fragment: `#woorden=t${base64url('kerstboom\nijs\n')}`,
        expected: ['Met de woorden in de link kan niet gespeeld worden', 'te kort'],
    },
    {
        name: 'in a browser that cannot unpack',
        fragment: `#woorden=d${base64url(deflateRawSync(Buffer.from('kerstboom\n')))}`,
        init: () => { delete window.DecompressionStream; },
        expected: ['kan de woorden in de link niet uitpakken'],
    },
];
for (const c of kLinks) {
    test(`a link ${c.name} is told in Dutch`, async (t) => {
        const page = await open(t, pageUrl + '?mute' + c.fragment, c.init);
        await until(() => problemShown(page), (p) => p !== null, 'the problem shown');
        assertDutch(await shownText(page), ...c.expected, 'Je speelt met de ingebouwde woorden');
    });
}

test('settings in the address the page does not know are told in Dutch', async (t) => {
    const page = await open(t, pageUrl + '?volume=hard&foo');
    await until(() => page.evaluate(() => !document.getElementById('notice').hidden), (s) => s, 'the notice');
    assertDutch(await shownText(page), 'De instelling volume in het adres', "De instelling 'foo' in het adres bestaat niet");
});

test('a game whose code was aborted ends in Dutch, with a fresh copy of the page offered', async (t) => {
    const page = await open(t);
    // Emscripten's abort, as std::abort or a failed allocation calls it.
    await page.evaluate(() => abort('test')).catch(() => {});
    await until(() => page.evaluate(() => !document.getElementById('ending').hidden), (s) => s, 'the end');
    assertDutch(await shownText(page), 'LETTERJAGT kan niet verder door een fout in de pagina zelf. Haal de pagina opnieuw op.',
        'Pagina opnieuw laden');
});
