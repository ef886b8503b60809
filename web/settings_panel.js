// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The settings panel ("Instellingen"): the settings an address can give
// (sound, volume, steady hints, monochrome, pads) chosen on the page, and
// the on-screen keys. The choices are kept in the browser and go to the
// game at its start as an address's settings, before the address's own,
// which win for that visit: those stand in the panel as the address set
// them, not to be changed there. What the game can change while it runs
// (sound, blinking, pads) it takes at once (takeSettings); a monochrome
// display only from the page's next load, and the panel says which. Like
// the word lists' panel it keeps every key typed in it to itself.
import { events } from './game.js';
import { focusGame } from './keys.js';
import { chooseKeys } from './onscreen_keys.js';
import { reducedMotion, storeChoices, storedChoices } from './settings.js';
import { wake } from './wait.js';

// The entries, each an address setting by its name: a switch (the values
// '1' and '0'; `off` when the box ticked is '0'), or a number from `min` to
// `max`; its label and what more it says (`more` as things stand); `live`
// when the game takes a change while it runs, else from the page's next
// load; `fixedBy`: other settings of the address that decide it too.
const kEntries = [
    { name: 'mute', label: 'Geluid', off: true, live: true },
    { name: 'volume', label: 'Volume', min: 0, max: 100, live: true },
    { name: 'geenknipperen', label: 'Geen knipperen', live: true,
        about: 'Hints knipperen niet, maar staan stil op een lichte achtergrond.',
        more: () => (reducedMotion() ? 'Je systeem vraagt om minder beweging: dan knippert er ook zonder dit niets.' : '') },
    { name: 'mono', label: 'Zwart-wit', about: 'Het spel zoals op een monochroom scherm van vroeger.' },
    { name: 'gamepads', label: 'Spelen met gamepads', live: true,
        about: 'Ook met quizknoppen. Zolang dit aan staat, kijkt de browser vele keren per seconde naar de apparaten ' +
            'van de computer, ook zonder gamepad; dat kost wat rekenkracht en stroom.' },
    { name: 'dag', label: 'Spel van de dag', fixedBy: ['zaad'],
        about: 'Iedereen die vandaag speelt, krijgt op hetzelfde niveau dezelfde woorden.' },
];
// The settings the game takes while it runs, in its order (web.cpp).
const kLive = ['mute', 'volume', 'geenknipperen', 'gamepads'];

const kNow = 'Geldt meteen.';
const kNextLoad = 'Geldt zodra de pagina opnieuw geladen is.';

const $ = (id) => document.getElementById(id);
const root = $('settings');
const panel = $('settings-panel');
const opener = $('settings-open');
const said = $('settings-said');
const reload = $('settings-reload');
const entry = (name) => kEntries.find((e) => e.name === name);
const isNumber = (e) => e.max !== undefined;
const valid = (e, value) => (isNumber(e)
    ? /^[0-9]{1,3}$/.test(value) && Number(value) >= e.min && Number(value) <= e.max
    : value === '0' || value === '1');

// The player's choices as kept: only the panel's settings, with values the
// game takes, so that what the game is given at its start is never refused.
const chosen = new Map();
for (const [name, value] of new URLSearchParams(storedChoices())) {
    if (entry(name) && valid(entry(name), value)) chosen.set(name, value);
}
// The settings the address gives: they win for this visit.
const fromAddress = new Set(new URLSearchParams(location.search).keys());
// The address's setting that decides an entry for this visit, or undefined.
const decidedBy = (e) => [e.name, ...(e.fixedBy ?? [])].find((name) => fromAddress.has(name));
const fixed = (e) => decidedBy(e) !== undefined;
let inForce = null;     // the settings as the game took them at its start (a Map)
let changed = false;    // a change the game can take while it runs, not yet taken

// What an entry stands at: the address's setting for this visit, else the
// player's choice, else the game's own.
const valueOf = (e) => (!fixed(e) && chosen.has(e.name) ? chosen.get(e.name) : inForce.get(e.name) ?? '0');

// ---- what the game calls: the choices at its start, the settings in
// force then, and the changes since.
export const chosenSettings = () => new URLSearchParams([...chosen]).toString();
export function settingsInForce(query) {
    inForce = new Map(new URLSearchParams(query));
    for (const e of kEntries) show(e);
}
export const settingsWaiting = () => changed;
// The settings the game takes while it runs, as numbers in its order, when
// one changed since the last look; else null.
export function takeSettings() {
    if (!changed) return null;
    changed = false;
    return kLive.map((name) => Number(valueOf(entry(name))));
}

// ---- the entries.
const controls = new Map();  // name: {input, value (a number's output), when}
function addEntry(label, about, makeInput) {
    const box = $('settings-entries').appendChild(document.createElement('div'));
    box.className = 'settings-entry';
    const row = box.appendChild(document.createElement('label'));
    row.className = 'settings-row';
    const input = makeInput();
    input.disabled = true;  // until the game has started
    if (input.type === 'range') row.append(label, input);
    else row.append(input, label);
    if (about) box.appendChild(document.createElement('p')).textContent = about;
    const when = box.appendChild(document.createElement('p'));
    when.className = 'settings-when';
    when.hidden = true;
    return { box, row, input, when };
}
for (const e of kEntries) {
    const c = addEntry(e.label, e.about, () => {
        const input = document.createElement('input');
        input.name = e.name;
        if (isNumber(e)) {
            Object.assign(input, { type: 'range', min: e.min, max: e.max, step: 1 });
        } else {
            input.type = 'checkbox';
        }
        return input;
    });
    if (isNumber(e)) {
        c.value = c.row.appendChild(document.createElement('output'));
        c.input.addEventListener('input', () => choose(e, c.input.value));
    } else {
        c.input.addEventListener('change', () => choose(e, c.input.checked !== !!e.off ? '1' : '0'));
    }
    controls.set(e.name, c);
}
// The on-screen keys, as their toggle shows and keeps them.
const keysEntry = addEntry('Toetsen op het scherm', 'Om met de vingers te spelen, op een telefoon, tablet of digibord.',
    () => Object.assign(document.createElement('input'), { type: 'checkbox' }));
keysEntry.input.addEventListener('change', () => chooseKeys(keysEntry.input.checked));
const keys = $('touch-keys');
const showKeys = () => { keysEntry.input.checked = !keys.hidden; };
new MutationObserver(showKeys).observe(keys, { attributes: true, attributeFilter: ['hidden'] });
events.addEventListener('start', () => {
    showKeys();
    keysEntry.input.disabled = false;
});

const spoken = (e, value) => (isNumber(e) ? value : (value === '1') !== !!e.off ? 'aan' : 'uit');
// An entry as it stands.
function show(e) {
    const c = controls.get(e.name);
    const value = valueOf(e);
    if (isNumber(e)) {
        c.input.value = value;
        c.value.textContent = value;
    } else {
        c.input.checked = (value === '1') !== !!e.off;
    }
    c.input.disabled = fixed(e);
    // What holds for all is said once, at the top: a change holds at once.
    // The address's setting is not broken after its '?'.
    c.when.textContent = fixed(e) ? `Voor dit bezoek vastgelegd door het adres van de pagina (?\u2060${decidedBy(e)}).`
        : !e.live ? kNextLoad : e.more ? e.more() : '';
    c.when.hidden = !c.when.textContent;
}
// Whether a choice waits for the page's next load.
const waitsForLoad = () => kEntries.some((e) => !e.live && !fixed(e) && valueOf(e) !== (inForce.get(e.name) ?? '0'));

function choose(e, value) {
    chosen.set(e.name, value);
    const kept = storeChoices(chosenSettings());
    show(e);
    if (e.live) {
        changed = true;
        wake();
    }
    said.textContent = `${e.label}: ${spoken(e, value)}. ${e.live ? kNow : kNextLoad}` +
        (kept ? '' : ' De browser bewaart je keuze niet: bij het volgende bezoek geldt ze niet meer.');
    reload.hidden = !waitsForLoad();
}
reload.addEventListener('click', () => location.reload());

// ---- the panel: opened and closed, and it keeps every key to itself, as
// the picture keeps the game's. One panel at a time: the word lists' panel
// opening closes this one.
function openPanel() {
    if (!$('words-panel').hidden) $('words-close').click();
    if (inForce) for (const e of kEntries) show(e);
    panel.hidden = false;
    opener.setAttribute('aria-expanded', 'true');
    panel.focus();
}
function closePanel() {
    if (panel.hidden) return;
    panel.hidden = true;
    opener.setAttribute('aria-expanded', 'false');
    focusGame();
}
opener.addEventListener('click', () => (panel.hidden ? openPanel() : closePanel()));
$('settings-close').addEventListener('click', closePanel);
new MutationObserver(() => { if (!$('words-panel').hidden) closePanel(); })
    .observe($('words-panel'), { attributes: true, attributeFilter: ['hidden'] });
root.addEventListener('keydown', (e) => {
    e.stopPropagation();  // the document's keys are the game's (keys.js)
    if (e.key === 'Escape' && !panel.hidden) closePanel();
});
// Once the program has ended the page offers only to start again.
events.addEventListener('end', () => { root.hidden = true; });
