// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The player's own words on the page, in a real browser: a list picked,
// dropped or pasted (a good one plays, a bad one is told line by line, as
// text), kept across a reload until the built-in words are chosen again; a
// link made by the page, opened elsewhere, asks first and then plays its
// words in every round; links that are damaged, too large or a zip bomb.
// The controls stay beside the picture and keep the game's keys apart.
//   node words_test.mjs BUILD_DIR
import { deflateRawSync } from 'node:zlib';
import { launch } from './browser.mjs';
import {
    anywhere, check, expectedTitle, finish, pageUrl, screenText, waitForPicture, waitForScreen,
} from './harness.mjs';

const title = expectedTitle();
const kLimit = 1024 * 1024;
const base64url = (bytes) => Buffer.from(bytes).toString('base64url');

const browser = await launch();
const contexts = [];
async function newPage(options = { viewport: { width: 1366, height: 768 } }, init = null) {
    const context = await browser.newContext(options);
    contexts.push(context);
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    page.on('pageerror', (e) => check(false, `no error on the page: ${e.message}`));
    return page;
}
const text = (page, id) => page.evaluate((i) => document.getElementById(i).textContent, id);
const waitForText = async (page, id, pattern, what) => {
    try {
        await page.waitForFunction(([i, p]) => new RegExp(p).test(document.getElementById(i).textContent), [id, pattern.source],
            { timeout: 10000 });
        return check(true, what);
    } catch {
        return check(false, `${what} (#${id}: ${JSON.stringify(await text(page, id))})`);
    }
};
const shown = (page, id) => page.evaluate((i) => {
    const e = document.getElementById(i);
    return !e.hidden && e.getClientRects().length > 0;
}, id);
const panelOpen = (page) => shown(page, 'words-panel');
// The list the game takes at the start of the next game.
const playedWords = (page) => page.evaluate(() => Module.page.words());
const builtIn = /^Je speelt met de ingebouwde woorden/;

// The three ways in, each with a good list and a bad one. The bad one
// names its lines as the terminal does, the file's name included, and
// shows them as text however they look.
const good = 'kerstboom\n# spelling, week 12\nVijfhonderd\n';
const bad = 'kerstboom\nkat\n<img src=x onerror="window.__ran=1">\n';
const badReport = (name) => `${name}:2: te kort: "kat" heeft 3 letters; een woord heeft er 9 tot 12\n` +
    `${name}:3: geen letter: '<' in "<img src=x onerror="window.__ran=1">"\n` +
    `${name}: 2 regels kunnen geen woord zijn; de lijst wordt niet gebruikt\n`;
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

try {
    const page = await newPage();
    await page.goto(pageUrl);
    await waitForPicture(page, 'the title screen', title);
    await waitForText(page, 'words-now', builtIn, 'at first the built-in words');

    // Beside the picture at any size: in a corner where one is free, else
    // shorter, else in a strip of its own; and only as much smaller as the
    // strip takes (600x400 has room beside the picture for a short one).
    const rects = () => page.evaluate(() => [document.getElementById('screen'), document.getElementById('words-open')]
        .map((e) => e.getBoundingClientRect().toJSON()));
    const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
    for (const [w, h, pictureHeight] of [[1366, 768, 768], [1280, 900, 900], [600, 400, 400], [800, 600, 555], [600, 800, 450]]) {
        await page.setViewportSize({ width: w, height: h });
        await page.waitForFunction((ph) => document.getElementById('screen').getBoundingClientRect().height === ph, pictureHeight,
            { timeout: 5000 }).catch(() => {});
        const [picture, button] = await rects();
        check(apart(picture, button) && picture.height === pictureHeight && button.height >= 44,
            `${w}x${h}: the button (${button.width}x${button.height}) beside the picture (${picture.width}x${picture.height})`);
    }
    await page.setViewportSize({ width: 1366, height: 768 });
    check(!(await panelOpen(page)), 'the panel starts closed');
    await page.keyboard.press('Enter');
    await page.keyboard.press(' ');
    check(!(await panelOpen(page)) && await page.evaluate(() => document.activeElement.id === 'screen'),
        'Enter and space on the picture leave the controls alone');

    // Typing into the text box types there and nowhere else: "1" would
    // start a game.
    await page.click('#words-open');
    check(await panelOpen(page), 'the button opens the panel');
    await page.focus('#words-text');
    await page.keyboard.type('12 9\tx');
    await page.keyboard.press('Backspace');
    check(await page.inputValue('#words-text') === '12 9\t', 'keys typed into the text box arrive there');
    await waitForPicture(page, 'and not in the game', title);

    for (const [how, into, name] of [['picked', pick, 'week12.txt'], ['dropped', drop, 'gesleept.txt'], ['pasted', paste, 'geplakt']]) {
        await into(page, name, bad);
        // Its own report: the one of the list before stays in the (hidden)
        // element until this one has been read.
        await waitForText(page, 'words-report', new RegExp(`${name.replace('.', '\\.')}: 2 regels kunnen geen woord zijn`),
            `a bad list ${how}: its problems are shown`);
        check(await text(page, 'words-report') === badReport(name), `${how}: each bad line as the terminal tells it, in Dutch`);
        check(await page.evaluate(() => document.querySelector('#words img') === null && window.__ran === undefined),
            `${how}: a line that looks like HTML stays text`);
        check(builtIn.test(await text(page, 'words-now')) && await playedWords(page) === '', `${how}: the list in play is unchanged`);

        await into(page, name, good);
        await waitForText(page, 'words-now', new RegExp(`^Eigen woorden: ${name}, 2 woorden\\. Ze spelen vanaf het volgende spel`),
            `a good list ${how}: its name and its number of words`);
        check(!(await shown(page, 'words-problem')), `${how}: the problems of before are gone`);
        check(await playedWords(page) === 'KERSTBOOM\nVYFHONDERD\n', `${how}: the game gets its words, as the game spells them`);
        await page.click('#words-builtin');
        await waitForText(page, 'words-now', builtIn, `${how}: the built-in words again`);
    }
    // A name shown as safely as the terminal shows it; a file too large
    // is read no further than it takes to tell.
    await drop(page, 'lijst\u001b[2J\u202e.txt', 'kat\n');
    await waitForText(page, 'words-report', /^lijst\\x1B\[2J\\u202E\.txt:1: te kort/, 'a name with control characters, shown safely');
    await pick(page, 'groot.txt', 'kerstboom\n'.repeat(kLimit / 10 + 1));
    await waitForText(page, 'words-report', /^groot\.txt: groter dan 1 MB; een woordenlijst is veel kleiner\n$/,
        'a file over 1 MB: the terminal\'s message');

    // Kept across a reload, until the built-in words are chosen again.
    await pick(page, 'week12.txt', good);
    await waitForText(page, 'words-now', /week12\.txt, 2 woorden/, 'a list chosen');
    await page.reload();
    await waitForText(page, 'words-now', /^Eigen woorden: week12\.txt, 2 woorden\.$/, 'after a reload the list is still in play');
    check(await playedWords(page) === 'KERSTBOOM\nVYFHONDERD\n', 'and the game gets it from the start');
    await page.click('#words-open');
    await page.click('#words-builtin');
    await waitForText(page, 'words-now', builtIn, 'the built-in words chosen');
    await page.reload();
    await waitForText(page, 'words-now', builtIn, 'after a reload: still the built-in words');
    check(await page.evaluate(() => localStorage.length) === 0, 'nothing is left in the browser\'s storage');

    // Esc closes the panel and gives the picture its keys back.
    await page.click('#words-open');
    await page.keyboard.press('Escape');
    check(!(await panelOpen(page)) && await page.evaluate(() => document.activeElement.id === 'screen'),
        'Esc closes the panel, the picture has the focus');
    await waitForPicture(page, 'and the game did not take the Esc', title);

    // A link of one word, made by the page.
    await page.click('#words-open');
    await paste(page, 'geplakt', 'kerstboom\n');
    await waitForText(page, 'words-now', /1 woord\./, 'a list of one word');
    await page.click('#words-link');
    await page.waitForFunction(() => document.getElementById('words-url').value !== '');
    const link = await page.inputValue('#words-url');
    check(link.startsWith(pageUrl + '#woorden=d'), `the link carries the list compressed (${link.slice(pageUrl.length)})`);
    // Opened in the same tab, where only the fragment changes.
    await page.evaluate((l) => { location.href = l; }, link);
    await page.waitForSelector('#words-offer[open]');
    check(await text(page, 'words-offer-title') === '1 woord uit de link', 'a link opened in the same page asks too');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.getElementById('words-offer').open && !location.hash);
    check(true, 'Esc there says no, and the fragment is gone');

    // Opened in another browser: nothing plays before the person agrees.
    const pupil = await newPage();
    await pupil.goto(link);
    await pupil.waitForSelector('#words-offer[open]');
    check(await text(pupil, 'words-offer-title') === '1 woord uit de link', 'the link offers "1 woord uit de link"');
    check(await playedWords(pupil) === '', 'before the answer the built-in words are in play');
    check(!(await shown(pupil, 'words-offer-list')), 'the words are not shown unasked');
    await pupil.click('#words-offer-show');
    check(await shown(pupil, 'words-offer-list') && await text(pupil, 'words-offer-list') === 'KERSTBOOM', '"Bekijk ze" shows them');
    await pupil.click('#words-offer-play');
    await waitForText(pupil, 'words-now', /^Eigen woorden: link, 1 woord\.$/, '"Speel ze" takes them');
    check(await pupil.waitForFunction(() => !location.hash).then(() => true, () => false),
        'the fragment is gone from the address once answered');
    check(await pupil.evaluate(() => document.activeElement.id === 'screen'), 'and the picture has the keys');

    // A whole game: every round hides that word.
    await pupil.keyboard.press('1');
    await waitForScreen(pupil, 'the player-count menu', anywhere('Kies het aantal spelers'));
    await pupil.keyboard.press('1');
    await waitForScreen(pupil, 'the level menu', anywhere('Kies het spelniveau'));
    await pupil.keyboard.press('1');
    let won = 0;
    for (let round = 1; round <= 10; round++) {
        const searching = (rows) => new RegExp(`Woord :\\s*${round}\\b`).test(rows[1]) && /\d/.test(rows[22].slice(60, 76));
        if (!(await waitForScreen(pupil, `round ${round}: the search`, searching, 20000))) break;
        await pupil.keyboard.press('1');
        await waitForScreen(pupil, `round ${round}: the answer box`, anywhere('Woord:'));
        await pupil.keyboard.type('kerstboom');
        await pupil.keyboard.press('Enter');
        if (await waitForScreen(pupil, `round ${round}: KERSTBOOM was the word`, anywhere('G O E D'))) won++;
    }
    check(won === 10, `KERSTBOOM was the word of every round (${won} of 10)`);
    await waitForScreen(pupil, 'the results', anywhere('Druk op een toets'), 20000);

    // Saying no keeps the words this browser had.
    await pupil.goto(pageUrl + '#woorden=t' + base64url('sneeuwbal\nvijfhonderd\n'));
    await pupil.waitForSelector('#words-offer[open]');
    check(await text(pupil, 'words-offer-title') === '2 woorden uit de link', 'a link with the words as they are (no compression)');
    await pupil.click('#words-offer-no');
    await waitForText(pupil, 'words-now', /^Eigen woorden: link, 1 woord\.$/, '"Niet spelen" keeps the words of before');
    check(await playedWords(pupil) === 'KERSTBOOM\n', 'and the game still gets them');

    // A link that a mail app added its parameter to, and a setting the page
    // does not know: the page starts, names only the setting, and offers
    // the link's words.
    await pupil.goto(pageUrl + '?utm_source=mail&foo=1#woorden=t' + base64url('sneeuwbal\n'));
    await pupil.waitForSelector('#words-offer[open]');
    check(await text(pupil, 'words-offer-title') === '1 woord uit de link', 'the page starts and offers the link\'s words');
    const told = await pupil.evaluate(() => [...document.querySelectorAll('#notice p')].map((p) => p.textContent));
    check(told.length === 1 && told[0].startsWith("De instelling 'foo' in het adres bestaat niet"),
        `the setting it does not know is named, the mail app's is not (${told.join(' | ')})`);
    await pupil.click('#words-offer-no');

    // A browser without deflate-raw makes links that every browser reads.
    const old = await newPage(undefined, () => { delete window.CompressionStream; });
    await old.goto(pageUrl);
    await old.click('#words-open');
    await paste(old, 'geplakt', 'sneeuwbal\n');
    await waitForText(old, 'words-now', /1 woord/, 'a list in a browser without CompressionStream');
    await old.click('#words-link');
    await old.waitForFunction(() => document.getElementById('words-url').value !== '');
    const plain = await old.inputValue('#words-url');
    check(plain === pageUrl + '#woorden=t' + base64url('SNEEUWBAL\n'), `its link carries the words as they are (${plain.slice(pageUrl.length)})`);

    // Links that cannot be played: a clear message, and the built-in words.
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
    const damaged = /^De link is beschadigd: de woorden erin zijn niet te lezen\. Je speelt met de ingebouwde woorden\.$/;
    const tooLarge = /^De woorden in de link zijn samen groter dan 1 MB; een woordenlijst is veel kleiner\. Je speelt met de ingebouwde woorden\.$/;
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
        const p = await newPage(undefined, counting);
        const started = Date.now();
        await p.goto(pageUrl + '#woorden=' + fragment);
        await waitForText(p, 'words-problem-text', message, `a link ${what}: a clear message`);
        const ms = Date.now() - started;
        check(await playedWords(p) === '' && !(await p.evaluate(() => document.getElementById('words-offer').open)),
            `${what}: nothing offered, the built-in words in play`);
        if (what === 'a zip bomb') {
            // An unpacker given all of it at once may unpack all of it
            // before the page can stop it.
            const [fed, read] = await p.evaluate(() => [window.__fed, window.__read]);
            check(fed <= 8 * 1024 && read <= kLimit + 64 * 1024,
                `the bomb was unpacked no further than the limit: ${fed} of its ${bomb.length} bytes unpacked, ` +
                `to ${read} bytes (${ms} ms)`);
        }
        await waitForPicture(p, `${what}: the game runs`, title);
        await p.context().close();
    }
    // A list in a link with bad lines is told as a file's would be.
    const p = await newPage();
    await p.goto(pageUrl + '#woorden=t' + base64url('kerstboom\nkat\n'));
    await waitForText(p, 'words-report', /^link:2: te kort: "kat" heeft 3 letters; een woord heeft er 9 tot 12\n/, 'a link\'s bad lines, as a file\'s');

    // On a phone: the button beside the picture, touched, and the panel
    // within the screen.
    const phone = await newPage({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });
    await phone.goto(pageUrl);
    await waitForPicture(phone, 'on a phone: the title screen', title);
    const onPhone = await phone.evaluate(() => [document.getElementById('screen'), document.getElementById('words-open')]
        .map((e) => e.getBoundingClientRect().toJSON()));
    check(apart(onPhone[0], onPhone[1]) && onPhone[1].height >= 44, 'on a phone the button is beside the picture, big enough to touch');
    await phone.tap('#words-open');
    check(await panelOpen(phone), 'a touch opens the panel');
    const panel = await phone.evaluate(() => document.getElementById('words-panel').getBoundingClientRect().toJSON());
    check(panel.left >= 0 && panel.right <= 390, `the panel fits the phone's width (${panel.left}..${panel.right})`);
    await phone.tap('#words-close');
    check(!(await panelOpen(phone)), 'and closes again');
    await phone.setViewportSize({ width: 844, height: 390 });
    // The picture beside the keys on the screen, as tall as they leave it.
    await phone.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().height > 380);
    const turned = await phone.evaluate(() => [document.getElementById('screen'), document.getElementById('words-open')]
        .map((e) => e.getBoundingClientRect().toJSON()));
    check(apart(turned[0], turned[1]), 'the phone turned on its side: the button still beside the picture');
} finally {
    await browser.close();
}
finish();
