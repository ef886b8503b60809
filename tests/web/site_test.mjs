// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The site's folder (build-web/site/) on a host, in Chromium with a profile
// of its own: served from 127.0.0.1 under the smallest policy the README
// names, the page passes the browser's checks for installing it, its
// service worker takes control, a new version published is taken at the
// next opening (and a host that still hands out the old page is not taken
// for a new version), and with the network gone the page opens again and a
// whole round is played, on a virtual clock. From disk the site's page
// registers no worker and plays as the one-file page does.
//   node site_test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { launch, launchWithProfile } from './browser.mjs';
import { anywhere, buildDir, screenText } from './harness.mjs';
import { serve } from './serve.mjs';
import { until } from './until.mjs';

const kPolicy = "default-src 'self'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'unsafe-inline'; img-src 'self' data:";
const site = join(buildDir, 'site');
const work = mkdtempSync(join(tmpdir(), 'letterjagt-site-'));

// A version of the site whose page carries `mark` (in a meta element).
function publish(mark) {
    const page = join(work, `${mark}.html`);
    writeFileSync(page, readFileSync(join(buildDir, 'letterjagt.html'), 'utf8')
        .replace('<title>', `<meta name="letterjagt-test" content="${mark}">\n<title>`));
    const dir = join(work, mark);
    execFileSync('node', [new URL('../../web/site.mjs', import.meta.url).pathname, 'site', page, dir,
        join(buildDir, 'icon-192.png'), join(buildDir, 'icon-512.png')]);
    return dir;
}
const cacheOf = (dir) => /const kCache = '([^']+)'/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1];

const showing = (page, text, options) => until(() => screenText(page), anywhere(text), `the screen shows ${text}`, options);

const mark = (page) => page.evaluate(() => document.querySelector('meta[name="letterjagt-test"]')?.content ?? 'built');
const cachesKept = (page) => page.evaluate(() => caches.keys());
const controlled = (page) => until(() => page.evaluate(() => navigator.serviceWorker.controller !== null), (c) => c,
    'the service worker controls the page');

let host;
let context;
let page;
before(async () => {
    host = await serve(site, { 'content-security-policy': kPolicy });
    context = await launchWithProfile(join(work, 'profile'));
    page = context.pages()[0] ?? await context.newPage();
    await context.addInitScript(() => {
        window.__refused = [];
        document.addEventListener('securitypolicyviolation', (e) => window.__refused.push(`${e.effectiveDirective} ${e.blockedURI}`));
    });
});
after(async () => {
    await context.close();
    await host.close();
    rmSync(work, { recursive: true, force: true });
});

// Each step builds on the one before, in the same browser.
test('the site on a host', async (t) => {
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    t.after(() => assert.deepEqual(errors, [], 'no error on the page'));
    const cdp = await context.newCDPSession(page);

    await t.test('installs: a manifest in Dutch with the icons it names, which the browser accepts', async () => {
        await page.goto(host.url + '?mute');
        await showing(page, 'Kies een mogelijkheid');
        const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
        assert.equal(manifest.lang, 'nl');
        assert.match(manifest.description, /woordzoekquiz in het Nederlands/);
        assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
        assert.ok(!/portrait/.test(manifest.orientation ?? ''), 'not kept upright');
        for (const icon of manifest.icons) {
            const png = readFileSync(join(site, icon.src));
            assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
        }
        assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
        await controlled(page);
        const { errors: manifestErrors } = await cdp.send('Page.getAppManifest');
        assert.deepEqual(manifestErrors, []);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
        assert.deepEqual(await page.evaluate(() => window.__refused), []);
    });

    await t.test('keeps this version: one cache, named from the files\' hash', async () => {
        assert.deepEqual(await cachesKept(page), [cacheOf(site)]);
        assert.match(cacheOf(site), /^letterjagt-[0-9a-f]{16}$/);
    });

    await t.test('a new version is taken at the next opening; the one opened then is still the old', async () => {
        host.root = publish('v2');
        await page.reload();
        await showing(page, 'Kies een mogelijkheid');
        assert.equal(await mark(page), 'built');
        await until(() => cachesKept(page), (c) => c.length === 1 && c[0] === cacheOf(host.root), 'the new version kept, the old gone');
        await page.reload();
        await showing(page, 'Kies een mogelijkheid');
        assert.equal(await mark(page), 'v2');
    });

    await t.test('a host that still hands out the old page is no new version', async () => {
        const stale = publish('v3');
        copyFileSync(join(host.root, 'index.html'), join(stale, 'index.html'));
        const kept = host.root;
        host.root = stale;
        const state = await page.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            await registration.update();
            const worker = registration.installing;
            if (!worker) return 'no new worker';
            // Thrown away, or taken for the new version.
            await new Promise((resolve) => {
                const settled = () => ['redundant', 'activated'].includes(worker.state) && resolve();
                worker.addEventListener('statechange', settled);
                settled();
            });
            return worker.state;
        });
        assert.equal(state, 'redundant');
        assert.deepEqual(await cachesKept(page), [cacheOf(kept)]);
        host.root = kept;
    });

    await t.test('opens and plays a whole round with the network gone', async () => {
        await host.close();
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
        await page.clock.install({ time: 0 });
        await page.reload();
        const clock = { runFor: (ms) => page.clock.runFor(ms) };
        await showing(page, 'Kies een mogelijkheid', { clock });
        assert.equal(await mark(page), 'v2');
        assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
        for (const [key, next] of [['1', 'Kies het aantal spelers'], ['1', 'Kies het spelniveau'], ['1', 'DRUK OP DE VOLGENDE TOETS']]) {
            await page.keyboard.press(key);
            await showing(page, next, { clock });
        }
        await showing(page, 'Woord : 1', { clock });
        await page.clock.runFor(5000);
        await page.keyboard.press('1');
        await showing(page, 'Woord:', { clock });
        await page.keyboard.type('kwast');
        await page.keyboard.press('Enter');
        await showing(page, 'F O U T', { clock, ms: 15000 });
        await showing(page, 'Woord : 2', { clock, ms: 30000 });
    });
});

test('the site\'s page from disk registers no worker and plays', async (t) => {
    const browser = await launch();
    t.after(() => browser.close());
    const disk = await browser.newPage();
    await disk.addInitScript(() => {
        window.__registered = 0;
        ServiceWorkerContainer.prototype.register = () => {
            window.__registered++;
            return Promise.reject(new Error('no worker from disk'));
        };
    });
    const errors = [];
    disk.on('pageerror', (e) => errors.push(e.message));
    await disk.goto(pathToFileURL(join(site, 'index.html')).href + '?mute');
    await showing(disk, 'Kies een mogelijkheid');
    await until(() => disk.evaluate(() => document.readyState), (s) => s === 'complete', 'the page loaded');
    assert.equal(await disk.evaluate(() => window.__registered), 0);
    assert.deepEqual(errors, []);
});
