import { launch } from './browser.mjs';
const url = process.env.URL ?? 'file:///work/main/build-web/letterjagt.html';
const browser = await launch();
const context = await browser.newContext({ viewport: { width: Number(process.env.VW ?? 1280), height: Number(process.env.VH ?? 900) } });
const page = await context.newPage();
await page.goto(url);
await page.waitForTimeout(1500);
for (const k of ['1', '1', '6']) { await page.keyboard.press(k); await page.waitForTimeout(300); }
await page.waitForTimeout(Number(process.env.SKIP ?? 2000));
const cdp = await context.newCDPSession(page);
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
await cdp.send('Profiler.start');
await page.waitForTimeout(15000);
const { profile } = await cdp.send('Profiler.stop');
const self = new Map();
const dt = profile.timeDeltas; const total = (profile.endTime - profile.startTime) / 1000;
const byId = new Map(profile.nodes.map(n => [n.id, n]));
const t = new Map();
for (let i = 0; i < profile.samples.length; i++) { const id = profile.samples[i]; t.set(id, (t.get(id) ?? 0) + (dt[i] ?? 0) / 1000); }
for (const [id, ms] of t) { const n = byId.get(id); const k = n.callFrame.functionName + ' ' + (n.callFrame.url.split('/').pop().slice(0,30)) + ':' + n.callFrame.lineNumber; self.set(k, (self.get(k) ?? 0) + ms); }
const rows = [...self].sort((a, b) => b[1] - a[1]).slice(0, 25);
console.log(`total ${total.toFixed(0)} ms`);
for (const [k, ms] of rows) console.log(ms.toFixed(1).padStart(8), k);
await browser.close();
