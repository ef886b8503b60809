// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The reader's text: the screen's 25 rows as text that screen readers read
// and nobody sees, and a polite live region that announces what the game's
// side says changed (src/backends/web/web_reader.h decides what).

const rows = document.getElementById('reader-rows');
const news = document.getElementById('reader-news');
// The game takes every key it uses: a screen reader passes them on, as to
// any application, instead of taking letters and digits as its own
// commands for moving through a page.
document.getElementById('screen').setAttribute('role', 'application');

// Announcements kept in the live region: enough for a screen reader that
// is still reading the one before, not a log that grows without end.
const kNewsKept = 5;

const lines = [];
for (let i = 0; i < 25; ++i) lines.push(rows.appendChild(document.createElement('div')));

// The rows (one a line) and what to announce of them (one part a line, or
// nothing). Each announcement is a new element: a live region announces
// what is added to it, also a text said before.
export function read(text, said) {
    text.split('\n').forEach((line, i) => {
        if (lines[i] && lines[i].textContent !== line) lines[i].textContent = line;
    });
    if (!said) return;
    const item = document.createElement('div');
    for (const part of said.split('\n')) item.appendChild(document.createElement('p')).textContent = part;
    news.appendChild(item);
    while (news.childElementCount > kNewsKept) news.firstElementChild.remove();
}
