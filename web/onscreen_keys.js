// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Keys on the screen, for playing with fingers on a phone, a tablet or a
// classroom's whiteboard: three big player buttons, which are buzzers, and
// the keys the rest of the game needs, each giving its KeyboardEvent.key
// to the game as the keyboard does; and taps on the menus' lines in the
// picture. The keys show on a device whose pointer is a finger, on the
// first touch, or through the toggle; where they go is the page's layout's
// (page_layout.js). Nothing here runs while nobody touches the page, but
// for the player buttons' look as the game's wait changes.
import { events } from './game.js';
import { awaited, playerKey, pressKey, tapKey } from './keys.js';
import { arrange } from './page_layout.js';
import { cellAt } from './picture.js';
import { storeKeysChoice, storedKeysChoice } from './settings.js';

// ---- the keys: [KeyboardEvent.key, label, width in half keys, name
// when the label is not one]. The labels are the game's own where its
// texts name the key ("[ENTER]", "[PgUp] Vorige pagina", "(J/N)").
const letters = (s) => Array.from(s, (c) => [c, c.toUpperCase(), 2]);
const gap = (halves) => [null, '', halves];
const kBoard = [
    [['Escape', 'Esc', 2], ...Array.from('456789', (d) => [d, d, 2]),
        ['PageUp', 'PgUp', 3, 'PgUp, vorige pagina'], ['PageDown', 'PgDn', 3, 'PgDn, volgende pagina']],
    letters('qwertyuiop'),
    [gap(1), ...letters('asdfghjkl'), gap(1)],
    [['Delete', 'Del', 3, 'Del, verwijderen'], ...letters('zxcvbnm'), ['Backspace', '\u232b', 3, 'Backspace, wissen']],
    [['Insert', 'Ins', 2, 'Ins, invoegen'], ['Home', 'Home', 3, 'Home, naar het begin'], ['ArrowLeft', '\u2190', 2, 'Pijl links'],
        ['ArrowRight', '\u2192', 2, 'Pijl rechts'], ['End', 'End', 3, 'End, naar het einde'], ['Enter', 'ENTER', 8, 'Enter']],
];
// The abort prompt asks "(J/N)": ja or nee.
const kNames = { j: 'J, ja', n: 'N, nee' };

const keys = document.getElementById('touch-keys');
const board = document.getElementById('touch-board');
const players = document.getElementById('touch-players');
const toggle = document.getElementById('touch-toggle');

function makeKey(key, name) {
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset.key = key;
    if (name) b.setAttribute('aria-label', name);
    return b;
}
// Made when they first show: a page that never shows them (at a desk)
// does not make them before its title.
let made = false;
function makeKeys() {
    if (made) return;
    made = true;
    kBoard.forEach((row, r) => {
        let column = 1;
        row.forEach(([key, label, halves, name]) => {
            if (key) {
                const b = board.appendChild(makeKey(key, name || kNames[key]));
                b.textContent = label;
                if (label.length > 2) b.className = 'touch-word';
                b.style.gridArea = `${r + 1} / ${column} / auto / span ${halves}`;
            }
            column += halves;
        });
    });
    for (const n of ['1', '2', '3']) {
        const b = players.appendChild(makeKey(n));
        b.append('Speler ');
        b.appendChild(document.createElement('span')).textContent = n;
        b.lastChild.className = 'touch-digit';
    }
    lookAwaiting();
}

// ---- pressing: a key counts when the finger lands, so that in a race
// the first finger down is the first key the game reads, whatever the
// other fingers do. A player button is a buzzer: the game's side says what
// it gives (that player's key, a menu's digit, or nothing while someone
// types, when it looks inactive), and it buzzes only when it gave a key.
const down = new Map();  // pointerId: {button: the one it holds down, type: its pointerType}
const kBuzzMs = 40;
function press(b) {
    const player = b.parentElement === players;
    const key = player ? playerKey(Number(b.dataset.key)) : b.dataset.key;
    if (!key || !pressKey(key)) return false;
    if (player && typeof navigator.vibrate === 'function') {
        try {
            navigator.vibrate(kBuzzMs);
        } catch (e) {
            // no buzz, then
        }
    }
    return true;
}
function lookAwaiting() {
    for (const b of players.children) b.setAttribute('aria-disabled', String(awaited() === 'text'));
}
events.addEventListener('awaiting', lookAwaiting);

function lift(pointerId) {
    const held = down.get(pointerId);
    if (!held) return;
    down.delete(pointerId);
    if (![...down.values()].some((d) => d.button === held.button)) held.button.classList.remove('down');
}
// A press whose end the page never heard of (a lost pointerup) is over
// once no finger can be on it: a pointer that is the first of its kind
// lands (no other of that kind is down then), or the page loses the
// pointers altogether.
const liftAll = (type) => {
    for (const [id, held] of down) if (!type || held.type === type) lift(id);
};
window.addEventListener('pointerdown', (e) => {
    if (e.isPrimary) liftAll(e.pointerType);
}, true);
window.addEventListener('blur', () => liftAll());
document.addEventListener('visibilitychange', () => liftAll());

keys.addEventListener('pointerdown', (e) => {
    const b = e.target.closest('button[data-key]');
    if (!b || (e.pointerType === 'mouse' && e.button !== 0)) return;
    // A mouse moves no focus and selects no text.
    e.preventDefault();
    if (!press(b)) return;
    down.set(e.pointerId, { button: b, type: e.pointerType });
    b.classList.add('down');
});
window.addEventListener('pointerup', (e) => lift(e.pointerId));
window.addEventListener('pointercancel', (e) => lift(e.pointerId));
// Assistive technology and the keyboard click without a pointer (a click
// of detail 0); a pointer's click comes after its press and was that press.
keys.addEventListener('click', (e) => {
    const b = e.target.closest('button[data-key]');
    if (b && e.detail === 0) press(b);
});
keys.addEventListener('contextmenu', (e) => e.preventDefault());

// ---- taps on the picture: a menu's line chooses it, as its digit does.
// The game's side finds the choice on the screen's line; it counts when
// the finger lifts on the same choice it landed on.
const canvas = document.getElementById('screen');
function choiceAt(e) {
    const cell = cellAt(e.clientX, e.clientY);
    return cell ? tapKey(cell.row, cell.column) : '';
}
let aimedAt = '';
canvas.addEventListener('pointerdown', (e) => { aimedAt = choiceAt(e); });
canvas.addEventListener('click', (e) => {
    const choice = choiceAt(e);
    if (choice && choice === aimedAt) pressKey(choice);
    aimedAt = '';
});

// ---- showing and hiding: the toggle's choice is kept; without one the
// keys show for a finger (a coarse pointer, or the first touch).
function show(on) {
    toggle.setAttribute('aria-pressed', String(on));
    if (keys.hidden === !on) return;  // arranged so already
    if (on) makeKeys();
    keys.hidden = !on;
    arrange();
}
// The player's choice, from the toggle or the settings panel: kept.
export function chooseKeys(on) {
    storeKeysChoice(on);
    show(on);
}
toggle.addEventListener('click', () => chooseKeys(keys.hidden));
function firstTouch(e) {
    if (e.pointerType !== 'touch' || toggle.contains(e.target)) return;
    window.removeEventListener('pointerdown', firstTouch, true);
    if (storedKeysChoice() === null && keys.hidden) show(true);
}

// Shown or hidden as the player chose before, from the game's start on,
// when the layout can place them.
events.addEventListener('start', () => {
    const choice = storedKeysChoice();
    show(choice === null ? matchMedia('(pointer: coarse)').matches : choice);
    if (choice === null) window.addEventListener('pointerdown', firstTouch, true);
});
// The end of the program: nothing is left to press (the page offers to
// start again by loading itself anew).
events.addEventListener('end', () => {
    document.getElementById('touch').hidden = true;
});
