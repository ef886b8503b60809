// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The end of the program on the page: what ended it, and a button that
// starts again (or fetches a fresh copy of the page). A game that cannot
// start here says why, and what the host of the page must allow.
import { events } from './game.js';

// The smallest Content-Security-Policy the page plays under (the README
// names it too): its script and styles are inside it, the game is
// WebAssembly, its icon a data: address; the site's page also has its
// service worker, manifest and icons from its host ('self').
const kSmallestPolicy =
    "default-src 'self'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'unsafe-inline'; img-src 'self' data:";

// Why the game's code cannot run here, by game.js's `wasm`.
const kNoWasm = {
    // From a website, mostly its Content-Security-Policy; from disk, the
    // browser's own settings or its administrator's rules.
    refused: location.protocol === 'file:'
        ? ['LETTERJAGT kan niet starten: het spel is geschreven in WebAssembly, en deze browser laat dat hier niet toe ' +
            '(door een instelling of een regel van de beheerder). Probeer een andere browser, of vraag de beheerder ' +
            'WebAssembly toe te staan.']
        : ['LETTERJAGT kan hier niet starten: het spel is geschreven in WebAssembly, en dat mag op deze pagina niet. ' +
            'Meestal verbiedt de website het met haar Content-Security-Policy. Wie de website beheert, zet daarin ' +
            '\'wasm-unsafe-eval\' bij script-src. De kleinste regel waaronder LETTERJAGT speelt:', kSmallestPolicy],
    missing: ['LETTERJAGT kan niet starten: het spel is geschreven in WebAssembly, en deze browser kent dat niet of heeft ' +
        'het uitgezet. Probeer een nieuwere browser.'],
};

// The policy as code, broken between its words only ('wasm-unsafe-eval'
// stays whole), and copied as it is.
function policyShown(policy) {
    const code = document.createElement('code');
    policy.split(' ').forEach((word, i) => {
        if (i > 0) code.append(' ');
        code.appendChild(document.createElement('span')).textContent = word;
    });
    return code;
}

events.addEventListener('end', (e) => {
    const { status, message, wasm } = e.detail;
    const text = document.getElementById('ending-text');
    const again = document.getElementById('again');
    if (kNoWasm[wasm]) {
        // Starting again changes nothing here.
        const [why, policy] = kNoWasm[wasm];
        text.textContent = why;
        if (policy) text.append(document.createElement('br'), policyShown(policy));
        again.hidden = true;
    } else if (status === 0) {
        text.textContent = 'LETTERJAGT is afgelopen. Tot de volgende keer!';
    } else if (status === 3) {
        // The page itself is broken (its font, say, or the game's code broke
        // down): starting again needs a fresh copy of it.
        text.textContent = 'LETTERJAGT kan niet verder door een fout in de pagina zelf' +
            (message ? ' (' + message + ')' : '') + '. Haal de pagina opnieuw op.';
        again.textContent = 'Pagina opnieuw laden';
    } else {
        text.textContent = 'LETTERJAGT moest stoppen' + (message ? ': ' + message : '.');
    }
    again.onclick = () => location.reload();
    document.getElementById('ending').hidden = false;
    if (!again.hidden) again.focus();
});
