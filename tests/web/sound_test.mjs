// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// When the page's AudioContext runs (web/sound.js), under node alone with
// a stand-in context and mocked timers: a running context costs its audio
// thread, so it is suspended a quarter of a second after its last tone
// has ended, and resumed by the next: once a step of the search's clock,
// never within a tune or a run of clicks, never while a tone sounds.
//   node --test sound_test.mjs
import assert from 'node:assert/strict';
import { mock, test } from 'node:test';

class StandInContext {
    constructor() {
        this.state = 'running';
        this.currentTime = 0;
        this.destination = {};
        this.suspends = 0;
        this.resumes = 0;
        this.sounding = [];  // oscillators started and not ended
        made.push(this);
    }
    createGain() { return { gain: { value: 0 }, connect() {} }; }
    createOscillator() {
        const o = { frequency: { value: 0 }, connect() {}, disconnect() {}, start() {}, stop() {}, onended: null };
        this.sounding.push(o);
        return o;
    }
    // The tones sounding now end.
    endTones() {
        for (const o of this.sounding.splice(0)) o.onended();
    }
    suspend() {
        this.suspends++;
        this.state = 'suspended';
        return Promise.resolve();
    }
    resume() {
        this.resumes++;
        this.state = 'running';
        return Promise.resolve();
    }
}
const made = [];
globalThis.window = { AudioContext: StandInContext, addEventListener() {} };

// A fresh sound.js, its context made (as at the first key) and `play` run
// on it.
async function withSound(play) {
    mock.timers.enable({ apis: ['setTimeout'] });
    try {
        const sound = await import(`../../web/sound.js?${made.length}`);
        sound.setSound(true, 0.5);
        sound.startSound();
        await play(sound, made.at(-1));
    } finally {
        mock.timers.reset();
    }
}
// The search clock's step: three tones back to back.
const step = (sound, at) => [300, 500, 300].forEach((hz, i) => sound.tone(at + i * 0.0165, at + (i + 1) * 0.0165, hz));

test('the search clock: suspended between its steps, once a step', () => withSound((sound, audio) => {
    mock.timers.tick(250);
    assert.equal(audio.state, 'suspended', 'silent from its start');
    for (let n = 1; n <= 5; ++n) {
        step(sound, n * 2.2);
        assert.equal(audio.state, 'running', 'a tone resumes it');
        mock.timers.tick(3000);
        assert.equal(audio.state, 'running', 'never while a tone sounds');
        audio.endTones();
        mock.timers.tick(249);
        assert.equal(audio.state, 'running', 'not at once after the last tone');
        mock.timers.tick(1);
        assert.equal(audio.state, 'suspended', 'a quarter second after it');
        mock.timers.tick(1900);
    }
    assert.deepEqual([audio.suspends, audio.resumes], [6, 5], 'one suspend and one resume a step, not one a tone');
}));

test('a run of key clicks keeps it running', () => withSound((sound, audio) => {
    for (let n = 0; n < 10; ++n) {
        sound.tone(n * 0.2, n * 0.2 + 0.01, 1000);
        mock.timers.tick(10);
        audio.endTones();
        mock.timers.tick(190);
    }
    assert.equal(audio.suspends, 0);
}));
