// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's text for assistive technology: the screen's 25 rows as text
// that screen readers read and nobody sees, and a polite live region that
// announces what the game's side says changed (src/backends/web/web_reader.h
// decides what).
(function () {
    'use strict';
    const lj = Module.lj;
    const rows = document.getElementById('reader-rows');
    const news = document.getElementById('reader-news');
    // The game takes every key it uses: a screen reader passes them on, as
    // to any application, instead of taking letters and digits as its own
    // commands for moving through a page.
    lj.canvas.setAttribute('role', 'application');

    const lines = [];
    for (let i = 0; i < 25; ++i) lines.push(rows.appendChild(document.createElement('div')));

    // The rows (one a line) and what to announce of them (one part a line,
    // or nothing). Each announcement is a new element: a live region
    // announces what is added to it, also a text said before.
    lj.read = (text, said) => {
        text.split('\n').forEach((line, i) => {
            if (lines[i] && lines[i].textContent !== line) lines[i].textContent = line;
        });
        if (!said) return;
        const item = document.createElement('div');
        for (const part of said.split('\n')) item.appendChild(document.createElement('p')).textContent = part;
        news.appendChild(item);
        while (news.childElementCount > 5) news.firstElementChild.remove();
    };
})();
