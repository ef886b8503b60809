// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The CPU a headless Chromium started by this process spends: the
// scheduler's count in nanoseconds (/proc/PID/task/TID/schedstat) of the
// pages' renderer processes and of all the browser's processes, not
// Chrome's metrics, which count in 10 ms ticks.
import { readFileSync, readdirSync } from 'node:fs';

// The browser's processes: every descendant of this one.
function browserProcesses() {
    const parent = new Map();
    const type = new Map();
    for (const d of readdirSync('/proc')) {
        if (!/^\d+$/.test(d)) continue;
        try {
            const stat = readFileSync(`/proc/${d}/stat`, 'utf8');
            parent.set(Number(d), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
            // Chrome rewrites its command line: the arguments may come as one.
            // The renderer of the browser's own user interface is not a page's.
            const cmdline = readFileSync(`/proc/${d}/cmdline`, 'utf8');
            const m = cmdline.match(/--type=([a-z-]+)/);
            type.set(Number(d), cmdline.includes('--top-chrome-webui') ? 'browser-ui' : m ? m[1] : 'browser');
        } catch {
            // it has ended meanwhile
        }
    }
    const mine = [];
    for (const pid of parent.keys()) {
        for (let p = parent.get(pid); p !== undefined && p > 1; p = parent.get(p)) {
            if (p === process.pid) {
                mine.push({ pid, type: type.get(pid) });
                break;
            }
        }
    }
    return mine;
}

// CPU nanoseconds so far, by thread, so that threads that ended between
// two readings do not count against the second.
export function cpuNow() {
    const threads = new Map();
    for (const { pid, type } of browserProcesses()) {
        let tasks = [];
        try {
            tasks = readdirSync(`/proc/${pid}/task`);
        } catch {
            continue;
        }
        for (const tid of tasks) {
            try {
                const ns = Number(readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]);
                threads.set(tid, { ns, renderer: type === 'renderer' });
            } catch {
                // the thread has ended
            }
        }
    }
    return threads;
}

// The nanoseconds spent since `before` (cpuNow): {renderer, all}.
export function cpuSince(before) {
    const sum = { renderer: 0, all: 0 };
    for (const [tid, { ns, renderer }] of cpuNow()) {
        const d = ns - (before.get(tid)?.ns ?? 0);
        sum.all += d;
        if (renderer) sum.renderer += d;
    }
    return sum;
}

// What a page costs over windows of time: [from, to) seconds after
// `start` (a Date.now()), each as {from, to, seconds, renderer, all} and
// how much each number `counters()` gives (the page's own counts) grew. The
// counters are read only between windows, so that reading them costs
// nothing inside one.
export async function measureWindows(counters, start, spans) {
    const sleep = (ms) => new Promise((r) => setTimeout(r, Math.max(0, ms)));
    const out = [];
    for (const [from, to] of spans) {
        await sleep(start + from * 1000 - Date.now());
        const c0 = await counters();
        const before = cpuNow();
        const t0 = Date.now();
        await sleep(start + to * 1000 - Date.now());
        const cpu = cpuSince(before);
        const seconds = (Date.now() - t0) / 1000;
        const c1 = await counters();
        out.push({ from, to, seconds, ...cpu, ...Object.fromEntries(Object.keys(c1).map((k) => [k, c1[k] - c0[k]])) });
    }
    return out;
}

// A floor page's script: it does nothing but wake once per tick of
// 65536/1193182 s, its deadlines counted from the start so that it does not
// drift, as the game's clock does.
export const kTickLoop = `
const start = performance.now();
const tick = 65536 / 1193182 * 1000;
let n = 0;
(function wait() {
    ++n;
    setTimeout(wait, Math.max(1, Math.ceil(start + n * tick - performance.now())));
})();`;
