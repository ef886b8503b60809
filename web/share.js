// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The result of a game of the day, shared from its results screen: the
// button "Deel" beside the picture shows while the game offers a result (a
// 'result' event of `events`, '' once a key has ended the results; the
// page's layout places it). It hands the text to the device's own way of
// sharing where there is one (the Web Share API: a phone's share sheet),
// else copies it to the clipboard and says so; where neither works the
// text is shown in the notice box, to be copied by hand.
import { events } from './game.js';
import { focusGame } from './keys.js';
import { notice } from './notice.js';

const root = document.getElementById('share');
const button = document.getElementById('share-button');
const note = document.getElementById('share-note');
// How long the note that the text was copied stays, and how far from the
// screen's edges.
const kNoteMs = 3000;
const kEdge = 8;

let text = '';  // the result offered now, or ''
let noteTimer = 0;

// A short note under the button, within the screen, for a few seconds.
function say(what) {
    clearTimeout(noteTimer);
    note.textContent = what;
    if (!what) return;
    const at = root.getBoundingClientRect();
    const width = note.getBoundingClientRect().width;
    note.style.left = Math.max(kEdge, Math.min(at.left, innerWidth - kEdge - width)) - at.left + 'px';
    noteTimer = setTimeout(() => say(''), kNoteMs);
}

events.addEventListener('result', (e) => {
    text = e.detail;
    say('');
    root.hidden = !text;
});
events.addEventListener('end', () => { root.hidden = true; });

button.addEventListener('click', async () => {
    const shared = text;
    focusGame();
    if (typeof navigator.share === 'function') {
        try {
            await navigator.share({ text: shared });
            return;
        } catch (e) {
            if (e.name === 'AbortError') return;  // the player closed the share sheet
        }
    }
    try {
        await navigator.clipboard.writeText(shared);
        say('Gekopieerd: plak de uitslag waar je wilt.');
    } catch (e) {
        notice(['Delen en kopiëren lukken niet in deze browser. Kopieer de uitslag hier:', ...shared.trimEnd().split('\n')]);
    }
});
