// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The game's code on the page: emscripten's Module, made here and touched
// nowhere else. Every other module learns of the game's start and end from
// `events`, calls the game's exported functions through `call` and reaches
// its memory through the helpers below. What the game calls on the page
// (Module.page.NAME in src/backends/web/ and src/app/) is handed over once,
// by the page's entry (main.js), through `serve`.

// 'start': the game's code is ready and about to run. The listeners run
// then, one after the other, before the game asks the page for anything.
// 'end': the program has ended; detail {status, message}, as the
// program's exit status and its message (empty for none).
export const events = new EventTarget();

let phase = 'loading';  // then 'running', then 'ended'
export const hasStarted = () => phase !== 'loading';
export const hasEnded = () => phase === 'ended';

const Module = {
    onRuntimeInitialized() {
        phase = 'running';
        events.dispatchEvent(new Event('start'));
    },
};
// Emscripten's code, which follows the page's in the same script, takes
// the Module it finds.
globalThis.Module = Module;

// What the game calls on the page: `calls` by name, and the end of the
// program, which every module hears of by the 'end' event.
export function serve(calls) {
    Module.page = {
        ...calls,
        ended(status, message) {
            phase = 'ended';
            events.dispatchEvent(new CustomEvent('end', { detail: { status, message } }));
        },
    };
}

// The game's exported function `name` (lj_web_key, say) on `args`.
export const call = (name, ...args) => Module['_' + name](...args);

// The game's memory: `bytes` of it, freed by `release`.
export const allocate = (bytes) => Module._malloc(bytes);
export const release = (at) => Module._free(at);
// Views of the memory, made afresh at each use: growing memory replaces them.
export const heapU8 = () => Module.HEAPU8;
export const heap32 = () => Module.HEAP32;
export const heapF64 = () => Module.HEAPF64;

// Text in the memory, as UTF-8 ending in a zero byte.
export const utf8Length = (text) => Module.lengthBytesUTF8(text);
export const writeUtf8 = (text, at, capacity) => Module.stringToUTF8(text, at, capacity);
export const readUtf8 = (at) => Module.UTF8ToString(at);

// `text` in the memory for the length of `use(at)`, which gets its place.
export function withUtf8(text, use) {
    const bytes = utf8Length(text) + 1;
    const at = allocate(bytes);
    try {
        writeUtf8(text, at, bytes);
        return use(at);
    } finally {
        release(at);
    }
}
