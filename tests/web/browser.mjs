// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Debian's chromium, found on PATH and started headless, for the page's
// test and its measurements.
import { execSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export function findChromium() {
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execSync(`command -v ${name}`, { encoding: 'utf8', shell: '/bin/sh' }).trim();
        } catch {
            // try the next name
        }
    }
    throw new Error('no chromium on PATH (scripts/ensure-deps test installs it)');
}

// Nothing in the background that would reach for the network.
const kQuiet = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync'];

// `deviceScaleFactor` makes it a screen of that many device pixels per CSS
// pixel, as a HiDPI screen is (a context's deviceScaleFactor alone only
// emulates one, and lays pages out otherwise): give contexts the same.
export function launch({ deviceScaleFactor = 0 } = {}) {
    return chromium.launch({
        executablePath: findChromium(),
        args: [...kQuiet, ...(deviceScaleFactor ? [`--force-device-scale-factor=${deviceScaleFactor}`] : [])],
    });
}

// The browser at `deviceScaleFactor` (0 or 1: an ordinary screen), one for
// all the tests of a file that ask for it: launched when first asked for,
// closed by closeBrowsers.
const running = new Map();
export function browserAt(deviceScaleFactor = 1) {
    const ratio = deviceScaleFactor || 1;
    if (!running.has(ratio)) running.set(ratio, launch({ deviceScaleFactor: ratio === 1 ? 0 : ratio }));
    return running.get(ratio);
}
export async function closeBrowsers() {
    for (const browser of running.values()) await (await browser).close();
    running.clear();
}

// The browser with a profile of its own in the folder `dir`, as a person's
// is: a page installs there, never in the private contexts of launch().
export function launchWithProfile(dir) {
    return chromium.launchPersistentContext(dir, { executablePath: findChromium(), args: kQuiet });
}

// Notes when the page draws, counts the audio contexts it makes and keeps
// the oscillators; runs before the page's own script.
export function instrument() {
    window.__draws = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        window.__draws.push(performance.now());
        return put.apply(this, args);
    };
    window.__audioContexts = 0;
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
        constructor(...args) {
            super(...args);
            window.__audioContexts++;
        }
    };
    window.__oscillators = [];
    const create = BaseAudioContext.prototype.createOscillator;
    BaseAudioContext.prototype.createOscillator = function () {
        const o = create.call(this);
        window.__oscillators.push(o);
        return o;
    };
    const start = AudioScheduledSourceNode.prototype.start;
    AudioScheduledSourceNode.prototype.start = function (when = 0) {
        if (this.startedAt === undefined) this.startedAt = when;
        return start.call(this, when);
    };
    const stop = AudioScheduledSourceNode.prototype.stop;
    AudioScheduledSourceNode.prototype.stop = function (when = 0) {
        if (this.stoppedAt === undefined) this.stoppedAt = when;
        return stop.call(this, when);
    };
}

// The audio clock (AudioContext.currentTime) made to follow the page's
// clock, from the context's start: on a virtual clock both then stand still
// between the test's steps, and a busy machine moves neither; runs before
// the page's own script.
export function audioOnPageClock() {
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
        constructor(...args) {
            super(...args);
            this.started = performance.now();
        }
        get currentTime() {
            return (performance.now() - this.started) / 1000;
        }
    };
}

// Counts the page's timers and animation frames (window.__timers,
// window.__frames); runs before the page's own script.
export function countWaits() {
    window.__timers = 0;
    window.__frames = 0;
    const setTimer = window.setTimeout;
    window.setTimeout = function (...args) {
        window.__timers++;
        return setTimer.apply(this, args);
    };
    const frame = window.requestAnimationFrame;
    window.requestAnimationFrame = function (...args) {
        window.__frames++;
        return frame.apply(this, args);
    };
}

// What of the page's own layout is wrong, run in the page: the picture,
// the toggle, the buttons at the top right and the keys each inside the
// screen and none over another.
export function layoutFaults() {
    const w = document.documentElement.clientWidth;
    const h = document.documentElement.clientHeight;
    const boxes = [...document.querySelectorAll('#screen, #touch-toggle, #settings-open, #words-open, #touch-keys button')]
        .filter((el) => el.getClientRects().length > 0)
        .map((el) => ({ what: el.id || `key ${el.dataset.key}`, r: el.getBoundingClientRect() }));
    const faults = [];
    const eps = 0.01;
    for (const { what, r } of boxes) {
        if (r.left < -eps || r.top < -eps || r.right > w + eps || r.bottom > h + eps) faults.push(`${what} leaves the screen`);
    }
    for (let i = 0; i < boxes.length; i++) {
        for (let j = i + 1; j < boxes.length; j++) {
            const a = boxes[i].r;
            const b = boxes[j].r;
            if (a.left < b.right - eps && b.left < a.right - eps && a.top < b.bottom - eps && b.top < a.bottom - eps) {
                faults.push(`${boxes[i].what} overlaps ${boxes[j].what}`);
            }
        }
    }
    return faults;
}

// Pads of the test's making, and a count of the page's looks at them
// (window.__looks); runs before the page's own script. window.__plug and
// window.__unplug connect and disconnect them; their buttons are
// window.__pads[index].buttons.
export function stubPads() {
    // Which gamepad events the page has listened for (__listened, in order)
    // and listens for now (__listening): a page that listens has the
    // browser poll the machine's devices.
    window.__listened = [];
    window.__listening = new Set();
    const listen = window.addEventListener;
    const unlisten = window.removeEventListener;
    window.addEventListener = function (type, ...rest) {
        if (/^gamepad/.test(type)) {
            window.__listened.push(type);
            window.__listening.add(type);
        }
        return listen.call(this, type, ...rest);
    };
    window.removeEventListener = function (type, ...rest) {
        if (/^gamepad/.test(type)) window.__listening.delete(type);
        return unlisten.call(this, type, ...rest);
    };
    window.__pads = [];
    window.__looks = 0;
    Object.defineProperty(Navigator.prototype, 'getGamepads', {
        configurable: true,
        value() {
            window.__looks++;
            return window.__pads.slice();
        },
    });
    const announce = (type, pad) => {
        const e = new Event(type);
        e.gamepad = pad;
        window.dispatchEvent(e);
    };
    window.__plug = (index, id, mapping, buttons) => {
        const pad = { index, id, mapping, connected: true, timestamp: 0, axes: [0, 0],
            buttons: Array.from({ length: buttons }, () => ({ pressed: false, touched: false, value: 0 })) };
        window.__pads[index] = pad;
        announce('gamepadconnected', pad);
    };
    window.__unplug = (index) => {
        const pad = window.__pads[index];
        window.__pads[index] = null;
        pad.connected = false;
        announce('gamepaddisconnected', pad);
    };
}
