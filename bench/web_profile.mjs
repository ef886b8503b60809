// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Where the page spends its time in the search, by function: Chrome's
// sampling profiler over 15 s of a game at level 6 (after SKIP ms of it),
// in a window of VW x VH CSS pixels; the 25 functions with the most time
// of their own.
//   node bench/web_profile.mjs [BUILD_DIR]     (VW=1280 VH=900 SKIP=2000)
import { launch } from '../tests/web/browser.mjs';
import { anywhere, pageUrl, startGame, waitForScreen } from '../tests/web/harness.mjs';

const browser = await launch();
try {
    const context = await browser.newContext({ viewport: { width: Number(process.env.VW ?? 1280), height: Number(process.env.VH ?? 900) } });
    const page = await context.newPage();
    await page.goto(pageUrl);
    await waitForScreen(page, anywhere('Kies een mogelijkheid'));
    await startGame(page, { level: 6 });
    await page.waitForTimeout(Number(process.env.SKIP ?? 2000));

    const cdp = await context.newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await cdp.send('Profiler.start');
    await page.waitForTimeout(15000);
    const { profile } = await cdp.send('Profiler.stop');

    // Each sample's time, to the function it was taken in.
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    const self = new Map();
    profile.samples.forEach((id, i) => {
        const frame = byId.get(id).callFrame;
        const name = `${frame.functionName} ${frame.url.split('/').pop().slice(0, 30)}:${frame.lineNumber}`;
        self.set(name, (self.get(name) ?? 0) + (profile.timeDeltas[i] ?? 0) / 1000);
    });
    console.log(`total ${((profile.endTime - profile.startTime) / 1000).toFixed(0)} ms`);
    for (const [name, ms] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25)) console.log(ms.toFixed(1).padStart(8), name);
} finally {
    await browser.close();
}
