// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The reader's text: the screen's 25 rows as text that screen readers read
// and nobody sees, and a polite live region that announces what the game's
// side says changed (src/backends/web/web_reader.h decides what).
import { events } from './game.js';

const rows = document.getElementById('reader-rows');
const news = document.getElementById('reader-news');
// The game takes every key it uses: a screen reader passes them on, as to
// any application, instead of taking letters and digits as its own
// commands for moving through a page.
document.getElementById('screen').setAttribute('role', 'application');

// Announcements kept in the live region: enough for a screen reader that
// is still reading the one before, not a log that grows without end.
const kNewsKept = 5;

// The 25 rows, each with the text it shows now.
const lines = [];
for (let i = 0; i < 25; ++i) lines.push({ element: rows.appendChild(document.createElement('div')), text: '' });

// Laid out in the task that draws the game's first picture, the text would
// delay the frame that shows it: what the game gives to read in that task
// (its first that reads) follows once the frame is drawn ('shown'), or
// with the next text the game gives.
let held = null;
let inFirstTask = true;
function release() {
    const now = held ?? [];
    held = null;
    for (const [text, said] of now) show(text, said);
}
events.addEventListener('shown', release);

export function read(text, said) {
    if (inFirstTask) {
        if (!held) {
            held = [];
            queueMicrotask(() => { inFirstTask = false; });
        }
        held.push([text, said]);
        return;
    }
    release();
    show(text, said);
}

// The rows (one a line; the texts that stand side by side in a row a tab
// apart) and what to announce of them (one part a line, or nothing). Each
// text of a row is an element of its own, which a screen reader reads as
// a line of its own. Each announcement is a new element: a live region
// announces what is added to it, also a text said before.
function show(text, said) {
    text.split('\n').forEach((row, i) => {
        const line = lines[i];
        if (!line || line.text === row) return;
        line.text = row;
        line.element.replaceChildren(...row.split('\t').filter((t) => t !== '').map((t) => {
            const part = document.createElement('div');
            part.textContent = t;
            return part;
        }));
    });
    if (!said) return;
    const item = document.createElement('div');
    for (const part of said.split('\n')) item.appendChild(document.createElement('p')).textContent = part;
    news.appendChild(item);
    while (news.childElementCount > kNewsKept) news.firstElementChild.remove();
}
