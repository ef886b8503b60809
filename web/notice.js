// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Notices the game goes on after (what of the page's address was left
// out, a part of the page that failed), in a box the player closes. The
// game's side calls notice with the sentences to show; a notice that comes
// while the box is open joins those in it.
import { faults } from './faults.js';
import { focusGame } from './keys.js';

const box = document.getElementById('notice');
const text = document.getElementById('notice-text');

export function notice(lines) {
    if (box.hidden) text.replaceChildren();
    text.append(...lines.map((line) => {
        const p = document.createElement('p');
        p.textContent = line;
        return p;
    }));
    box.hidden = false;
}
faults.addEventListener('fault', (e) => notice([e.detail]));

document.getElementById('notice-close').addEventListener('click', () => {
    box.hidden = true;
    focusGame();
});
