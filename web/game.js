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
// program's exit status and its message (empty for none). A game whose
// code could not start, or was aborted while it ran (std::abort, no more
// memory), ends with status 3 and no message (emscripten's own goes to the
// console); `wasm` then says
// whether this page may run WebAssembly at all: 'refused' (forbidden here,
// mostly by the host's Content-Security-Policy), 'missing' (no such thing
// in this browser) or 'allowed'.
// 'shown': the game's first picture is drawn, and the browser has had the
// chance to show it (web/picture.js); what can wait until the title is on
// the screen waits for it.
export const events = new EventTarget();

let started = false;
let ended = false;  // also when it never started
export const hasStarted = () => started;
export const hasEnded = () => ended;

function end(detail) {
    ended = true;
    events.dispatchEvent(new CustomEvent('end', { detail }));
}

// The smallest WebAssembly module there is: its header.
const kEmptyModule = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);
function wasmHere() {
    if (typeof WebAssembly !== 'object') return 'missing';
    try {
        new WebAssembly.Module(kEmptyModule);
        return 'allowed';
    } catch (e) {
        return 'refused';
    }
}

// The game's code could not start, or broke down.
function couldNotRun() {
    if (!ended) end({ status: 3, message: '', wasm: wasmHere() });
}

// The game's wasm, compiled from the moment the page's script starts,
// while the rest of it and emscripten's run. Its bytes are the page's
// <template id="wasm"> (web/wasm_template.py put them there): deflated,
// then base64. The browser inflates them as it compiles; one that cannot
// inflate has them inflated here first.
function compileGame() {
    const holder = document.getElementById('wasm');
    const base64 = holder.content.textContent;
    holder.remove();
    let bytes;
    if (Uint8Array.fromBase64) {
        bytes = Uint8Array.fromBase64(base64);
    } else {
        const text = atob(base64);
        bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    }
    if (typeof DecompressionStream !== 'function' || typeof WebAssembly.compileStreaming !== 'function') {
        // Loaded only here: it builds its tables as it loads, which would
        // cost every other browser a millisecond before the title.
        const { inflateSync } = require('./inflate.js');
        return WebAssembly.compile(inflateSync(bytes));
    }
    const deflated = new ReadableStream({
        start(controller) {
            controller.enqueue(bytes);
            controller.close();
        },
    });
    const wasm = new Response(deflated.pipeThrough(new DecompressionStream('deflate-raw')), {
        headers: { 'Content-Type': 'application/wasm' },
    });
    return WebAssembly.compileStreaming(wasm);
}
const compiled = new Promise((resolve) => resolve(compileGame()));

const Module = {
    // Emscripten asks for the instance with the imports it made, and waits
    // for `ready`.
    instantiateWasm(imports, ready) {
        compiled.then((module) => WebAssembly.instantiate(module, imports)).then(ready, (e) => {
            console.error(e);
            couldNotRun();
        });
        return {};
    },
    onRuntimeInitialized() {
        started = true;
        events.dispatchEvent(new Event('start'));
    },
    onAbort: couldNotRun,
};
// Emscripten's code, which follows the page's in the same script, takes
// the Module it finds.
globalThis.Module = Module;

// What the game calls on the page: `calls` by name, and the end of the
// program, which every module hears of by the 'end' event.
export function serve(calls) {
    Module.page = {
        ...calls,
        ended: (status, message) => end({ status, message }),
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
