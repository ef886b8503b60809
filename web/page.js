// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page around the game: the canvas, the keys, hiding and showing, the
// sound and the end of the program. The game's side of all of this is
// src/backends/web/web.cpp; this is its Module.lj. The page's other scripts
// (web/*.js, listed in web/CMakeLists.txt) come after this one and build on
// Module.lj.
(function () {
    'use strict';
    const canvas = document.getElementById('screen');
    const ending = document.getElementById('ending');

    const lj = {
        keys: [],        // runs of PC keys the game has not taken yet
        visibility: [],  // changes of visibility the game has not taken yet
        wake: null,      // resolves the game's wait, while it waits
        running: true,
        soundWanted: false,
        audio: null,     // the AudioContext, from the first key on
        gain: null,
        tones: [],       // oscillators that have not ended yet
        quietTimer: 0,
    };
    Module.lj = lj;
    const wake = () => { if (lj.wake) lj.wake(); };
    lj.canvas = canvas;

    // ---- the picture: layout.js takes the rows the game draws (lj.draw)
    // and shows them on the canvas at the size the page has room for.

    // ---- the keys: the game's side decides which keys are the game's.
    let keyBuffer = 0;
    let keyOut = 0;
    Module.onRuntimeInitialized = () => {
        keyBuffer = Module._malloc(64);
        keyOut = Module._malloc(64);
    };
    // Gives the game the key a keydown of `key` (KeyboardEvent.key) with
    // these modifiers stands for, exactly as from the keyboard; false when
    // the key is not the game's (the browser keeps it). Every way in (the
    // keyboard, on-screen keys, gamepads) comes through here.
    lj.pressKey = (key, { shift = false, ctrl = false, alt = false, meta = false, altGraph = false, composing = false } = {}) => {
        if (!lj.running || !keyBuffer) return false;
        const flags = (shift ? 1 : 0) | (ctrl ? 2 : 0) | (alt ? 4 : 0) | (meta ? 8 : 0) | (altGraph ? 16 : 0) |
            (composing ? 32 : 0);
        stringToUTF8(key, keyBuffer, 64);
        const n = Module._lj_web_key(keyBuffer, flags, keyOut, 64);
        if (n < 0) return false;
        startSound();
        if (n > 0) {
            lj.keys.push(HEAPU8.slice(keyOut, keyOut + n));
            wake();
        }
        return true;
    };
    document.addEventListener('keydown', (e) => {
        const taken = lj.pressKey(e.key, {
            shift: e.shiftKey, ctrl: e.ctrlKey, alt: e.altKey, meta: e.metaKey,
            altGraph: e.getModifierState && e.getModifierState('AltGraph'), composing: e.isComposing,
        });
        if (taken) e.preventDefault();
    });
    const focus = () => { if (lj.running) canvas.focus(); };
    canvas.addEventListener('pointerdown', () => { focus(); startSound(); });
    window.addEventListener('load', focus);
    focus();

    // ---- a hidden page: its timers are throttled, so the game's clock
    // holds until it is shown again.
    const noteVisibility = () => {
        lj.visibility.push({ hidden: document.hidden, at: performance.now() });
        wake();
    };
    document.addEventListener('visibilitychange', noteVisibility);
    if (document.hidden) noteVisibility();

    // ---- sound: browsers allow it only after a gesture. A silent context
    // is suspended, so that it costs nothing while nothing sounds.
    function startSound() {
        if (!lj.soundWanted || lj.audio) return;
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        lj.audio = new Context();
        lj.gain = lj.audio.createGain();
        lj.gain.connect(lj.audio.destination);
        lj.quietTimer = setTimeout(quiet, 1000);
    }
    lj.startSound = startSound;
    lj.setSound = (wanted, gain) => {
        lj.soundWanted = wanted;
        lj.gainValue = gain;
    };
    lj.audioNow = () => (lj.audio ? lj.audio.currentTime : -1);
    lj.tone = (start, stop, hz) => {
        const a = lj.audio;
        if (a.state === 'suspended') a.resume();
        lj.gain.gain.value = lj.gainValue;
        const o = a.createOscillator();
        o.type = 'square';
        o.frequency.value = hz;
        o.connect(lj.gain);
        o.start(start);
        o.stop(stop);
        lj.tones.push(o);
        o.onended = () => {
            lj.tones.splice(lj.tones.indexOf(o), 1);
            o.disconnect();
        };
        clearTimeout(lj.quietTimer);
        lj.quietTimer = setTimeout(quiet, Math.ceil((stop - a.currentTime) * 1000) + 1000);
    };
    function quiet() {
        if (lj.tones.length === 0) lj.audio.suspend();
        else lj.quietTimer = setTimeout(quiet, 1000);
    }
    lj.cutTones = (at) => {
        for (const o of lj.tones.slice()) {
            try {
                o.stop(at);
            } catch (e) {
                // it has ended already
            }
        }
    };

    // ---- the end of the program.
    lj.ended = (status, message) => {
        lj.running = false;
        const text = document.getElementById('ending-text');
        const again = document.getElementById('again');
        if (status === 0) {
            text.textContent = 'LETTERJAGT is afgelopen. Tot de volgende keer!';
        } else if (status === 2 && message) {
            // A setting in the address the page does not understand: start
            // again without the settings.
            text.textContent = message;
            again.textContent = 'Zonder instellingen beginnen';
            again.onclick = () => { location.search = ''; };
        } else if (status === 3) {
            // The page itself is broken (its font, say): starting again
            // needs a fresh copy of it, not other settings.
            text.textContent = 'LETTERJAGT kan niet verder door een fout in de pagina zelf' +
                (message ? ' (' + message + ')' : '') + '. Haal de pagina opnieuw op.';
            again.textContent = 'Pagina opnieuw laden';
        } else {
            text.textContent = 'LETTERJAGT moest stoppen' + (message ? ': ' + message : '.');
        }
        if (!again.onclick) again.onclick = () => location.reload();
        ending.hidden = false;
        again.focus();
    };
})();
