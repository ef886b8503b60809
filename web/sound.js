// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Sound: the game's tones as square-wave oscillators on the AudioContext's
// clock (src/backends/web/web.cpp places them). Browsers allow sound only
// after a gesture, so the context is made at the first key. The context
// is suspended a moment after its last tone has ended: a running one
// costs its audio thread, silent or not, several times what suspending
// and resuming it costs, even between the search clock's steps 2.2 s
// apart.

let wanted = false;  // the game's settings: sound at all, and how loud
let loudness = 0;
let audio = null;    // the AudioContext, from the first key on
let gain = null;
const tones = [];    // oscillators that have not ended yet
let quietTimer = 0;
// Long enough that a tune or a run of key clicks keeps the context running
// from one tone to the next.
const kQuietMs = 250;

export function setSound(on, gainValue) {
    wanted = on;
    loudness = gainValue;
}

// A gesture: the moment sound may start, when it is wanted.
export function startSound() {
    if (!wanted || audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    gain = audio.createGain();
    gain.connect(audio.destination);
    quietTimer = setTimeout(quiet, kQuietMs);
}

// The audio clock in seconds, or -1 while there is no sound yet.
export const audioNow = () => (audio ? audio.currentTime : -1);

export function tone(start, stop, hz) {
    clearTimeout(quietTimer);
    if (audio.state === 'suspended') audio.resume();
    gain.gain.value = loudness;
    const o = audio.createOscillator();
    o.type = 'square';
    o.frequency.value = hz;
    o.connect(gain);
    o.start(start);
    o.stop(stop);
    tones.push(o);
    o.onended = () => {
        tones.splice(tones.indexOf(o), 1);
        o.disconnect();
        if (tones.length === 0) quietTimer = setTimeout(quiet, kQuietMs);
    };
}

function quiet() {
    if (tones.length === 0) audio.suspend();
}

// Every tone stops at `at` (audio clock) at the latest.
export function cutTones(at) {
    for (const o of tones.slice()) {
        try {
            o.stop(at);
        } catch (e) {
            // it has ended already
        }
    }
}

// A touch is a gesture to the browser only once the finger lifts: sound
// a press asked for before that may start now.
function lifted() {
    if (audio && audio.state === 'suspended' && tones.length > 0) audio.resume();
}
window.addEventListener('pointerup', lifted);
window.addEventListener('pointercancel', lifted);
