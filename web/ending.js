// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The end of the program on the page: what ended it, and a button that
// starts again (with or without the address's settings, or with a fresh
// copy of the page).
import { events } from './game.js';

events.addEventListener('end', (e) => {
    const { status, message } = e.detail;
    const text = document.getElementById('ending-text');
    const again = document.getElementById('again');
    if (status === 0) {
        text.textContent = 'LETTERJAGT is afgelopen. Tot de volgende keer!';
    } else if (status === 2 && message) {
        // A setting in the address the page does not understand: start
        // again without the settings.
        text.textContent = message;
        again.textContent = 'Zonder instellingen beginnen';
        again.onclick = () => { location.search = ''; };
    } else if (status === 3) {
        // The page itself is broken (its font, say): starting again needs
        // a fresh copy of it, not other settings.
        text.textContent = 'LETTERJAGT kan niet verder door een fout in de pagina zelf' +
            (message ? ' (' + message + ')' : '') + '. Haal de pagina opnieuw op.';
        again.textContent = 'Pagina opnieuw laden';
    } else {
        text.textContent = 'LETTERJAGT moest stoppen' + (message ? ': ' + message : '.');
    }
    if (!again.onclick) again.onclick = () => location.reload();
    document.getElementById('ending').hidden = false;
    again.focus();
});
