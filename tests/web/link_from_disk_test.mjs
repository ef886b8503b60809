// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The word lists' link dialog, in headless Chromium: a page opened from
// disk (file://) says that its link works only on this computer, copies the
// words as text instead (to the clipboard, or into the text box where the
// clipboard refuses) and says how to put the page on a website; the same
// page served by a website makes links to itself, with no such warning.
//   node link_from_disk_test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch } from './browser.mjs';
import { buildDir, pageUrl } from './harness.mjs';

// Runs before the page's scripts: the clipboard, writing down what it is
// given, or refusing (the page's argument).
function clipboard(refuses) {
    window.__copied = [];
    Object.defineProperty(Navigator.prototype, 'clipboard', {
        configurable: true,
        get: () => ({
            writeText: (text) => (refuses ? Promise.reject(new DOMException('no', 'NotAllowedError'))
                : Promise.resolve(window.__copied.push(text))),
        }),
    });
}

let browser;
let server;
let served;
before(async () => {
    browser = await launch();
    const html = readFileSync(join(buildDir, 'letterjagt.html'));
    server = createServer((request, response) => {
        response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
        response.end(html);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    served = `http://127.0.0.1:${server.address().port}/letterjagt.html`;
});
after(() => Promise.all([browser?.close(), new Promise((resolve) => server?.close(resolve))]));

// The page at `url` with a list of two words in play, and the link asked for.
async function askLink(t, url, { refuses = false } = {}) {
    const context = await browser.newContext();
    t.after(() => context.close());
    await context.addInitScript(clipboard, refuses);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => /ingebouwde woorden/.test(document.getElementById('words-now').textContent));
    await page.click('#words-open');
    await page.fill('#words-text', 'kerstboom\nvijfhonderd\n');
    await page.click('#words-use');
    await page.waitForFunction(() => /^Eigen woorden: geplakt/.test(document.getElementById('words-now').textContent));
    await page.click('#words-link');
    await page.waitForSelector('#words-share:not([hidden])');
    return page;
}
const kWords = 'KERSTBOOM\nVYFHONDERD\n';

test('from disk: the link works only here, and the words go as text', async (t) => {
    const page = await askLink(t, pageUrl);
    assert.ok(await page.isVisible('#words-local'), 'the warning shows');
    assert.match(await page.textContent('#words-local'), /Deze link werkt alleen op deze computer/);
    assert.match(await page.textContent('#words-local'), /zet letterjagt\.html op een website/);
    assert.match(await page.inputValue('#words-url'), /^file:\/\/.*#woorden=/, 'the link is still there, for this computer');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'words-copy-text', 'the words as text are offered first');
    await page.click('#words-copy-text');
    await page.waitForFunction(() => window.__copied.length === 1);
    assert.equal(await page.evaluate(() => window.__copied[0]), kWords, 'the words copied, one a line');
    assert.match(await page.textContent('#words-text-note'), /gekopieerd/);
});

test('from disk, a clipboard that refuses: the words in the text box, selected', async (t) => {
    const page = await askLink(t, pageUrl, { refuses: true });
    await page.click('#words-copy-text');
    await page.waitForFunction(() => /Ctrl\+C/.test(document.getElementById('words-text-note').textContent));
    assert.equal(await page.inputValue('#words-text'), kWords);
    assert.deepEqual(await page.evaluate(() => {
        const box = document.getElementById('words-text');
        return [document.activeElement.id, box.selectionStart, box.selectionEnd];
    }), ['words-text', 0, kWords.length]);
});

test('on a website: a link to the page itself, with no warning', async (t) => {
    const page = await askLink(t, served);
    assert.ok(await page.isHidden('#words-local'));
    const url = await page.inputValue('#words-url');
    assert.ok(url.startsWith(served + '#woorden='), url);
    // The link plays its words where it is opened.
    const other = await (await browser.newContext()).newPage();
    t.after(() => other.context().close());
    await other.goto(url);
    await other.waitForSelector('#words-offer[open]');
    assert.equal(await other.textContent('#words-offer-title'), '2 woorden uit de link');
});
