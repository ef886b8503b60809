// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The player's own words on the page, in a real browser: a list picked,
// dropped or pasted (a good one plays, a bad one is told line by line, as
// text; a name shown safely either way), kept across a reload until the
// built-in words are chosen again; a link made by the page, opened
// elsewhere, asks first and then plays its words in every round (the ten
// rounds on a virtual clock, one on the real one); links that are damaged,
// too large or a zip bomb. The controls stay beside the picture and keep
// the game's keys apart.
//   node words_test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { after, describe, test } from 'node:test';
import { deflateRawSync } from 'node:zlib';
import { browserAt, closeBrowsers } from './browser.mjs';
import {
    anywhere, expectedTitle, flow, newContext, newPage, pageUrl, startGame, waitFor, waitForPage, waitForPicture, waitForScreen, waitForText,
    wordsInPlay,
} from './harness.mjs';

const title = expectedTitle();
const kLimit = 1024 * 1024;
const base64url = (bytes) => Buffer.from(bytes).toString('base64url');
const desktop = { viewport: { width: 1366, height: 768 } };

after(closeBrowsers);

// A page in a context of its own, closed when the test `t` ends.
async function open(t, url, { options = desktop, virtual = false, init = [] } = {}) {
    const context = await newContext(await browserAt(), options, { virtual, init });
    t.after(() => context.close());
    const page = await newPage(t, context);
    if (url) await page.goto(url);
    return page;
}

const text = (page, id) => page.evaluate((i) => document.getElementById(i).textContent, id);
const shown = (page, id) => page.evaluate((i) => {
    const e = document.getElementById(i);
    return !e.hidden && e.getClientRects().length > 0;
}, id);
const panelOpen = (page) => shown(page, 'words-panel');
const offerOpen = (page) => page.evaluate(() => document.getElementById('words-offer').open);
const builtIn = /^Je speelt met de ingebouwde woorden/;
const nextGame = ' Ze spelen vanaf het volgende spel.';
// What the panel says: the list in play, and the problem it shows (null
// when it shows none).
const panel = (page) => page.evaluate(() => ({
    now: document.getElementById('words-now').textContent,
    problem: document.getElementById('words-problem').hidden ? null : document.getElementById('words-report').textContent,
}));

// The three ways in, each with a good list and a bad one. The bad one
// names its lines as the terminal does (in Dutch), the file's name
// included, and shows them as text however they look.
const good = 'kerstboom\n# spelling, week 12\nVijfhonderd\n';
const bad = 'kerstboom\nkat\n<img src=x onerror="window.__ran=1">\n';
const tooShort = (name, line) => `${name}:${line}: te kort: "kat" heeft 3 letters; een woord heeft er 9 tot 12\n`;
const badReport = (name) => tooShort(name, 2) + `${name}:3: geen letter: '<' in "<img src=x onerror="window.__ran=1">"\n` +
    `${name}: 2 regels kunnen geen woord zijn; de lijst wordt niet gebruikt\n`;
const oneBadLine = (name) => `${name}: 1 regel kan geen woord zijn; de lijst wordt niet gebruikt\n`;
async function pick(page, name, content) {
    await page.setInputFiles('#words-file', { name, mimeType: 'text/plain', buffer: Buffer.from(content) });
}
// Dropped onto the picture, from outside the page.
async function drop(page, name, content) {
    await page.evaluate(([n, c]) => {
        const data = new DataTransfer();
        data.items.add(new File([c], n, { type: 'text/plain' }));
        for (const type of ['dragenter', 'dragover', 'drop']) {
            document.getElementById('screen').dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true }));
        }
    }, [name, content]);
}
async function paste(page, name, content) {
    await page.fill('#words-text', content);
    await page.click('#words-use');
}
// Each wait below is for what this list must show (its own name, its own
// report), never for text an earlier list may have left.
const reportOf = (page, report) => waitFor(page, () => panel(page), (p) => p.problem === report);
const inPlay = (page, now) => waitFor(page, () => panel(page), (p) => p.now === now && p.problem === null);

const rects = (page) => page.evaluate(() => [document.getElementById('screen'), document.getElementById('words-open')]
    .map((e) => e.getBoundingClientRect().toJSON()));
const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;

// The tests below share nothing but the browser (and the link, made once),
// so that four at a time can run.
describe('the player\'s own words', { concurrency: 4 }, () => {
    test('the button beside the picture at any size, and the panel keeps its keys from the game', async (t) => {
        const page = await open(t, pageUrl);
        await waitForPicture(page, title);
        await waitForText(page, 'words-now', builtIn);

        // In a corner where one is free, else shorter, else in a strip of its
        // own; and only as much smaller as the strip takes (600x400 has room
        // beside the picture for a short one).
        for (const [w, h, pictureHeight] of [[1366, 768, 768], [1280, 900, 900], [600, 400, 400], [800, 600, 555], [600, 800, 450]]) {
            await t.test(`${w}x${h}: the button beside a picture ${pictureHeight} high`, async () => {
                await page.setViewportSize({ width: w, height: h });
                await waitForPage(page, (ph) => document.getElementById('screen').getBoundingClientRect().height === ph, pictureHeight);
                const [picture, button] = await rects(page);
                assert.ok(apart(picture, button) && button.height >= 44,
                    `the button (${JSON.stringify(button)}) beside the picture (${JSON.stringify(picture)})`);
            });
        }
        await page.setViewportSize(desktop.viewport);

        const step = flow(t);
        await step('Enter and space on the picture leave the controls alone', async () => {
            assert.ok(!(await panelOpen(page)), 'the panel starts closed');
            await page.keyboard.press('Enter');
            await page.keyboard.press(' ');
            assert.ok(!(await panelOpen(page)));
            assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
        });
        await step('keys typed into the text box arrive there', async () => {
            await page.click('#words-open');
            assert.ok(await panelOpen(page), 'the button opens the panel');
            await page.focus('#words-text');
            await page.keyboard.type('12 9\tx');
            await page.keyboard.press('Backspace');
            assert.equal(await page.inputValue('#words-text'), '12 9\t');
        });
        // Were a 1 typed there the game's, the 2 below would choose two
        // players; were the Esc the game's, the PgDn would turn no page.
        await step('Esc closes the panel, and the picture has the keys', async () => {
            await page.keyboard.press('Escape');
            assert.ok(!(await panelOpen(page)));
            assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
        });
        await step('and none of the keys typed into the panel reached the game', async () => {
            await page.keyboard.press('2');
            await waitForScreen(page, anywhere('[PgDn] Volgende pagina'));
        });
        await step('nor its Esc', async () => {
            await page.click('#words-open');
            await page.keyboard.press('Escape');
            assert.ok(!(await panelOpen(page)));
            const first = (await waitForScreen(page, anywhere('[PgDn] Volgende pagina'))).join('\n');
            await page.keyboard.press('PageDown');
            await waitForScreen(page, (rows) => rows.join('\n') !== first && anywhere('[PgUp] Vorige pagina')(rows));
        });
    });

    test('a list picked, dropped or pasted', async (t) => {
        const page = await open(t, pageUrl);
        await waitForText(page, 'words-now', builtIn);
        await page.click('#words-open');
        for (const [how, into, name] of [['picked', pick, 'week12.txt'], ['dropped', drop, 'gesleept.txt'], ['pasted', paste, 'geplakt']]) {
            await t.test(`${how}: a bad list is told line by line, a good one plays`, async () => {
                await into(page, name, bad);
                await reportOf(page, badReport(name));
                assert.ok(await page.evaluate(() => document.querySelector('#words img') === null && window.__ran === undefined),
                    'a line that looks like HTML stays text');
                assert.match(await text(page, 'words-now'), builtIn, 'the list in play is unchanged');
                assert.equal(await wordsInPlay(page), '');

                await into(page, name, good);
                await inPlay(page, `Eigen woorden: ${name}, 2 woorden.${nextGame}`);
                assert.equal(await wordsInPlay(page), 'KERSTBOOM\nVYFHONDERD\n', 'the game gets its words, as the game spells them');
                await page.click('#words-builtin');
                await waitForText(page, 'words-now', builtIn);
            });
        }

        // Names shown as safely as the terminal shows them, good lists' and
        // bad ones', also once kept across a reload.
        const name = 'lijst\u001b[2J\u202e.txt';
        const safe = 'lijst\\x1B[2J\\u202E.txt';
        await t.test('a bad list\'s name with control characters, shown safely', async () => {
            await drop(page, name, 'kat\n');
            await reportOf(page, tooShort(safe, 1) + oneBadLine(safe));
        });
        await t.test('a good list\'s name with control and bidi characters, shown safely', async () => {
            await drop(page, name, good);
            await inPlay(page, `Eigen woorden: ${safe}, 2 woorden.${nextGame}`);
            await page.reload();
            await waitForText(page, 'words-now', `Eigen woorden: ${safe}, 2 woorden.`);
            await page.click('#words-open');
            await page.click('#words-builtin');
            await waitForText(page, 'words-now', builtIn);
        });
        // A file too large is read no further than it takes to tell.
        await t.test('a file over 1 MB: the terminal\'s message', async () => {
            await pick(page, 'groot.txt', 'kerstboom\n'.repeat(kLimit / 10 + 1));
            await reportOf(page, 'groot.txt: groter dan 1 MB; een woordenlijst is veel kleiner\n');
        });
    });

    test('a list is kept across a reload until the built-in words are chosen again', async (t) => {
        const page = await open(t, pageUrl);
        const step = flow(t);
        await step('a list chosen', async () => {
            await waitForText(page, 'words-now', builtIn);
            await page.click('#words-open');
            await pick(page, 'week12.txt', good);
            await inPlay(page, `Eigen woorden: week12.txt, 2 woorden.${nextGame}`);
        });
        await step('after a reload the list is still in play, from the start', async () => {
            await page.reload();
            await waitForText(page, 'words-now', 'Eigen woorden: week12.txt, 2 woorden.');
            assert.equal(await wordsInPlay(page), 'KERSTBOOM\nVYFHONDERD\n');
        });
        await step('the built-in words chosen: after a reload still those, nothing left in the browser', async () => {
            await page.click('#words-open');
            await page.click('#words-builtin');
            await waitForText(page, 'words-now', builtIn);
            await page.reload();
            // The text is empty until the page has read what it keeps.
            await waitForText(page, 'words-now', builtIn);
            assert.equal(await page.evaluate(() => localStorage.length), 0);
        });
    });

    // The link the page makes of a list of one word, made in `page`.
    async function makeLink(page) {
        await page.click('#words-open');
        await paste(page, 'geplakt', 'kerstboom\n');
        await inPlay(page, `Eigen woorden: geplakt, 1 woord.${nextGame}`);
        await page.click('#words-link');
        return waitForPage(page, () => document.getElementById('words-url').value);
    }
    // The link, made once by the first test that asks.
    let link = null;
    const theLink = (t) => (link ??= open(t, pageUrl).then(makeLink));
    const kerstboomOffer = '1 woord uit de link';

    test('a link made by the page', async (t) => {
        const page = await open(t, pageUrl);
        const step = flow(t);
        let made = '';
        await step('it carries the list compressed', async () => {
            made = await makeLink(page);
            assert.ok(made.startsWith(pageUrl + '#woorden=d'), made.slice(pageUrl.length));
        });
        // Opened in the same tab, where only the fragment changes.
        await step('opened in the same page, it asks too', async () => {
            await page.evaluate((l) => { location.href = l; }, made);
            await waitForPage(page, () => document.getElementById('words-offer').open);
            assert.equal(await text(page, 'words-offer-title'), kerstboomOffer);
        });
        await step('Esc there says no, and the fragment is gone', async () => {
            await page.keyboard.press('Escape');
            await waitForPage(page, () => !document.getElementById('words-offer').open && !location.hash);
            await waitForText(page, 'words-now', `Eigen woorden: geplakt, 1 woord.${nextGame}`);
        });
    });

    // Opened in another browser: nothing plays before the person agrees. The
    // game then hides the link's word in every round; its ten rounds take
    // minutes on the page's clock, and a second on the test's.
    test('the link in another browser: asked first, then its word in every round', async (t) => {
        const pupil = await open(t, await theLink(t), { virtual: true });
        const step = flow(t);
        await step('the link offers "1 woord uit de link", and plays nothing yet', async () => {
            await waitForPage(pupil, () => document.getElementById('words-offer').open);
            assert.equal(await text(pupil, 'words-offer-title'), kerstboomOffer);
            assert.equal(await wordsInPlay(pupil), '');
            assert.ok(!(await shown(pupil, 'words-offer-list')), 'the words are not shown unasked');
        });
        await step('"Bekijk ze" shows them', async () => {
            await pupil.click('#words-offer-show');
            assert.ok(await shown(pupil, 'words-offer-list'));
            assert.equal(await text(pupil, 'words-offer-list'), 'KERSTBOOM');
        });
        await step('"Speel ze" takes them, the fragment is gone, the picture has the keys', async () => {
            await pupil.click('#words-offer-play');
            await waitForText(pupil, 'words-now', 'Eigen woorden: link, 1 woord.');
            await waitForPage(pupil, () => !location.hash);
            assert.equal(await pupil.evaluate(() => document.activeElement.id), 'screen');
        });
        await step('a game of one player', () => startGame(pupil));
        for (let round = 1; round <= 10; round++) {
            await step(`round ${round}: KERSTBOOM is the word`, async () => {
                // Its number at the top and the points at stake in their box.
                await waitForScreen(pupil, (rows) => new RegExp(`Woord :\\s*${round}\\b`).test(rows[1]) && /\d/.test(rows[22].slice(60, 76)),
                    { within: 20000, step: 250 });
                await pupil.keyboard.press('1');
                await waitForScreen(pupil, anywhere('Woord:'));
                await pupil.keyboard.type('kerstboom');
                await pupil.keyboard.press('Enter');
                await waitForScreen(pupil, anywhere('G O E D'), { within: 10000, step: 250 });
            });
        }
        await step('the results', () => waitForScreen(pupil, anywhere('Druk op een toets'), { within: 20000, step: 250 }));

        // Saying no keeps the words this browser had.
        await step('"Niet spelen" keeps the words of before', async () => {
            await pupil.goto(pageUrl + '#woorden=t' + base64url('sneeuwbal\nvijfhonderd\n'));
            await waitForPage(pupil, () => document.getElementById('words-offer').open);
            assert.equal(await text(pupil, 'words-offer-title'), '2 woorden uit de link', 'the words as they are (no compression)');
            await pupil.click('#words-offer-no');
            await waitForText(pupil, 'words-now', 'Eigen woorden: link, 1 woord.');
            assert.equal(await wordsInPlay(pupil), 'KERSTBOOM\n');
        });
        // A link that a mail app added its parameter to, and a setting the
        // page does not know: the page starts, names only the setting, and
        // offers the link's words.
        await step('a link with a mail app\'s parameter and an unknown setting: the setting is named, the words offered', async () => {
            await pupil.goto(pageUrl + '?utm_source=mail&foo=1#woorden=t' + base64url('sneeuwbal\n'));
            await waitForPage(pupil, () => document.getElementById('words-offer').open);
            assert.equal(await text(pupil, 'words-offer-title'), kerstboomOffer);
            const told = await pupil.evaluate(() => [...document.querySelectorAll('#notice p')].map((p) => p.textContent));
            assert.ok(told.length === 1 && told[0].startsWith('De instelling \'foo\' in het adres bestaat niet'), told.join(' | '));
            await pupil.click('#words-offer-no');
        });
    });

    test('a round with the link\'s word on the real clock', async (t) => {
        const pupil = await open(t, await theLink(t));
        await waitForPage(pupil, () => document.getElementById('words-offer').open);
        await pupil.click('#words-offer-play');
        await startGame(pupil);
        await waitForScreen(pupil, (rows) => /Woord :\s*1\b/.test(rows[1]) && /\d/.test(rows[22].slice(60, 76)));
        await pupil.keyboard.press('1');
        await waitForScreen(pupil, anywhere('Woord:'));
        await pupil.keyboard.type('kerstboom');
        await pupil.keyboard.press('Enter');
        // The verdict's first letter: G of GOED, not F of FOUT.
        await waitForScreen(pupil, (rows) => rows[22][25] === 'G');
    });

    test('a browser without deflate-raw makes links that every browser reads', async (t) => {
        const old = await open(t, pageUrl, { init: [[() => { delete window.CompressionStream; }]] });
        await old.click('#words-open');
        await paste(old, 'geplakt', 'sneeuwbal\n');
        await inPlay(old, `Eigen woorden: geplakt, 1 woord.${nextGame}`);
        await old.click('#words-link');
        const plain = await waitForPage(old, () => document.getElementById('words-url').value);
        assert.equal(plain, pageUrl + '#woorden=t' + base64url('SNEEUWBAL\n'));
    });

    // Links that cannot be played: a clear message, and the built-in words.
    test('links that cannot be played', async (t) => {
        // The bomb: 300 MB of one letter, packed into 300 kB.
        const bomb = deflateRawSync(Buffer.alloc(300 * kLimit, 'A'));
        const oversized = deflateRawSync(Buffer.from('KERSTBOOM\n'.repeat(kLimit / 10 + 1)));
        const whole = deflateRawSync(Buffer.from('KERSTBOOM\nSNEEUWBAL\n'));
        // What the page hands an unpacker, and what it takes from one.
        const counting = () => {
            window.__fed = 0;
            window.__read = 0;
            const write = WritableStreamDefaultWriter.prototype.write;
            WritableStreamDefaultWriter.prototype.write = function (chunk) {
                window.__fed += chunk.length;
                return write.call(this, chunk);
            };
            const read = ReadableStreamDefaultReader.prototype.read;
            ReadableStreamDefaultReader.prototype.read = async function () {
                const r = await read.call(this);
                if (r.value) window.__read += r.value.length;
                return r;
            };
        };
        const damaged = 'De link is beschadigd: de woorden erin zijn niet te lezen. Je speelt met de ingebouwde woorden.';
        const tooLarge = 'De woorden in de link zijn samen groter dan 1 MB; een woordenlijst is veel kleiner. ' +
            'Je speelt met de ingebouwde woorden.';
        const cases = [
            ['not base64url', 'd!!!!', damaged],
            ['an unknown form', 'x' + base64url(whole), damaged],
            ['empty', '', damaged],
            ['not deflate', 'd' + base64url('KERSTBOOM\n'), damaged],
            ['cut short', 'd' + base64url(whole.subarray(0, whole.length - 3)), damaged],
            ['with bytes after its end', 'd' + base64url(Buffer.concat([whole, Buffer.from('xyz')])), damaged],
            ['over 1 MB once unpacked', 'd' + base64url(oversized), tooLarge],
            ['a zip bomb', 'd' + base64url(bomb), tooLarge],
            ['over 1 MB as it is', 't' + base64url(Buffer.alloc(kLimit + 1, 'A')), tooLarge],
        ];
        for (const [what, fragment, message] of cases) {
            await t.test(`a link ${what}: a clear message, nothing offered, the game runs`, async (s) => {
                const p = await open(s, null, { init: [[counting]] });
                await p.goto(pageUrl + '#woorden=' + fragment);
                await waitForText(p, 'words-problem-text', message);
                assert.equal(await wordsInPlay(p), '');
                assert.ok(!(await offerOpen(p)));
                if (what === 'a zip bomb') {
                    // An unpacker given all of it at once may unpack all of it
                    // before the page can stop it.
                    const [fed, read] = await p.evaluate(() => [window.__fed, window.__read]);
                    assert.ok(fed <= 8 * 1024 && read <= kLimit + 64 * 1024,
                        `the bomb was unpacked no further than the limit: ${fed} of its ${bomb.length} bytes unpacked, to ${read} bytes`);
                }
                await waitForPicture(p, title);
            });
        }
    });

    test('a list in a link with bad lines is told as a file\'s would be', async (t) => {
        const p = await open(t, pageUrl + '#woorden=t' + base64url('kerstboom\nkat\n'));
        await reportOf(p, tooShort('link', 2) + oneBadLine('link'));
    });

    // On a phone: the button beside the picture, touched, and the panel
    // within the screen.
    test('on a phone', async (t) => {
        const phone = await open(t, pageUrl,
            { options: { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 } });
        await waitForPicture(phone, title);
        await t.test('the button beside the picture, big enough to touch', async () => {
            const [picture, button] = await rects(phone);
            assert.ok(apart(picture, button) && button.height >= 44, `${JSON.stringify(button)} beside ${JSON.stringify(picture)}`);
        });
        await t.test('a touch opens the panel, which fits the phone\'s width, and closes it', async () => {
            await phone.tap('#words-open');
            assert.ok(await panelOpen(phone));
            const box = await phone.evaluate(() => document.getElementById('words-panel').getBoundingClientRect().toJSON());
            assert.ok(box.left >= 0 && box.right <= 390, `${box.left}..${box.right}`);
            await phone.tap('#words-close');
            assert.ok(!(await panelOpen(phone)));
        });
        await t.test('the phone turned on its side: the button still beside the picture', async () => {
            await phone.setViewportSize({ width: 844, height: 390 });
            // The picture beside the keys on the screen, as tall as they leave it.
            await waitForPage(phone, () => document.getElementById('screen').getBoundingClientRect().height > 380);
            const [picture, button] = await rects(phone);
            assert.ok(apart(picture, button), `${JSON.stringify(button)} beside ${JSON.stringify(picture)}`);
        });
    });
});
