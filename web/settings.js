// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The player's settings that the page keeps or the system gives: what the
// browser keeps for the next visit (whether the on-screen keys show, the
// player's own word list, the settings panel's choices), each under a name
// of its own and quietly not kept where storage is off or full; and the
// system's wish for reduced motion, followed while the page is open (the
// game then shows blinking letters steadily, on a bright background, as
// ?geenknipperen does).
import { wake } from './wait.js';

const kKeysChoice = 'letterjagt-toetsen';  // 'aan' or 'uit'
const kWords = 'letterjagt.woorden';       // JSON: {name, words}
const kChoices = 'letterjagt.instellingen'; // as an address's settings: "mute=1&volume=30"

function stored(name) {
    try {
        return localStorage.getItem(name);
    } catch (e) {
        return null;  // no storage (a private window, say): nothing kept
    }
}
// Keeps `value` under `name` (removes it for null); false when the
// browser does not keep it. Then what was kept under that name before goes
// too, where the browser lets it, so that a reload does not bring back an
// older choice: kept for this visit only.
function store(name, value) {
    try {
        if (value === null) localStorage.removeItem(name);
        else localStorage.setItem(name, value);
        return true;
    } catch (e) {
        try {
            localStorage.removeItem(name);
        } catch (e2) {
            // no storage at all: nothing kept to go
        }
        return false;
    }
}

// Whether the player chose to show the on-screen keys: true, false, or
// null when the player never chose.
export function storedKeysChoice() {
    const choice = stored(kKeysChoice);
    return choice === null ? null : choice === 'aan';
}
export const storeKeysChoice = (on) => store(kKeysChoice, on ? 'aan' : 'uit');

// The word list kept, {name, words} (both strings), or null.
export function storedWords() {
    let kept = null;
    try {
        kept = JSON.parse(stored(kWords));
    } catch (e) {
        return null;  // not kept by this page
    }
    return kept && typeof kept.name === 'string' && typeof kept.words === 'string' ? kept : null;
}
// Keeps `list` ({name, words}), or forgets it for null; false when the
// browser does not keep it.
export const storeWords = (list) => store(kWords, list ? JSON.stringify({ name: list.name, words: list.words }) : null);

// The settings panel's choices, as an address writes its settings ('' for
// none); what is kept there is the panel's to check.
export const storedChoices = () => stored(kChoices) ?? '';
// Keeps them; false when the browser does not.
export const storeChoices = (query) => store(kChoices, query || null);

// As the system asks now: the game looks at each wake, and draws the
// picture anew when it changes.
const motion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
let reduced = !!motion && motion.matches;
export const reducedMotion = () => reduced;
if (motion) {
    motion.addEventListener('change', () => {
        reduced = motion.matches;
        wake();
    });
}
