// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The word lists' panel when reads finish out of order, in headless
// Chromium: a file whose read is held back until a list pasted after it
// has been taken still loses to that list, and the problem report of the
// list before goes as soon as the new read starts.
//   node words_order_test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch } from './browser.mjs';
import { pageUrl, waitForPage, waitForText } from './harness.mjs';

let browser;
let page;
before(async () => {
    browser = await launch();
    page = await (await browser.newContext()).newPage();
    // The next file read waits until the test lets it go (window.__letRead,
    // which returns once what waited on the read has run: the microtasks
    // chained on it run before the next task).
    await page.addInitScript(() => {
        const read = Blob.prototype.arrayBuffer;
        Blob.prototype.arrayBuffer = function () {
            if (!window.__holdReads) return read.call(this);
            return new Promise((resolve) => {
                window.__letRead = () => {
                    const done = read.call(this);
                    resolve(done);
                    return done.then(() => new Promise((r) => setTimeout(r, 0)));
                };
            });
        };
    });
    await page.goto(pageUrl);
    await waitForText(page, 'words-now', /ingebouwde woorden/);
    await page.click('#words-open');
});
after(() => browser?.close());

const now = () => page.evaluate(() => document.getElementById('words-now').textContent);
const problemShown = () => page.evaluate(() => ({
    hidden: document.getElementById('words-problem').hidden,
    text: document.getElementById('words-problem-text').textContent + document.getElementById('words-report').textContent,
}));
async function paste(words) {
    await page.fill('#words-text', words);
    await page.click('#words-use');
}
async function pickHeld(name, words) {
    await page.evaluate(() => { window.__holdReads = true; });
    await page.setInputFiles('#words-file', { name, mimeType: 'text/plain', buffer: Buffer.from(words) });
    await waitForPage(page, () => typeof window.__letRead === 'function');
    await page.evaluate(() => { window.__holdReads = false; });
}
async function letTheReadFinish() {
    await page.evaluate(() => {
        const go = window.__letRead;
        window.__letRead = undefined;
        return go();
    });
}

test('a new read clears the report of the list before', async () => {
    await paste('kerstboom\nkat\n');
    await waitForPage(page, () => !document.getElementById('words-problem').hidden);
    await pickHeld('later.txt', 'kerstboom\nvijfhonderd\n');
    assert.deepEqual(await problemShown(), { hidden: true, text: '' }, 'nothing said while the file is read');
    await letTheReadFinish();
    assert.match(await now(), /^Eigen woorden: later\.txt, 2 woorden\./);
});

test('the list given last wins, whichever read finishes last', async () => {
    await pickHeld('eerst.txt', 'kerstboom\nvijfhonderd\n');
    await paste('handschoen\nbloemkool\nschaatsen\n');
    await waitForText(page, 'words-now', /geplakt/);
    await letTheReadFinish();
    assert.match(await now(), /^Eigen woorden: geplakt, 3 woorden\./);
});
