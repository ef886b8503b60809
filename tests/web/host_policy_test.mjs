// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The one-file page served for real, from 127.0.0.1, under a host's
// Content-Security-Policy: under the smallest one it names it starts with
// nothing refused and asks the host for nothing but itself (no favicon, no
// 404); each part of that policy is needed (without it something is
// refused); and where WebAssembly is refused, the page says so in Dutch,
// with what the host must allow, instead of staying black.
//   node host_policy_test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { launch } from './browser.mjs';
import { englishIn } from './english.mjs';
import { anywhere, buildDir, screenText } from './harness.mjs';
import { serve } from './serve.mjs';
import { until } from './until.mjs';

// The README names it, and so does the page when WebAssembly is refused.
const kSmallest = "default-src 'self'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'unsafe-inline'; img-src 'self' data:";
const without = (part) => {
    assert.ok(kSmallest.includes(part), part);
    return kSmallest.replace(part, '').replace(/ +/g, ' ').replace(' ;', ';');
};


let browser;
let host;
before(async () => {
    browser = await launch();
    host = await serve(buildDir);
});
after(async () => {
    await host.close();
    await browser.close();
});

// The page at `policy` ('' for none): the page, what it refused (its
// Content-Security-Policy's reports) and the errors on it.
async function open(t, policy) {
    host.headers = policy ? { 'content-security-policy': policy } : {};
    host.asked = [];
    const context = await browser.newContext();
    t.after(() => context.close());
    await context.addInitScript(() => {
        window.__refused = [];
        document.addEventListener('securitypolicyviolation', (e) => window.__refused.push(`${e.effectiveDirective} ${e.blockedURI}`));
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(host.url + 'letterjagt.html?mute');
    return { page, errors, refused: () => page.evaluate(() => window.__refused.map((r) => r.slice(0, 60))) };
}

const starts = async ({ page }) => until(() => screenText(page), anywhere('Kies een mogelijkheid'), 'the title screen');

test('the README names the smallest policy', () => {
    assert.ok(readFileSync(new URL('../../README.md', import.meta.url), 'utf8').includes(kSmallest));
});

for (const c of [
    { name: 'without a policy', policy: '' },
    { name: 'under the smallest policy', policy: kSmallest },
]) {
    test(`${c.name} the page starts, refuses nothing and asks for nothing but itself`, async (t) => {
        const opened = await open(t, c.policy);
        await starts(opened);
        // The browser's icon comes from inside the page: no /favicon.ico.
        await until(() => opened.page.evaluate(() => document.readyState), (s) => s === 'complete', 'the page loaded');
        assert.deepEqual(host.asked, ['/letterjagt.html']);
        assert.deepEqual(await opened.refused(), []);
        assert.deepEqual(opened.errors, []);
        assert.ok(await opened.page.evaluate(() => document.querySelector('link[rel=icon]').href.startsWith('data:image/png;base64,')));
    });
}

// Each part of the smallest policy, left out: what is refused then.
for (const c of [
    { left: " 'unsafe-inline' 'wasm-unsafe-eval'", refused: 'script-src-elem inline', why: 'the page\'s script' },
    { left: " style-src 'unsafe-inline';", refused: 'style-src-elem inline', why: 'its styles' },
    { left: ' data:', refused: 'img-src data', why: 'its icon' },
]) {
    test(`the smallest policy without${c.left.replace(';', '')} refuses ${c.why}`, async (t) => {
        const opened = await open(t, without(c.left));
        await until(opened.refused, (r) => r.some((x) => x.startsWith(c.refused)), `${c.refused} refused`);
    });
}

// A policy that refuses WebAssembly: the one of many hosts, which refuses
// the page's styles too, and the smallest without the one word it needs.
for (const c of [
    { name: 'a common host\'s policy', policy: "default-src 'self'; script-src 'self' 'unsafe-inline'" },
    { name: 'the smallest policy without \'wasm-unsafe-eval\'', policy: without(" 'wasm-unsafe-eval'") },
]) {
    test(`under ${c.name} the page says in Dutch that WebAssembly is refused, and what to allow`, async (t) => {
        const opened = await open(t, c.policy);
        const said = await until(() => opened.page.evaluate(() => {
            const ending = document.getElementById('ending');
            return ending.hidden ? null : document.getElementById('ending-text').textContent;
        }), (s) => s !== null, 'the page\'s message');
        assert.match(said, /^LETTERJAGT kan hier niet starten: het spel is geschreven in WebAssembly/);
        assert.ok(said.includes("'wasm-unsafe-eval'") && said.includes(kSmallest), said);
        assert.deepEqual(englishIn(said.replace(kSmallest, '')), []);
        assert.ok(await opened.page.evaluate(() => document.getElementById('again').hidden), 'no button that would change nothing');
        assert.ok((await opened.refused()).some((r) => r.startsWith('script-src wasm-eval')));
        // Nothing waits for a game that never started: no word lists' button.
        assert.equal(await opened.page.evaluate(() => document.getElementById('words-open').getClientRects().length), 0);
        // Emscripten's own report, for whoever looks in the console.
        assert.ok(opened.errors.every((e) => /^Aborted\(CompileError/.test(e)), opened.errors.join('\n'));
    });
}
