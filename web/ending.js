// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The end of the program on the page: what ended it, and a button that
// starts again (or fetches a fresh copy of the page).
import { events } from './game.js';

events.addEventListener('end', (e) => {
    const { status, message } = e.detail;
    const text = document.getElementById('ending-text');
    const again = document.getElementById('again');
    if (status === 0) {
        text.textContent = 'LETTERJAGT is afgelopen. Tot de volgende keer!';
    } else if (status === 3) {
        // The page itself is broken (its font, say): starting again needs
        // a fresh copy of it.
        text.textContent = 'LETTERJAGT kan niet verder door een fout in de pagina zelf' +
            (message ? ' (' + message + ')' : '') + '. Haal de pagina opnieuw op.';
        again.textContent = 'Pagina opnieuw laden';
    } else {
        text.textContent = 'LETTERJAGT moest stoppen' + (message ? ': ' + message : '.');
    }
    again.onclick = () => location.reload();
    document.getElementById('ending').hidden = false;
    again.focus();
});
